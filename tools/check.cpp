// crossings --check: reading the crossings (the listing's notation, numbered rows too), replaying
// them bank by bank, and naming the first rule a crossing breaks in words about the persons.
#include "tools/check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solver/lister.h"
#include "solver/state_space.h"

namespace {

using solver::Family;
using solver::Group;

// One crossing as read: its load, its direction, the line it was on.
struct Crossing {
  Group load = 0;
  bool over = true;
  std::size_t line = 0;
  std::string text;  // the load as written, for messages
};

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
    const std::size_t end = line.find_first_of(" \t", at);
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

bool AllDigits(const std::string& word) {
  return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// "2 cannibals", "1 missionary": a count with a kind's name, in the plural past one.
std::string CountOf(int n, const std::string& name) {
  std::string text = std::to_string(n) + " " + name;
  if (n == 1 || name.empty()) return text;
  const char last = name.back();
  const bool consonantY =
      last == 'y' && name.size() > 1 &&
      std::string_view("aeiou").find(name[name.size() - 2]) == std::string_view::npos;
  if (consonantY) return text.substr(0, text.size() - 1) + "ies";
  if (last == 's' || last == 'x' || name.ends_with("ch") || name.ends_with("sh"))
    return text + "es";
  return text + "s";
}

// The persons of a puzzle as they are named in messages: a kind of one by its name ("husband
// A", "wolf"), a kind of many by count ("2 cannibals").
class Persons {
public:
  explicit Persons(const solver::StateSpace& p) : puzzle(p), persons(p.Described().persons) {}

  // The group a load's letters name (one label a letter); a message (for "line N: ...") when
  // they name nobody or someone more often than there are.
  std::optional<Group> Read(const std::string& letters, std::string& problem) const {
    const std::vector<solver::Kind>& kinds = persons.Kinds();
    std::vector<int> counts(kinds.size(), 0);
    for (const char letter : letters) {
      std::size_t k = 0;
      while (k < kinds.size() && kinds[k].label != std::string(1, letter)) ++k;
      if (k == kinds.size()) {
        problem = Shown(std::string(1, letter)) + " is nobody in this puzzle (" + Roster() + ")";
        return std::nullopt;
      }
      if (++counts[k] > kinds[k].count) {
        problem = "'" + letters + "' names " +
                  (kinds[k].count == 1 ? kinds[k].name + " twice"
                                       : "more " + Plural(k) + " than there are (" +
                                             std::to_string(kinds[k].count) + ")");
        return std::nullopt;
      }
    }
    Group group = 0;
    for (std::size_t k = 0; k < kinds.size(); ++k)
      group += persons.Unit(k) * static_cast<Group>(counts[k]);
    return group;
  }

  // Why a load is not all on a bank ("the far bank"), in words: "husband A is not on the far
  // bank", "the far bank has 1 missionary, not 2".
  std::string NotOn(Group load, Group bank, const std::string& bankName) const {
    for (std::size_t k = 0; k < persons.KindCount(); ++k) {
      const int wanted = persons.Count(load, k), there = persons.Count(bank, k);
      if (wanted <= there) continue;
      if (persons.Kinds()[k].count == 1) {
        // Every missing person of a kind of one, in one line.
        std::string missing;
        int number = 0;
        for (std::size_t j = 0; j < persons.KindCount(); ++j) {
          if (persons.Kinds()[j].count == 1 && persons.Count(load, j) > persons.Count(bank, j)) {
            missing += (missing.empty() ? "" : ", ") + persons.Kinds()[j].name;
            ++number;
          }
        }
        return missing + (number == 1 ? " is" : " are") + " not on " + bankName;
      }
      return bankName + " has " + CountOf(there, persons.Kinds()[k].name) + ", not " +
             std::to_string(wanted);
    }
    return "the load is not on " + bankName;
  }

  // Why a group is not safe where it is ("on the far bank", "in the boat"), in words: "wife b
  // would be with husband A on the far bank without husband B", "2 cannibals would outnumber
  // 1 missionary in the boat"; for other puzzles, who would be together against the rules.
  std::string WhyUnsafe(Group group, const std::string& where) const {
    const auto& family = puzzle.FamilyPuzzle();
    if (family && family->family == Family::Missionaries) {
      return CountOf(persons.Count(group, 1), "cannibal") + " would outnumber " +
             CountOf(persons.Count(group, 0), "missionary") + " " + where;
    }
    if (family) {  // couples: kind 2k is husband k, 2k + 1 his wife
      const std::size_t n = persons.KindCount() / 2;
      for (std::size_t k = 0; k < n; ++k) {
        if (persons.Count(group, 2 * k + 1) == 0 || persons.Count(group, 2 * k) != 0) continue;
        for (std::size_t other = 0; other < n; ++other) {
          if (other != k && persons.Count(group, 2 * other) != 0)
            return persons.Kinds()[2 * k + 1].name + " would be with " +
                   persons.Kinds()[2 * other].name + " " + where + " without " +
                   persons.Kinds()[2 * k].name;
        }
      }
    }
    return List(group) + " may not be together " + where;
  }

  // Everyone in a group, in words: "husband A, wife a" or "1 missionary, 2 cannibals".
  std::string List(Group group) const {
    std::string text;
    for (std::size_t k = 0; k < persons.KindCount(); ++k) {
      const int count = persons.Count(group, k);
      if (count == 0) continue;
      text += (text.empty() ? "" : ", ") + (persons.Kinds()[k].count == 1
                                                ? persons.Kinds()[k].name
                                                : CountOf(count, persons.Kinds()[k].name));
    }
    return text;
  }

private:
  std::string Plural(std::size_t k) const {
    const std::string text = CountOf(2, persons.Kinds()[k].name);
    return text.substr(2);
  }
  // Who may be named: "3 couples: A-C, a-c" for couples, "M for a missionary, C for a cannibal"
  // otherwise.
  std::string Roster() const {
    const auto& family = puzzle.FamilyPuzzle();
    if (family && family->family == Family::Couples) {
      const int n = family->n;
      return std::to_string(n) + (n == 1 ? " couple" : " couples") + ": A" +
             (n > 1 ? std::string("-") + static_cast<char>('A' + n - 1) : "") + ", a" +
             (n > 1 ? std::string("-") + static_cast<char>('a' + n - 1) : "");
    }
    std::string text;
    for (const solver::Kind& kind : persons.Kinds()) {
      const bool vowel = !kind.name.empty() &&
                         std::string_view("aeiou").find(kind.name[0]) != std::string_view::npos;
      text +=
          (text.empty() ? "" : ", ") + kind.label + " for " + (vowel ? "an " : "a ") + kind.name;
    }
    return text;
  }

  const solver::StateSpace& puzzle;
  const solver::Persons& persons;
};

// Reads the crossings; unreadable input ends the program (status 2).
std::vector<Crossing> ReadCrossings(std::istream& in, const Persons& persons) {
  std::vector<Crossing> crossings;
  std::string line;
  for (std::size_t number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string written = line;
    // Arrows stand apart from the letters even when written together ("Aa-->").
    for (const char* arrow : {"-->", "<--"}) {
      for (std::size_t at = 0; (at = line.find(arrow, at)) != std::string::npos; at += 5)
        line.replace(at, 3, std::string(" ") + arrow + " ");
    }
    std::vector<std::string> words = Words(line);
    std::size_t arrowAt = words.size(), arrows = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i] == "-->" || words[i] == "<--") {
        arrowAt = i;
        ++arrows;
      }
    }
    const std::string where = "line " + std::to_string(number) + ": ";
    std::string problemIgnored;
    // A listing's row starts with its number: before the load and the near bank going over
    // ("1  AaBbCc  Aa -->"), before the near bank coming back ("2  BbCc   <-- A   Aa"). Told
    // from a bare load by the words before the arrow, since labels may be digits.
    const bool numbered = !words.empty() && AllDigits(words[0]) && arrows == 1 &&
                          (words[arrowAt] == "-->" ? arrowAt >= 2 : arrowAt >= 1);
    if (arrows == 0) {
      // What a listing writes around its rows: blank lines, "Solution N (C crossings)", the
      // last row with the banks alone.
      const bool heading = !words.empty() && words[0] == "Solution";
      bool banksOnly = words.size() <= 2 && !(!words.empty() && AllDigits(words[0]) &&
                                              !persons.Read(words[0], problemIgnored));
      for (const std::string& w : words) {
        std::string ignored;
        banksOnly = banksOnly && persons.Read(w, ignored).has_value();
      }
      if (words.empty() || heading || banksOnly) continue;
      UsageError(where + Shown(written) + " is not a crossing (write one as 'Aa -->' or '<-- A')");
    }
    if (arrows > 1) UsageError(where + Shown(written) + " holds more than one crossing");
    Crossing crossing;
    crossing.over = words[arrowAt] == "-->";
    crossing.line = number;
    // Over: the load stands before the arrow ("Aa -->", numbered "1  AaBbCc  Aa -->"); back:
    // after it ("<-- A", numbered "2  BbCc   <-- A   Aa").
    const std::size_t first = numbered ? 1 : 0;
    if (crossing.over) {
      if (arrowAt > first) crossing.text = words[arrowAt - 1];
      if (!numbered && arrowAt > 1)
        UsageError(where + Shown(written) +
                   " is not a crossing (write one as 'Aa -->' or '<-- A')");
    } else {
      if (arrowAt + 1 < words.size()) crossing.text = words[arrowAt + 1];
      if (!numbered && (arrowAt != 0 || words.size() > 2))
        UsageError(where + Shown(written) +
                   " is not a crossing (write one as 'Aa -->' or '<-- A')");
    }
    std::string problem;
    const std::optional<Group> load = persons.Read(crossing.text, problem);
    if (!load) UsageError(where + problem);
    crossing.load = *load;
    crossings.push_back(crossing);
  }
  if (in.bad())
    UsageError("cannot read the proposed solution: " + std::string(std::strerror(errno)));
  if (crossings.empty()) UsageError("the proposed solution holds no crossing");
  return crossings;
}

