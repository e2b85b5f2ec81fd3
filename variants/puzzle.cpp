// The family's rules, loads and state space: safe arrangements ranked densely, the legal
// crossings out of each state in load order, and breadth-first distances from start and goal.
#include "variants/puzzle.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <unordered_map>

namespace variants {

namespace {

// Supported sizes, by family and mode. Couples: the state space is about 3 * 2^n arrangements and
// a boat of k has up to sum C(2n, i) loads (i <= k); missionaries: 3n + 1 arrangements.
struct LimitRow {
  Family family;
  Mode mode;
  Limits limits;
};
constexpr LimitRow limitTable[] = {
    {Family::Couples, Mode::List, {{1, 10}, {1, 6}}},
    {Family::Couples, Mode::Shortest, {{1, 10}, {1, 6}}},
    {Family::Couples, Mode::Table, {{1, 10}, {1, 6}}},
    {Family::Couples, Mode::Graph, {{1, 10}, {1, 6}}},
    {Family::Missionaries, Mode::List, {{1, 1000}, {1, 100}}},
    {Family::Missionaries, Mode::Shortest, {{1, 1000}, {1, 100}}},
    {Family::Missionaries, Mode::Table, {{1, 1000}, {1, 100}}},
    {Family::Missionaries, Mode::Graph, {{1, 1000}, {1, 100}}},
};

// The widest limits over every mode: what a Puzzle can be built for.
Limits AnyModeLimits(Family family) {
  Limits widest{{1 << 30, 0}, {1 << 30, 0}};
  for (const LimitRow& row : limitTable) {
    if (row.family != family) continue;
    widest.n.low = std::min(widest.n.low, row.limits.n.low);
    widest.n.high = std::max(widest.n.high, row.limits.n.high);
    widest.boat.low = std::min(widest.boat.low, row.limits.boat.low);
    widest.boat.high = std::max(widest.boat.high, row.limits.boat.high);
  }
  return widest;
}

std::string ProblemWith(const Description& puzzle, const Limits& limits) {
  if (!limits.n.Contains(puzzle.n)) {
    const char* what = puzzle.family == Family::Couples
                           ? "the number of couples"
                           : "the number of missionaries (and of cannibals)";
    return std::string(what) + " must be from " + std::to_string(limits.n.low) + " to " +
           std::to_string(limits.n.high) + " (not " + std::to_string(puzzle.n) + ")";
  }
  if (!limits.boat.Contains(puzzle.boat)) {
    return "the boat must hold from " + std::to_string(limits.boat.low) + " to " +
           std::to_string(limits.boat.high) + " persons (not " + std::to_string(puzzle.boat) + ")";
  }
  return {};
}

// The couples' rule on one group, husbands in the low n bits, wives in the next n: a group with
// any husband in it may hold only wives whose husbands are there too.
inline bool CouplesGroupSafe(Group group, int n, Group husbands) {
  const Group h = group & husbands;
  const Group w = group >> n;
  return h == 0 || (w & ~h) == 0;
}

// Calls visit(load) for each subset of mask with at most k members, each once, the empty one too.
template <class Visit>
void SubsetsUpTo(Group mask, int k, Group chosen, Visit& visit) {
  visit(chosen);
  if (k == 0) return;
  for (Group rest = mask; rest != 0; rest &= rest - 1) {
    const Group bit = rest & (~rest + 1);
    SubsetsUpTo(mask & ~((bit << 1) - 1), k - 1, chosen | bit, visit);
  }
}

// Calls visit(load) for every boat load of 1 to boat persons from bank (the bank the boat
// leaves) that is safe in the boat and leaves both banks safe, each once, in no set order.
// A safe arrangement has no husband on one bank, or every couple whole, so what stays on the
// bank is either (1) no husband: every husband leaves, with some wives; (2) every husband: the
// bank held them all and only wives leave; or (3) some whole couples S, neither none nor all:
// every husband and wife not in S leaves.
template <class Visit>
void CouplesLoadsLeavingSafe(Group bank, int n, int boat, Visit visit) {
  const Group husbands = (Group{1} << n) - 1;
  const Group h = bank & husbands, w = bank >> n;
  const int hCount = std::popcount(h);
  auto load = [n](Group hs, Group ws) { return hs | ws << n; };
  // (1) A husband in the boat takes only wives whose husbands are in it too.
  if (hCount <= boat) {
    auto take = [&](Group ws) {
      if (h != 0 || ws != 0) visit(load(h, ws));
    };
    SubsetsUpTo(h != 0 ? w & h : w, boat - hCount, 0, take);
  }
  // (2) Wives only.
  if (h == husbands && n > 0) {
    auto take = [&](Group ws) {
      if (ws != 0) visit(load(0, ws));
    };
    SubsetsUpTo(w, boat, 0, take);
  }
  // (3) The couples I whole on the bank; those of T (a part of I, not all of it) leave with
  // every husband and wife who is there alone.
  const Group whole = h & w, loneH = h & ~whole, loneW = w & ~whole;
  const int fixed = std::popcount(loneH) + std::popcount(loneW);
  if (whole != 0 && fixed <= boat) {
    auto take = [&](Group t) {
      const Group l = load(loneH | t, loneW | t);
      if (t != whole && l != 0 && CouplesGroupSafe(l, n, husbands)) visit(l);
    };
    SubsetsUpTo(whole, (boat - fixed) / 2, 0, take);
  }
}

// The missionaries' rule on one group of m missionaries and c cannibals.
inline bool MissionariesGroupSafe(Group m, Group c) { return m == 0 || m >= c; }

}  // namespace

const char* FamilyName(Family family) {
  return family == Family::Couples ? "couples" : "missionaries";
}

Limits SupportedLimits(Family family, Mode mode) {
  for (const LimitRow& row : limitTable) {
    if (row.family == family && row.mode == mode) return row.limits;
  }
  return {{1, 0}, {1, 0}};
}

std::string Problem(const Description& puzzle, Mode mode) {
  return ProblemWith(puzzle, SupportedLimits(puzzle.family, mode));
}

Puzzle::Puzzle(const Description& d) : description(d) {
  if (const std::string problem = ProblemWith(d, AnyModeLimits(d.family)); !problem.empty())
    throw std::invalid_argument(problem);
  const int n = d.n;
  const bool couples = d.family == Family::Couples;
  const Group radix = static_cast<Group>(n) + 1;             // missionaries: far = m * radix + c
  const Group husbands = couples ? (Group{1} << n) - 1 : 0;  // couples only: n < 64 there

  everyone = couples ? (husbands | husbands << n) : static_cast<Group>(n) * radix + n;

  // Loads, largest first.
  const int persons = 2 * n;
  const int biggest = std::min(d.boat, persons);
  for (int size = biggest; size >= 1; --size) {
    if (couples) {
      // Combinations of person indices (A=0, a=1, B=2, ...) in lexicographic order.
      std::vector<int> pick(static_cast<std::size_t>(size));
      for (int i = 0; i < size; ++i) pick[i] = i;
      for (;;) {
        Group load = 0;
        for (int p : pick) load |= p % 2 == 0 ? Group{1} << (p / 2) : Group{1} << (n + p / 2);
        if (CouplesGroupSafe(load, n, husbands)) loads.push_back(load);
        int i = size - 1;
        while (i >= 0 && pick[i] == persons - size + i) --i;
        if (i < 0) break;
        ++pick[i];
        for (int j = i + 1; j < size; ++j) pick[j] = pick[j - 1] + 1;
      }
    } else {
      for (int m = std::min(size, n); m >= 0; --m) {
        const int c = size - m;
        if (c <= n && MissionariesGroupSafe(static_cast<Group>(m), static_cast<Group>(c)))
          loads.push_back(static_cast<Group>(m) * radix + static_cast<Group>(c));
      }
    }
  }

  // Ranks of the safe arrangements (as StateOf computes them): couples 3 * 2^n slots (only wives far, every
  // husband far, or whole couples only on each bank); missionaries 3 * (n + 1) (no missionary
  // far, every missionary far, or as many missionaries as cannibals on each bank).
  const Group block = couples ? Group{1} << n : radix;
  ranks = static_cast<std::uint32_t>(3 * block);
  arrangementOfRank.assign(ranks, 0);
  std::vector<std::uint8_t> valid(ranks, 0);
  for (Group r = 0; r < ranks; ++r) {
    const Group k = r % block;
    Group far = 0;
    switch (r / block) {
      case 0:  // couples: wives k far, no husband; missionaries: k cannibals far, no missionary
        far = couples ? k << n : k;
        break;
      case 1:  // every husband (missionary) far, and the k wives (cannibals)
        far = couples ? (husbands | k << n) : static_cast<Group>(n) * radix + k;
        break;
      default:  // k whole couples (k missionaries with k cannibals) far, neither none nor all
        if (k == 0 || k == (couples ? husbands : static_cast<Group>(n))) continue;
        far = couples ? (k | k << n) : k * radix + k;
        break;
    }
    arrangementOfRank[r] = far;
    valid[r] = 1;
  }
  validRank = std::move(valid);

  startState = StateOf(0, false);
  goalState = StateOf(everyone, true);

  // The crossings out of each state, in load order. Couples: only the loads that leave the
  // boat's bank safe are generated (few of all the loads that fit), then put in load order.
  std::unordered_map<Group, std::uint32_t> loadIndex;
  if (couples) {
    loadIndex.reserve(loads.size());
    for (std::uint32_t i = 0; i < loads.size(); ++i) loadIndex.emplace(loads[i], i);
  }
  std::vector<Move> found;
  moveStart.assign(StateSlots() + 1, 0);
  for (StateId s = 0; s < StateSlots(); ++s) {
    moveStart[s] = static_cast<std::uint32_t>(moves.size());
    if (!IsState(s)) continue;
    const Group far = Arrangement(s);
    const bool back = BoatFar(s);
    if (couples) {
      found.clear();
      CouplesLoadsLeavingSafe(back ? far : everyone - far, n, d.boat, [&](Group load) {
        const StateId target = StateOf(back ? far - load : far + load, !back);
        if (target != noState) found.push_back({loadIndex.at(load), target});
      });
      std::sort(found.begin(), found.end(),
                [](const Move& a, const Move& b) { return a.load < b.load; });
      moves.insert(moves.end(), found.begin(), found.end());
      continue;
    }
    for (std::uint32_t i = 0; i < loads.size(); ++i) {
      const Group load = loads[i];
      const Group m = far / radix, c = far % radix, lm = load / radix, lc = load % radix;
      if (back ? (lm > m || lc > c)
               : (m + lm > static_cast<Group>(n) || c + lc > static_cast<Group>(n)))
        continue;
      const StateId target = StateOf(back ? far - load : far + load, !back);
      if (target != noState) moves.push_back({i, target});
    }
  }
  moveStart[StateSlots()] = static_cast<std::uint32_t>(moves.size());

  // Breadth-first distances. Every crossing can be undone by the same load coming back, so
  // the distances to the goal are the distances from it.
  auto distances = [this](StateId from) {
    std::vector<std::uint32_t> dist(StateSlots(), unreachable);
    std::vector<StateId> queue{from};
    dist[from] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const StateId s = queue[head];
      for (const Move& move : Moves(s)) {
        if (dist[move.to] == unreachable) {
          dist[move.to] = dist[s] + 1;
          queue.push_back(move.to);
        }
      }
    }
    return dist;
  };
  fromStart = distances(startState);
  toGoal = distances(goalState);
}

