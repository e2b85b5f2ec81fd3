// The puzzles' rules written from the persons themselves, for checking the library from outside:
// groups are read from their text ("AaBb", "MMC"), never from the library's tables or encoding.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "solver/state_space.h"

namespace rule {

// Who is on the far bank: couples one flag per person in the order A a B b ...; missionaries
// two counts (missionaries, cannibals).
struct FarBank {
  solver::Family family;
  int n;
  std::vector<int> far;  // couples: 2n flags; missionaries: {m, c}

  static FarBank Nobody(solver::Family family, int n) {
    return {family, n, std::vector<int>(family == solver::Family::Couples ? 2 * n : 2, 0)};
  }
  bool operator<(const FarBank& o) const { return far < o.far; }
  bool operator==(const FarBank& o) const { return far == o.far; }
};

// A group as a list of counts per person (couples) or {m, c}, from its text.
inline std::vector<int> Parse(solver::Family family, int n, const std::string& text, bool& ok) {
  ok = true;
  if (family == solver::Family::Missionaries) {
    std::vector<int> counts{0, 0};
    for (char ch : text) {
      if (ch == 'M' && counts[1] == 0)
        ++counts[0];
      else if (ch == 'C')
        ++counts[1];
      else
        ok = false;  // missionaries must come first
    }
    return counts;
  }
  std::vector<int> counts(2 * n, 0);
  int last = -1;
  for (char ch : text) {
    int person;
    if (ch >= 'A' && ch < 'A' + n)
      person = 2 * (ch - 'A');
    else if (ch >= 'a' && ch < 'a' + n)
      person = 2 * (ch - 'a') + 1;
    else {
      ok = false;
      continue;
    }
    if (person <= last) ok = false;  // persons in order, none twice
    last = person;
    counts[person] = 1;
  }
  return counts;
}

// A group (a bank or the boat) obeys the rule. Couples: no wife with a man who is not her
// husband unless her husband is there. Missionaries: where missionaries are, cannibals do not
// outnumber them.
inline bool GroupIsSafe(solver::Family family, const std::vector<int>& group) {
  if (family == solver::Family::Missionaries) return group[0] == 0 || group[0] >= group[1];
  const int n = static_cast<int>(group.size()) / 2;
  for (int wife = 0; wife < n; ++wife) {
    if (!group[2 * wife + 1] || group[2 * wife]) continue;
    for (int man = 0; man < n; ++man) {
      if (man != wife && group[2 * man]) return false;
    }
  }
  return true;
}

inline std::vector<int> Near(const FarBank& p) {
  std::vector<int> near = p.far;
  for (int& x : near) x = (p.family == solver::Family::Missionaries ? p.n : 1) - x;
  return near;
}

// The faults of a sequence of boat loads (as texts), in words; empty for a solution.
// repeatsAllowed: whether an arrangement may come back (the shortest sequences as the literature
// counts them) or not (the listing's rule); byState: an arrangement may come back, but not with
// the boat on the same side (the other rule of the listings).
inline std::vector<std::string> Faults(solver::Family family, int n, int boat,
                                       const std::vector<std::string>& loads, bool repeatsAllowed,
                                       bool byState = false) {
  std::vector<std::string> faults;
  FarBank bank = FarBank::Nobody(family, n);
  // The arrangements so far, each with the side the boat was on (both sides when the rule is
  // by arrangement: then any side matches).
  std::set<std::pair<FarBank, bool>> seen{{bank, false}};
  for (std::size_t k = 0; k < loads.size(); ++k) {
    const std::string at = "crossing " + std::to_string(k + 1) + " (" + loads[k] + "): ";
    bool ok = true;
    const std::vector<int> load = Parse(family, n, loads[k], ok);
    if (!ok) faults.push_back(at + "not a group of this puzzle");
    int size = 0;
    for (int x : load) size += x;
    if (size < 1 || size > boat) faults.push_back(at + "boat holds " + std::to_string(size));
    if (!GroupIsSafe(family, load)) faults.push_back(at + "unsafe boat");
    const bool over = k % 2 == 0;
    const std::vector<int> from = over ? Near(bank) : bank.far;
    for (std::size_t i = 0; i < load.size(); ++i) {
      if (load[i] > from[i]) faults.push_back(at + "a person in the boat is not where the boat is");
      bank.far[i] += over ? load[i] : -load[i];
    }
    if (!GroupIsSafe(family, bank.far) || !GroupIsSafe(family, Near(bank)))
      faults.push_back(at + "unsafe bank");
    const bool boatFar = over;
    const bool again =
        seen.count({bank, boatFar}) != 0 || (!byState && seen.count({bank, !boatFar}) != 0);
    seen.insert({bank, boatFar});
    if (again && !repeatsAllowed)
      faults.push_back(at + (byState ? "state" : "arrangement") + " repeated");
  }
  if (std::any_of(bank.far.begin(), bank.far.end(),
                  [&](int x) { return x != (family == solver::Family::Missionaries ? n : 1); }))
    faults.push_back("not everyone is across at the end");
  return faults;
}

// The text of a group as the listings write it: couples' letters in the order A a B b ...,
// missionaries' Ms then Cs.
inline std::string Text(solver::Family family, const std::vector<int>& group) {
  if (family == solver::Family::Missionaries)
    return std::string(group[0], 'M') + std::string(group[1], 'C');
  std::string text;
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (group[i]) text += static_cast<char>(i % 2 == 0 ? 'A' + i / 2 : 'a' + i / 2);
  }
  return text;
}

