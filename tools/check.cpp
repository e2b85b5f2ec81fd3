// crossings --check: reading the crossings (the listing's notation, numbered rows too), replaying
// them bank by bank, and naming the first rule a crossing breaks in words about the persons.
#include "tools/check.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "variants/lister.h"
#include "variants/puzzle.h"

namespace {

using variants::Family;
using variants::Group;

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

// The persons of a puzzle as they are named in messages.
class Persons {
public:
  explicit Persons(const variants::Puzzle& p) : puzzle(p), d(p.Describe()) {}

  // The group a load's letters name; a message (for "line N: ...") when they name nobody or
  // someone twice.
  std::optional<Group> Read(const std::string& letters, std::string& problem) const {
    Group group = 0;
    int m = 0, c = 0;
    for (const char letter : letters) {
      if (d.family == Family::Missionaries) {
        if (letter == 'M') {
          ++m;
        } else if (letter == 'C') {
          ++c;
        } else {
          problem = Shown(std::string(1, letter)) + " is nobody in this puzzle (M for a " +
                    "missionary, C for a cannibal)";
          return std::nullopt;
        }
        continue;
      }
      const bool husband = letter >= 'A' && letter < 'A' + d.n && letter <= 'Z';
      const bool wife = letter >= 'a' && letter < 'a' + d.n && letter <= 'z';
      if (!husband && !wife) {
        problem = Shown(std::string(1, letter)) + " is nobody in this puzzle (" +
                  std::to_string(d.n) + (d.n == 1 ? " couple" : " couples") + ": A" +
                  (d.n > 1 ? std::string("-") + static_cast<char>('A' + d.n - 1) : "") + ", a" +
                  (d.n > 1 ? std::string("-") + static_cast<char>('a' + d.n - 1) : "") + ")";
        return std::nullopt;
      }
      const int k = husband ? letter - 'A' : letter - 'a';
      const Group bit = Group{1} << (husband ? k : d.n + k);
      if ((group & bit) != 0) {
        problem = "'" + letters + "' names " + Name(bit) + " twice";
        return std::nullopt;
      }
      group |= bit;
    }
    if (d.family == Family::Missionaries) {
      if (m > d.n || c > d.n) {
        problem = "'" + letters + "' names more " + (m > d.n ? "missionaries" : "cannibals") +
                  " than there are (" + std::to_string(d.n) + ")";
        return std::nullopt;
      }
      group = static_cast<Group>(m) * (static_cast<Group>(d.n) + 1) + static_cast<Group>(c);
    }
    return group;
  }

  // "husband A", "wife b" (couples, one person).
  std::string Name(Group bit) const {
    for (int k = 0; k < d.n; ++k) {
      if (bit == Group{1} << k) return std::string("husband ") + static_cast<char>('A' + k);
      if (bit == Group{1} << (d.n + k)) return std::string("wife ") + static_cast<char>('a' + k);
    }
    return "?";
  }

  // Why a load is not all on a bank ("the far bank"), in words: "husband A is not on the far
  // bank", "the far bank has 1 missionary, not 2".
  std::string NotOn(Group load, Group bank, const std::string& bankName) const {
    if (d.family == Family::Couples) {
      const Group missing = load & ~bank;
      return List(missing) + (puzzle.Size(missing) == 1 ? " is" : " are") + " not on " + bankName;
    }
    const auto [lm, lc] = Split(load);
    const auto [bm, bc] = Split(bank);
    return lm > bm ? bankName + " has " + Count(bm, "missionary", "missionaries") + ", not " +
                         std::to_string(lm)
                   : bankName + " has " + Count(bc, "cannibal", "cannibals") + ", not " +
                         std::to_string(lc);
  }

  // Why a group is not safe where it is ("on the far bank", "in the boat"), in words: "wife b
  // would be with husband A on the far bank without husband B", "2 cannibals would outnumber
  // 1 missionary in the boat".
  std::string WhyUnsafe(Group group, const std::string& where) const {
    if (d.family == Family::Missionaries) {
      const auto [m, c] = Split(group);
      return Count(c, "cannibal", "cannibals") + " would outnumber " +
             Count(m, "missionary", "missionaries") + " " + where;
    }
    const Group husbands = (Group{1} << d.n) - 1;
    for (int k = 0; k < d.n; ++k) {
      const bool wife = (group >> (d.n + k) & 1) != 0;
      const bool herHusband = (group >> k & 1) != 0;
      const Group others = group & husbands & ~(Group{1} << k);
      if (wife && !herHusband && others != 0) {
        const Group other = others & (~others + 1);
        return Name(Group{1} << (d.n + k)) + " would be with " + Name(other) + " " + where +
               " without " + Name(Group{1} << k);
      }
    }
    return "the rule would be broken " + where;
  }

  // Everyone in a group, in words: "husband A, wife a" or "1 missionary, 2 cannibals".
  std::string List(Group group) const {
    std::string text;
    const auto add = [&text](const std::string& name) {
      text += (text.empty() ? "" : ", ") + name;
    };
    if (d.family == Family::Missionaries) {
      const auto [m, c] = Split(group);
      if (m > 0) add(Count(m, "missionary", "missionaries"));
      if (c > 0) add(Count(c, "cannibal", "cannibals"));
      return text;
    }
    for (int k = 0; k < d.n; ++k) {
      if ((group >> k & 1) != 0) add(Name(Group{1} << k));
      if ((group >> (d.n + k) & 1) != 0) add(Name(Group{1} << (d.n + k)));
    }
    return text;
  }

private:
  std::pair<int, int> Split(Group group) const {
    const auto radix = static_cast<Group>(d.n) + 1;
    return {static_cast<int>(group / radix), static_cast<int>(group % radix)};
  }
  static std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  }