std::string Puzzle::Text(Group group) const {
  std::string text;
  const int n = description.n;
  if (description.family == Family::Couples) {
    for (int k = 0; k < n; ++k) {
      if (group >> k & 1) text += k < 26 ? static_cast<char>('A' + k) : '?';
      if (group >> (n + k) & 1) text += k < 26 ? static_cast<char>('a' + k) : '?';
    }
  } else {
    const Group radix = static_cast<Group>(n) + 1;
    text.append(static_cast<std::size_t>(group / radix), 'M');
    text.append(static_cast<std::size_t>(group % radix), 'C');
  }
  return text;
}

int Puzzle::Size(Group group) const {
  if (description.family == Family::Couples) return std::popcount(group);
  const Group radix = static_cast<Group>(description.n) + 1;
  return static_cast<int>(group / radix + group % radix);
}

bool Puzzle::GroupIsSafe(Group group) const {
  const int n = description.n;
  if (description.family == Family::Couples) return CouplesGroupSafe(group, n, (Group{1} << n) - 1);
  const Group radix = static_cast<Group>(n) + 1;
  return MissionariesGroupSafe(group / radix, group % radix);
}

bool Puzzle::ArrangementIsSafe(Group far) const {
  return GroupIsSafe(far) && GroupIsSafe(everyone - far);
}