// The first broken rule, as one line without the crossing's number; empty when the crossing is
// legal. far: the persons on the far bank before it; boatFar: where the boat is.
std::string Broken(const solver::StateSpace& puzzle, const Persons& persons, const Crossing& c,
                   Group far, bool boatFar) {
  const solver::Definition& d = puzzle.Described();
  const solver::Persons& people = d.persons;
  const Group near = puzzle.Everyone() - far;
  if (c.over == boatFar)
    return std::string("the boat is on the ") + (boatFar ? "far" : "near") +
           " bank, so it must go " + (boatFar ? "back (<--)" : "over (-->)");
  if (c.load == 0) return "the boat cannot cross empty";
  const int size = puzzle.Size(c.load);
  const int capacity = d.boat.capacity;
  if (size > capacity)
    return "the boat holds at most " + std::to_string(capacity) +
           (capacity == 1 ? " person" : " persons") + ", not " + std::to_string(size);
  const Group leaving = boatFar ? far : near;
  const char* leavingName = boatFar ? "far" : "near";
  // The load must stand on the bank the boat leaves.
  if (!people.Contains(leaving, c.load))
    return persons.NotOn(c.load, leaving, std::string("the ") + leavingName + " bank");
  // What the boat itself allows: weight, a rower, loads forbidden or alone, company needed.
  const auto has = [&people](Group group, Group some) {
    for (std::size_t k = 0; k < people.KindCount(); ++k) {
      if (people.Count(group, k) > 0 && people.Count(some, k) > 0) return true;
    }
    return false;
  };
  const auto only = [&people](Group group, Group some) {
    Group part = 0;
    for (std::size_t k = 0; k < people.KindCount(); ++k) {
      if (people.Count(some, k) > 0)
        part += people.Unit(k) * static_cast<Group>(people.Count(group, k));
    }
    return part;
  };
  if (d.boat.maxWeight > 0) {
    int weight = 0;
    for (std::size_t k = 0; k < people.KindCount(); ++k)
      weight += people.Count(c.load, k) * people.Kinds()[k].weight;
    if (weight > d.boat.maxWeight)
      return "the load weighs " + std::to_string(weight) + ", more than the boat's " +
             std::to_string(d.boat.maxWeight);
  }
  if (d.boat.needsRower) {
    Group rowers = 0;
    for (std::size_t k = 0; k < people.KindCount(); ++k) {
      if (people.Kinds()[k].rows) rowers += people.Unit(k);
    }
    if (!has(c.load, rowers)) return "nobody in the boat can row (" + persons.List(c.load) + ")";
  }
  if (std::find(d.boat.forbidden.begin(), d.boat.forbidden.end(), c.load) != d.boat.forbidden.end())
    return persons.List(c.load) + " may not cross together";
  if (size > 1 && has(c.load, d.boat.crossesAlone))
    return persons.List(only(c.load, d.boat.crossesAlone)) + " crosses only alone";
  for (const solver::Boat::Needs& needs : d.boat.needs) {
    if (has(c.load, needs.who) && !has(c.load, needs.with))
      return persons.List(only(c.load, needs.who)) + " crosses only with " +
             persons.List(needs.with);
  }
  for (const auto& rule : d.rules) {
    if (rule->inBoat && !rule->Allows(people, c.load))
      return persons.WhyUnsafe(c.load, "in the boat");
  }
  const Group farAfter = c.over ? far + c.load : far - c.load;
  const Group nearAfter = puzzle.Everyone() - farAfter;
  // The bank the boat leaves first, then the one it reaches (when the boat's bank counts).
  const Group leftBank = c.over ? nearAfter : farAfter, reached = c.over ? farAfter : nearAfter;
  const char* reachedName = c.over ? "far" : "near";
  if (!puzzle.GroupIsSafe(leftBank))
    return persons.WhyUnsafe(leftBank, std::string("on the ") + leavingName + " bank");
  if (d.boatBankCounts && !puzzle.GroupIsSafe(reached))
    return persons.WhyUnsafe(reached, std::string("on the ") + reachedName + " bank");
  return {};
}