  const variants::Puzzle& puzzle;
  const variants::Description& d;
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
    const bool numbered = !words.empty() && AllDigits(words[0]);
    std::size_t arrowAt = words.size(), arrows = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i] == "-->" || words[i] == "<--") {
        arrowAt = i;
        ++arrows;
      }
    }
    const std::string where = "line " + std::to_string(number) + ": ";
    if (arrows == 0) {
      // What a listing writes around its rows: blank lines, "Solution N (C crossings)", the
      // last row with the banks alone.
      const bool heading = !words.empty() && words[0] == "Solution";
      bool banksOnly = words.size() <= 2 && !numbered;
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
std::string Broken(const variants::Puzzle& puzzle, const Persons& persons, const Crossing& c,
                   Group far, bool boatFar) {
  const variants::Description& d = puzzle.Describe();
  const Group near = puzzle.Everyone() - far;
  if (c.over == boatFar)
    return std::string("the boat is on the ") + (boatFar ? "far" : "near") +
           " bank, so it must go " + (boatFar ? "back (<--)" : "over (-->)");
  if (c.load == 0) return "the boat cannot cross empty";
  const int size = puzzle.Size(c.load);
  if (size > d.boat)
    return "the boat holds at most " + std::to_string(d.boat) +
           (d.boat == 1 ? " person" : " persons") + ", not " + std::to_string(size);
  const Group leaving = boatFar ? far : near;
  const char* leavingName = boatFar ? "far" : "near";
  // The load must stand on the bank the boat leaves: each person of it, and for counts, enough.
  const Group radix = static_cast<Group>(d.n) + 1;  // missionaries: m * radix + c
  const bool onBank = d.family == Family::Couples
                          ? (c.load & ~leaving) == 0
                          : c.load / radix <= leaving / radix && c.load % radix <= leaving % radix;
  if (!onBank) return persons.NotOn(c.load, leaving, std::string("the ") + leavingName + " bank");
  if (!puzzle.GroupIsSafe(c.load)) return persons.WhyUnsafe(c.load, "in the boat");
  const Group farAfter = c.over ? far + c.load : far - c.load;
  const Group nearAfter = puzzle.Everyone() - farAfter;
  // The bank the boat leaves first, then the one it reaches.
  const Group leftBank = c.over ? nearAfter : farAfter, reached = c.over ? farAfter : nearAfter;
  const char* reachedName = c.over ? "far" : "near";
  if (!puzzle.GroupIsSafe(leftBank))
    return persons.WhyUnsafe(leftBank, std::string("on the ") + leavingName + " bank");
  if (!puzzle.GroupIsSafe(reached))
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

int RunCheck(const Request& request) {
  const variants::Description description = request.OnePuzzle();
  const variants::Puzzle puzzle(description);
  const Persons persons(puzzle);

  std::vector<Crossing> crossings;
  if (request.checkFile == "-") {
    crossings = ReadCrossings(std::cin, persons);
  } else {
    std::ifstream file{std::string(request.checkFile)};
    if (!file) UsageError("cannot read " + Shown(request.checkFile) + ": " + std::strerror(errno));
    crossings = ReadCrossings(file, persons);
  }

  // Replay: each crossing from the state the ones before it left, with the rule on repeats.
  const bool byState = request.noRepeat == variants::NoRepeat::State;
  std::vector<std::pair<Group, bool>> after{{0, false}};  // far bank and boat side at each step
  std::vector<std::uint32_t> loads;
  for (std::size_t k = 0; k < crossings.size(); ++k) {
    const Crossing& c = crossings[k];
    const auto [far, boatFar] = after.back();
    const std::string at = "crossing " + std::to_string(k + 1) + ": ";
    if (far == puzzle.Everyone())
      return Invalid(at + "everyone is across already after crossing " + std::to_string(k));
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
  if (after.back().first != puzzle.Everyone()) {
    const Group left = puzzle.Everyone() - after.back().first;
    return Invalid("after crossing " + std::to_string(crossings.size()) + ": " +
                   persons.List(left) + (puzzle.Size(left) == 1 ? " is" : " are") +
                   " still on the near bank");
  }

  const int minimum = *puzzle.MinimumCrossings();
  const auto count = static_cast<int>(crossings.size());
  std::printf("valid: %d crossings\n", count);
  std::printf("shortest: %s (the minimum is %d crossings)\n", count == minimum ? "yes" : "no",
              minimum);
  // The program's own puzzle: where the window lists it (the lister yields the window's order).
  if (request.IsProgramPuzzle() ||
      (description == variants::Description{} && request.maxCrossings == 20 && !byState)) {
    variants::Lister lister(puzzle, request.maxCrossings);
    std::uint64_t number = 0, found = 0;
    while (lister.Next() == variants::Lister::Status::Found) {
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
