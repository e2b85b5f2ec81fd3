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

// Reads the crossings of file; unreadable input ends the program (status 2) naming the file and
// the line.
std::vector<Crossing> ReadCrossings(std::istream& in, std::string_view file,
                                    const Persons& persons) {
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
      DataError(file, number, 0,
                Shown(written) + " is not a crossing (write one as 'Aa -->' or '<-- A')");
    }
    if (arrows > 1) DataError(file, number, 0, Shown(written) + " holds more than one crossing");
    Crossing crossing;
    crossing.over = words[arrowAt] == "-->";
    crossing.line = number;
    // Over: the load stands before the arrow ("Aa -->", numbered "1  AaBbCc  Aa -->"); back:
    // after it ("<-- A", numbered "2  BbCc   <-- A   Aa").
    const std::size_t first = numbered ? 1 : 0;
    if (crossing.over) {
      if (arrowAt > first) crossing.text = words[arrowAt - 1];
      if (!numbered && arrowAt > 1)
        DataError(file, number, 0,
                  Shown(written) + " is not a crossing (write one as 'Aa -->' or '<-- A')");
    } else {
      if (arrowAt + 1 < words.size()) crossing.text = words[arrowAt + 1];
      if (!numbered && (arrowAt != 0 || words.size() > 2))
        DataError(file, number, 0,
                  Shown(written) + " is not a crossing (write one as 'Aa -->' or '<-- A')");
    }
    std::string problem;
    const std::optional<Group> load = persons.Read(crossing.text, problem);
    if (!load) DataError(file, number, 0, problem);
    crossing.load = *load;
    crossings.push_back(crossing);
  }
  if (in.bad()) DataError(file, 0, 0, "cannot read it: " + std::string(std::strerror(errno)));
  if (crossings.empty()) DataError(file, 0, 0, "the proposed solution holds no crossing");
  return crossings;
}

// A verdict line with the proposal's crossing numbers; "crossing 3: ..." on standard output.
int Invalid(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return 1;
}

// The crossings of request.checkFile ("-": standard input).
std::vector<Crossing> ReadProposal(const Request& request, const solver::StateSpace& puzzle,
                                   const Persons& persons) {
  if (!puzzle.Described().persons.AllSingleCharacter())
    UsageError("--check reads loads one letter a person; this puzzle has longer labels");
  if (request.checkFile == "-") return ReadCrossings(std::cin, request.checkFile, persons);
  std::ifstream file{std::string(request.checkFile)};
  if (!file)
    DataError(request.checkFile, 0, 0, std::string("cannot read it: ") + std::strerror(errno));
  return ReadCrossings(file, request.checkFile, persons);
}

}  // namespace

int RunCheck(const Request& request, const solver::StateSpace& puzzle) {
  const Persons persons(puzzle);
  const solver::Definition& d = puzzle.Described();
  const Group goal = d.goal;
  const bool everyone = goal == puzzle.Everyone() && d.start == 0;
  const std::vector<Crossing> crossings = ReadProposal(request, puzzle, persons);

  // Replay: each crossing from the state the ones before it left, with the rule on repeats.
  // Where a rule of the boat looks at the crossing's number or the load before, an arrangement
  // comes back only at the same place in the pattern after a load the rules cannot tell apart
  // (as the search's states have it).
  const bool byState = request.noRepeat == solver::NoRepeat::State;
  const solver::Legality& rules = puzzle.Rules();
  const int period = rules.Period();
  struct Reached {
    Group far;
    bool boatFar;
    std::size_t place;                   // the next crossing's place in the pattern
    std::vector<long long> previousKey;  // what the rules keep of the load before
  };
  std::vector<Reached> after{{d.start, d.boat.startsFar, 0, {}}};
  std::vector<std::uint32_t> loads;
  Group previous = 0;
  for (std::size_t k = 0; k < crossings.size(); ++k) {
    const Crossing& c = crossings[k];
    const Group far = after.back().far;
    const bool boatFar = after.back().boatFar;
    const std::string at = "crossing " + std::to_string(k + 1) + ": ";
    if (far == goal && boatFar == d.goalBoatFar)
      return Invalid(at + (everyone ? "everyone is across" : "the goal is reached") +
                     " already after crossing " + std::to_string(k));
    solver::Step step;
    step.number = static_cast<int>(k + 1);
    step.load = c.load;
    step.over = c.over;
    step.boatFar = boatFar;
    step.farBefore = far;
    step.previousLoad = previous;
    if (const std::string broken = rules.Broken(step); !broken.empty()) return Invalid(at + broken);
    previous = c.load;
    const Group farAfter = c.over ? far + c.load : far - c.load;
    const Reached here{farAfter, c.over, (k + 1) % static_cast<std::size_t>(period),
                       rules.PreviousKeys(c.load)};
    for (std::size_t j = 0; j < after.size(); ++j) {
      if (after[j].far != farAfter || after[j].place != here.place ||
          after[j].previousKey != here.previousKey || (byState && after[j].boatFar != c.over))
        continue;
      const std::string when = j == 0 ? "at the start" : "after crossing " + std::to_string(j);
      const bool otherSide = after[j].boatFar != c.over;
      return Invalid(at + "the banks would be as " + when + " (" +
                     puzzle.Text(puzzle.Everyone() - farAfter) + " | " + puzzle.Text(farAfter) +
                     (byState ? "), the boat on the same side: no state may come back"
                              : "): no arrangement may come back" +
                                    std::string(otherSide ? " (--no-repeat=state allows it, the "
                                                            "boat being on the other side)"
                                                          : "")));
    }
    after.push_back(here);
    for (std::uint32_t i = 0; i < puzzle.Loads().size(); ++i) {
      if (puzzle.Loads()[i] == c.load) loads.push_back(i);
    }
  }
  const std::string last = "after crossing " + std::to_string(crossings.size()) + ": ";
  if (everyone && after.back().far != goal) {
    const Group left = puzzle.Everyone() - after.back().far;
    return Invalid(last + persons.List(left) + (puzzle.Size(left) == 1 ? " is" : " are") +
                   " still on the near bank");
  }
  if (after.back().far != goal || after.back().boatFar != d.goalBoatFar)
    return Invalid(last + "the goal is not reached (" +
                   (goal == 0 ? std::string("nobody") : puzzle.Text(goal)) + " on the far bank" +
                   (d.goalBoatFar ? " with the boat)" : ", the boat on the near bank)"));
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
  if (request.IsProgramPuzzle() ||
      (puzzle.FamilyPuzzle() == solver::Description{} && request.maxCrossings == 20 && !byState)) {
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

std::vector<AnswerCrossing> ReadAnswer(const Request& request, const solver::StateSpace& puzzle) {
  std::vector<AnswerCrossing> answer;
  for (const Crossing& c : ReadProposal(request, puzzle, Persons(puzzle)))
    answer.push_back({c.load, c.over});
  return answer;
}