// A verdict line with the proposal's crossing numbers; "crossing 3: ..." on standard output.
int Invalid(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return 1;
}

}  // namespace

int RunCheck(const Request& request, const solver::StateSpace& puzzle) {
  if (!puzzle.Described().persons.AllSingleCharacter())
    UsageError("--check reads loads one letter a person; this puzzle has longer labels");
  const Persons persons(puzzle);
  const Group goal = puzzle.Described().goal;
  const bool everyone = goal == puzzle.Everyone();

  std::vector<Crossing> crossings;
  if (request.checkFile == "-") {
    crossings = ReadCrossings(std::cin, persons);
  } else {
    std::ifstream file{std::string(request.checkFile)};
    if (!file) UsageError("cannot read " + Shown(request.checkFile) + ": " + std::strerror(errno));
    crossings = ReadCrossings(file, persons);
  }

  // Replay: each crossing from the state the ones before it left, with the rule on repeats.
  const bool byState = request.noRepeat == solver::NoRepeat::State;
  std::vector<std::pair<Group, bool>> after{{0, false}};  // far bank and boat side at each step
  std::vector<std::uint32_t> loads;
  for (std::size_t k = 0; k < crossings.size(); ++k) {
    const Crossing& c = crossings[k];
    const auto [far, boatFar] = after.back();
    const std::string at = "crossing " + std::to_string(k + 1) + ": ";
    if (far == goal && boatFar)
      return Invalid(at + (everyone ? "everyone is across" : "the goal is reached") +
                     " already after crossing " + std::to_string(k));
    if (const std::string broken = Broken(puzzle, persons, c, far, boatFar); !broken.empty())
      return Invalid(at + broken);
    const Group farAfter = c.over ? far + c.load : far - c.load;
    for (std::size_t j = 0; j < after.size(); ++j) {
      if (after[j].first != farAfter || (byState && after[j].second != c.over)) continue;
      const std::string when = j == 0 ? "at the start" : "after crossing " + std::to_string(j);
      const bool otherSide = after[j].second != c.over;
      return Invalid(at + "the banks would be as " + when + " (" +
                     puzzle.Text(puzzle.Everyone() - farAfter) + " | " + puzzle.Text(farAfter) +
                     (byState ? "), the boat on the same side: no state may come back"
                              : "): no arrangement may come back" +
                                    std::string(otherSide ? " (--no-repeat=state allows it, the "
                                                            "boat being on the other side)"
                                                          : "")));
    }
    after.emplace_back(farAfter, c.over);
    for (std::uint32_t i = 0; i < puzzle.Loads().size(); ++i) {
      if (puzzle.Loads()[i] == c.load) loads.push_back(i);
    }
  }
  const std::string last = "after crossing " + std::to_string(crossings.size()) + ": ";
  if (everyone && after.back().first != goal) {
    const Group left = puzzle.Everyone() - after.back().first;
    return Invalid(last + persons.List(left) + (puzzle.Size(left) == 1 ? " is" : " are") +
                   " still on the near bank");
  }
  if (after.back().first != goal || !after.back().second)
    return Invalid(last + "the goal is not reached (" + puzzle.Text(goal) +
                   " on the far bank with the boat)");
  // Under a time limit the schedule must keep to it.
  std::uint32_t minutes = 0;
  for (const std::uint32_t load : loads) minutes += puzzle.LoadTime(load);
  const auto limit = puzzle.Described().timeLimit;
  if (limit && minutes > static_cast<std::uint32_t>(*limit))
    return Invalid(last + "it takes " + std::to_string(minutes) + " minutes, over the limit of " +
                   std::to_string(*limit));

  const int minimum = *puzzle.MinimumCrossings();
  const auto count = static_cast<int>(crossings.size());
  std::printf("valid: %d crossing%s\n", count, count == 1 ? "" : "s");
  std::printf("shortest: %s (the minimum is %d crossing%s)\n", count == minimum ? "yes" : "no",
              minimum, minimum == 1 ? "" : "s");
  if (puzzle.Timed())
    std::printf("fastest: %s (%u minutes; the minimum is %d)\n",
                minutes == static_cast<std::uint32_t>(*puzzle.MinimumTime()) ? "yes" : "no",
                minutes, *puzzle.MinimumTime());
  // The program's own puzzle: where the window lists it (the lister yields the window's order).
  if (request.IsProgramPuzzle() || (puzzle.FamilyPuzzle() == solver::Description{} &&
                                    request.maxCrossings == 20 && !byState)) {
    solver::Lister lister(puzzle, request.maxCrossings);
    std::uint64_t number = 0, found = 0;
    while (lister.Next() == solver::Lister::Status::Found) {
      ++number;
      const std::span<const std::uint32_t> path = lister.Path();
      if (found == 0 && std::equal(path.begin(), path.end(), loads.begin(), loads.end()))
        found = number;
    }
    if (found != 0)
      std::printf("window's order: solution %llu of %llu\n", static_cast<unsigned long long>(found),
                  static_cast<unsigned long long>(number));
  }
  std::fflush(stdout);
  if (std::ferror(stdout)) {
    std::fprintf(stderr, "crossings: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