// The legal boat loads in the order the listing tries them, found by trying every group: the
// largest first; within a size couples by their persons in order (A a B b ..., the first person
// that differs decides), missionaries with more missionaries first.
inline std::vector<std::vector<int>> LoadsInOrder(solver::Family family, int n, int boat) {
  std::vector<std::vector<int>> groups;
  if (family == solver::Family::Missionaries) {
    for (int m = 0; m <= n; ++m)
      for (int c = 0; c <= n; ++c) groups.push_back({m, c});
  } else {
    for (unsigned bits = 0; bits < (1u << (2 * n)); ++bits) {
      std::vector<int> g(2 * n);
      for (int i = 0; i < 2 * n; ++i) g[i] = bits >> i & 1;
      groups.push_back(g);
    }
  }
  auto size = [](const std::vector<int>& g) {
    int total = 0;
    for (int x : g) total += x;
    return total;
  };
  std::erase_if(groups, [&](const std::vector<int>& g) {
    return size(g) < 1 || size(g) > boat || !GroupIsSafe(family, g);
  });
  auto persons = [](const std::vector<int>& g) {
    std::vector<int> list;
    for (std::size_t i = 0; i < g.size(); ++i)
      if (g[i]) list.push_back(static_cast<int>(i));
    return list;
  };
  std::sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
    if (size(a) != size(b)) return size(a) > size(b);
    if (family == solver::Family::Missionaries) return a[0] > b[0];
    return persons(a) < persons(b);
  });
  return groups;
}

// The whole puzzle searched from the rule alone, with maps of persons: the reference that the
// library's tables, distances and counts are compared with. Small puzzles only.
class Reference {
public:
  Reference(solver::Family f, int n_, int boat_) : family(f), n(n_), boat(boat_) {
    loads = LoadsInOrder(family, n, boat);
  }

  struct State {
    FarBank bank;
    bool boatFar;
    bool operator<(const State& o) const {
      return bank.far != o.bank.far ? bank.far < o.bank.far : boatFar < o.boatFar;
    }
  };

  // The crossings from a state in load order: (load index, next state).
  std::vector<std::pair<std::size_t, State>> Moves(const State& s) const {
    std::vector<std::pair<std::size_t, State>> out;
    const std::vector<int> from = s.boatFar ? s.bank.far : Near(s.bank);
    for (std::size_t i = 0; i < loads.size(); ++i) {
      bool fits = true;
      State next = s;
      next.boatFar = !s.boatFar;
      for (std::size_t k = 0; k < from.size(); ++k) {
        fits = fits && loads[i][k] <= from[k];
        next.bank.far[k] += s.boatFar ? -loads[i][k] : loads[i][k];
      }
      if (fits && GroupIsSafe(family, next.bank.far) && GroupIsSafe(family, Near(next.bank)))
        out.emplace_back(i, next);
    }
    return out;
  }

  State Start() const { return {FarBank::Nobody(family, n), false}; }
  bool IsGoal(const State& s) const { return Near(s.bank) == FarBank::Nobody(family, n).far; }

  // Minimum crossings (-1 when none) and the number of shortest sequences, breadth first.
  std::pair<int, std::uint64_t> Shortest() const {
    std::map<State, std::pair<int, std::uint64_t>> reached{{Start(), {0, 1}}};
    std::vector<State> layer{Start()};
    for (int d = 0; !layer.empty(); ++d) {
      for (const State& s : layer)
        if (IsGoal(s)) return {d, reached[s].second};
      std::vector<State> next;
      for (const State& s : layer) {
        for (const auto& [load, t] : Moves(s)) {
          auto [it, fresh] = reached.try_emplace(t, d + 1, 0);
          if (it->second.first == d + 1) {
            it->second.second += reached[s].second;
            if (fresh) next.push_back(t);
          }
        }
      }
      layer = next;
    }
    return {-1, 0};
  }

  // Every solution of at most limit crossings that never repeats an arrangement (byState: a
  // state, the arrangement with the boat's side), depth first in load order, as texts of the
  // loads.
  std::vector<std::vector<std::string>> Listing(int limit, bool byState = false) const {
    std::vector<std::vector<std::string>> found;
    std::vector<std::string> path;
    std::set<State> seen{Start()};
    Walk(Start(), limit, byState, path, seen, found);
    return found;
  }

  solver::Family family;
  int n, boat;
  std::vector<std::vector<int>> loads;

private:
  void Walk(const State& s, int limit, bool byState, std::vector<std::string>& path,
            std::set<State>& seen, std::vector<std::vector<std::string>>& found) const {
    if (IsGoal(s)) {
      found.push_back(path);
      return;
    }
    if (static_cast<int>(path.size()) == limit) return;
    for (const auto& [load, t] : Moves(s)) {
      if (seen.count(t) != 0 || (!byState && seen.count({t.bank, !t.boatFar}) != 0)) continue;
      seen.insert(t);
      path.push_back(Text(family, loads[load]));
      Walk(t, limit, byState, path, seen, found);
      path.pop_back();
      seen.erase(t);
    }
  }
};

}  // namespace rule