bool Puzzle::IsState(StateId s) const { return s < StateSlots() && validRank[Rank(s)] != 0; }

Puzzle::StateId Puzzle::StateOf(Group far, bool boatFar) const {
  const int n = description.n;
  Group rank;
  if (description.family == Family::Couples) {
    const Group husbands = (Group{1} << n) - 1;
    const Group h = far & husbands, w = far >> n;
    if (h == 0)
      rank = w;
    else if (h == husbands)
      rank = (Group{1} << n) + w;
    else if (w == h)
      rank = (Group{2} << n) + h;
    else
      return noState;
  } else {
    const Group radix = static_cast<Group>(n) + 1;
    const Group m = far / radix, c = far % radix;
    if (m == 0)
      rank = c;
    else if (m == static_cast<Group>(n))
      rank = radix + c;
    else if (m == c)
      rank = 2 * radix + m;
    else
      return noState;
  }
  return static_cast<StateId>(2 * rank + (boatFar ? 1 : 0));
}

Group Puzzle::Arrangement(StateId s) const { return arrangementOfRank[Rank(s)]; }

std::optional<int> Puzzle::MinimumCrossings() const {
  if (fromStart[goalState] == unreachable) return std::nullopt;
  return static_cast<int>(fromStart[goalState]);
}

}  // namespace variants
