// crossings --check: reading answers as people type them (listings' rows, bare crossings, names
// or labels, any common arrow, BOM and CRLF), replaying them through the puzzle's own rules
// (solver::Legality, which decides and explains), and the verdict of each file in text or JSON.
#include "tools/check.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "solver/lister.h"
#include "solver/state_space.h"

namespace {

using solver::Group;

// One crossing as read: its load, its direction, the line it was on, and the banks before it
// when the row wrote them (a listing's columns).
struct Crossing {
  Group load = 0;
  bool over = true;
  std::size_t line = 0;
  std::optional<Group> nearWritten, farWritten;
  // A listing's last row, after the last crossing: the banks at the end (the near one only when
  // the row holds both).
  std::optional<Group> farAfterWritten, nearAfterWritten;
};

// A line that is not a crossing: where and what, for "FILE:LINE: what".
struct Unreadable {
  std::size_t line = 0;  // 0: the file as a whole
  std::string what;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool AllDigits(std::string_view word) {
  return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// The text as UTF-8 without a byte-order mark: UTF-16 with a mark is converted; anything that
// cannot be UTF-16 then is refused.
std::optional<std::string> Decoded(std::string text, std::string& problem) {
  if (text.starts_with("\xEF\xBB\xBF")) return text.substr(3);
  const bool little = text.starts_with("\xFF\xFE"), big = text.starts_with("\xFE\xFF");
  if (!little && !big) return text;
  if (text.size() % 2 != 0) {
    problem = "UTF-16 text with an odd number of bytes (save it as UTF-8)";
    return std::nullopt;
  }
  std::string out;
  auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
    return little ? static_cast<unsigned>(a | b << 8) : static_cast<unsigned>(a << 8 | b);
  };
  for (std::size_t i = 2; i < text.size(); i += 2) {
    unsigned c = unit(i);
    if (c >= 0xD800 && c < 0xDC00) {
      const unsigned low = i + 3 < text.size() ? unit(i + 2) : 0;
      if (low < 0xDC00 || low >= 0xE000) {
        problem = "UTF-16 text that is not well formed (save it as UTF-8)";
        return std::nullopt;
      }
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (c >= 0xDC00 && c < 0xE000) {
      problem = "UTF-16 text that is not well formed (save it as UTF-8)";
      return std::nullopt;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The persons of a puzzle as answers name them: by label, by name, or (single-character
// labels) as a run of labels; lower case too when no two labels differ only in case.
class Reader {
public:
  explicit Reader(const solver::StateSpace& p)
      : puzzle(p), persons(p.Described().persons), words(p.Rules().Naming()) {
    const auto& kinds = persons.Kinds();
    for (std::size_t i = 0; i < kinds.size() && caseFree; ++i) {
      for (std::size_t j = i + 1; j < kinds.size() && caseFree; ++j)
        caseFree = Lower(kinds[i].label) != Lower(kinds[j].label);
    }
  }

  // The group a column names; a message when it names nobody or someone too often.
  std::optional<Group> Named(std::string_view text, std::string& problem) const {
    std::vector<std::string> list;
    std::size_t at = 0;
    while ((at = FirstNot(text, at)) < text.size()) {
      std::size_t end = at;
      while (end < text.size() && !IsBlank(text[end]) && text[end] != ',') ++end;
      list.emplace_back(text.substr(at, end - at));
      at = end;
    }
    std::vector<int> counts(persons.KindCount(), 0);
    for (std::size_t w = 0; w < list.size();) {
      // A name of several words ("husband A"), the longest first; then a label; then a run of
      // single-character labels.
      std::size_t k = persons.KindCount(), used = 0;
      for (std::size_t j = 0; j < persons.KindCount(); ++j) {
        const std::size_t n = NameWords(persons.Kinds()[j].name, list, w);
        if (n > used) {
          used = n;
          k = j;
        }
      }
      if (used == 0) {
        k = LabelOf(list[w]);
        used = k < persons.KindCount() ? 1 : 0;
      }
      if (used > 0) {
        if (!Count(k, counts, list[w], problem)) return std::nullopt;
        w += used;
        continue;
      }
      if (!persons.AllSingleCharacter()) {
        problem = Shown(list[w]) + " is nobody in this puzzle (" + Roster() + ")";
        return std::nullopt;
      }
      for (const char letter : list[w]) {
        k = LabelOf(std::string(1, letter));
        if (k == persons.KindCount()) {
          problem = Shown(std::string(1, letter)) + " is nobody in this puzzle (" + Roster() + ")";
          return std::nullopt;
        }
        if (!Count(k, counts, list[w], problem)) return std::nullopt;
      }
      ++w;
    }
    Group group = 0;
    for (std::size_t k = 0; k < persons.KindCount(); ++k)
      group += persons.Unit(k) * static_cast<Group>(counts[k]);
    return group;
  }

  // The hint for a line that is not a crossing, with the puzzle's own labels.
  std::string Hint() const {
    const auto& kinds = persons.Kinds();
    const Group first = persons.Unit(0);
    const Group two = kinds.size() > 1     ? first + persons.Unit(1)
                      : kinds[0].count > 1 ? 2 * first
                                           : first;
    return "write one as '" + persons.Text(two) + " -->' or '<-- " + persons.Text(first) + "'";
  }

  const solver::Words& Naming() const { return words; }

private:
  static std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }
  static std::size_t FirstNot(std::string_view text, std::size_t at) {
    while (at < text.size() && (IsBlank(text[at]) || text[at] == ',')) ++at;
    return at;
  }
  std::size_t LabelOf(const std::string& word) const {
    const auto& kinds = persons.Kinds();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      if (kinds[k].label == word) return k;
    }
    for (std::size_t k = 0; k < kinds.size() && caseFree; ++k) {
      if (Lower(kinds[k].label) == Lower(word)) return k;
    }
    return kinds.size();
  }
  // How many words from list[w] spell the name (0 when they do not).
  std::size_t NameWords(const std::string& name, const std::vector<std::string>& list,
                        std::size_t w) const {
    std::string joined;
    for (std::size_t n = 1; w + n <= list.size(); ++n) {
      joined += (n > 1 ? " " : "") + list[w + n - 1];
      if (joined == name || (caseFree && Lower(joined) == Lower(name))) return n;
      if (joined.size() >= name.size()) break;
    }
    return 0;
  }
  bool Count(std::size_t k, std::vector<int>& counts, const std::string& written,
             std::string& problem) const {
    const solver::Kind& kind = persons.Kinds()[k];
    if (++counts[k] <= kind.count) return true;
    problem = Shown(written) + " names " +
              (kind.count == 1 ? kind.name + " twice"
                               : "more " + solver::CountOf(2, kind.name).substr(2) +
                                     " than there are (" + std::to_string(kind.count) + ")");
    return false;
  }
  // Who may be named: "3 couples: A-C, a-c" for couples, "M for a missionary, C for a cannibal"
  // otherwise.
  std::string Roster() const {
    const auto& family = puzzle.FamilyPuzzle();
    if (family && family->family == solver::Family::Couples) {
      const int n = family->n;
      return std::to_string(n) + (n == 1 ? " couple" : " couples") + ": A" +
             (n > 1 ? std::string("-") + static_cast<char>('A' + n - 1) : "") + ", a" +
             (n > 1 ? std::string("-") + static_cast<char>('a' + n - 1) : "");
    }
    std::string text;
    for (const solver::Kind& kind : persons.Kinds()) {
      const bool vowel = !kind.name.empty() &&
                         std::string_view("aeiou").find(kind.name[0]) != std::string_view::npos;
      text += (text.empty() ? "" : ", ") + kind.label +
              (kind.name == kind.label ? ""
                                       : std::string(" for ") + (vowel ? "an " : "a ") + kind.name);
    }
    return text;
  }

  const solver::StateSpace& puzzle;
  const solver::Persons& persons;
  solver::Words words;
  bool caseFree = true;
};

// The columns of one side of a row: split at runs of two or more blanks (a listing's layout),
// or, when there is none and the row is numbered with single-character labels, at each blank.
std::vector<std::string> Columns(std::string_view side, bool singleBlanks) {
  std::vector<std::string> columns;
  std::size_t at = 0;
  while (at < side.size()) {
    while (at < side.size() && IsBlank(side[at])) ++at;
    if (at == side.size()) break;
    std::size_t end = at;
    while (end < side.size()) {
      if (IsBlank(side[end]) &&
          (singleBlanks || (end + 1 < side.size() && IsBlank(side[end + 1])) ||
           end + 1 == side.size()))
        break;
      ++end;
    }
    columns.emplace_back(side.substr(at, end - at));
    at = end;
  }
  return columns;
}

// Every arrow written ("-->", "->", "→" over; "<--", "<-", "←" back) as " --> " or " <-- ".
std::string Arrows(const std::string& line, int& over, int& back) {
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    auto at = [&](std::string_view s) { return line.compare(i, s.size(), s) == 0; };
    std::size_t length = 0;
    bool isOver = false;
    if (at("<--"))
      length = 3;
    else if (at("<-"))
      length = 2;
    else if (at("\xE2\x86\x90"))
      length = 3;
    else if (at("-->"))
      length = 3, isOver = true;
    else if (at("->"))
      length = 2, isOver = true;
    else if (at("\xE2\x86\x92"))
      length = 3, isOver = true;
    if (length == 0) {
      out += line[i++];
      continue;
    }
    (isOver ? over : back) += 1;
    out += isOver ? "  -->  " : "  <--  ";
    i += length;
  }
  return out;
}

// Reads the crossings of one answer, or the first line that is not one.
std::variant<std::vector<Crossing>, Unreadable> ReadCrossings(const std::string& text,
                                                              const Reader& reader,
                                                              const solver::Persons& persons) {
  std::vector<Crossing> crossings;
  std::size_t number = 0;
  bool sawNumbered = false;
  for (std::size_t start = 0; start < text.size() || number == 0;) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string written = line;
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    int over = 0, back = 0;
    line = Arrows(line, over, back);
    auto refuse = [&](const std::string& why) {
      return Unreadable{number, Shown(written) + " " + why};
    };
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) {
      if (end >= text.size()) break;
      continue;
    }
    std::string problem;
    if (over + back == 0) {
      // What a listing writes around its rows: "Solution N (C crossings)", the last row with
      // the banks alone.
      if (line.compare(first, 9, "Solution ") == 0) continue;
      const auto columns = Columns(line, false);
      // The last row of a listing: the far bank at the end, after numbered rows only.
      if (sawNumbered && (columns.size() == 1 || columns.size() == 2) &&
          !crossings.back().farAfterWritten) {
        const auto far = reader.Named(columns.back(), problem);
        const auto near =
            columns.size() == 2 ? reader.Named(columns[0], problem) : std::optional<Group>{0};
        if (far && near) {
          crossings.back().farAfterWritten = far;
          if (columns.size() == 2) crossings.back().nearAfterWritten = near;
          continue;
        }
      }
      return refuse("is not a crossing (" + reader.Hint() + ")");
    }
    if (over + back > 1) return refuse("holds more than one crossing");
    Crossing crossing;
    crossing.over = over == 1;
    crossing.line = number;
    const std::size_t arrow = line.find(crossing.over ? "  -->  " : "  <--  ");
    const std::string left = line.substr(0, arrow), right = line.substr(arrow + 7);
    // A numbered row: "1  AaBbCc  Aa -->", "2  BbCc   <-- A   Aa", or typed with single blanks
    // ("1 AaBbCc Aa -->") when every label is one character.
    std::vector<std::string> l = Columns(left, false), r = Columns(right, false);
    auto numberOnly = [&](const std::string& column) {
      std::string ignored;
      return AllDigits(column) && !reader.Named(column, ignored);
    };
    const std::size_t withNear = crossing.over ? 3 : 2;
    auto isNumbered = [&](const std::vector<std::string>& columns) {
      return columns.size() == withNear ||
             (columns.size() == withNear - 1 && numberOnly(columns[0]));
    };
    bool numbered = isNumbered(l);
    if (!numbered && persons.AllSingleCharacter() && l.size() == 1) {
      const auto single = Columns(left, true);
      if (!single.empty() && AllDigits(single[0]) && isNumbered(single)) {
        numbered = true;
        l = single;
        r = Columns(right, true);
      }
    }
    sawNumbered = sawNumbered || numbered;
    problem.clear();
    std::string load;
    const std::size_t nearAt = numbered ? 1 : 0;
    if (crossing.over) {
      if (l.size() != nearAt + 1 && l.size() != nearAt + 2)
        return refuse("is not a crossing (" + reader.Hint() + ")");
      load = l.back();
      if (l.size() == nearAt + 2) {
        const auto near = reader.Named(l[nearAt], problem);
        if (!near) return Unreadable{number, problem};
        crossing.nearWritten = near;
      }
      if (r.size() > 1) return refuse("is not a crossing (" + reader.Hint() + ")");
      if (r.size() == 1) {
        const auto far = reader.Named(r[0], problem);
        if (!far) return refuse("is not a crossing (" + reader.Hint() + ")");
        crossing.farWritten = far;
      } else if (numbered) {
        crossing.farWritten = 0;
      }
    } else {
      if (l.size() > nearAt + 1 || r.empty() || r.size() > 2)
        return refuse("is not a crossing (" + reader.Hint() + ")");
      load = r[0];
      if (l.size() == nearAt + 1) {
        const auto near = reader.Named(l[nearAt], problem);
        if (!near) return Unreadable{number, problem};
        crossing.nearWritten = near;
      } else if (numbered) {
        crossing.nearWritten = 0;
      }
      if (r.size() == 2) {
        const auto far = reader.Named(r[1], problem);
        if (!far) return refuse("is not a crossing (" + reader.Hint() + ")");
        crossing.farWritten = far;
      }
    }
    const auto group = reader.Named(load, problem);
    if (!group) return Unreadable{number, problem};
    crossing.load = *group;
    crossings.push_back(crossing);
    if (end >= text.size()) break;
  }
  if (crossings.empty()) return Unreadable{0, "the proposed solution holds no crossing"};
  return crossings;
}

// The verdict on one answer.
struct Verdict {
  bool valid = false;
  int crossings = 0;
  std::string broken;  // the first broken rule's line ("crossing 3: ..."), when not valid
  int brokenAt = 0;    // its crossing, 0 after the last
  std::vector<std::string> remarks;
  std::optional<bool> shortest, fastest;
  int minimum = 0;
  std::uint32_t minutes = 0;
  int minimumTime = 0;
  std::uint64_t windowNumber = 0, windowCount = 0;
};

std::string Crossings(int n) { return std::to_string(n) + (n == 1 ? " crossing" : " crossings"); }

// The program's own puzzle: the window's solutions in its order, listed once a run.
const std::vector<std::vector<std::uint32_t>>& WindowSolutions(const solver::StateSpace& puzzle,
                                                               int maxCrossings) {
  static std::optional<std::vector<std::vector<std::uint32_t>>> listed;
  if (!listed) {
    listed.emplace();
    solver::Lister lister(puzzle, maxCrossings);
    while (lister.Next() == solver::Lister::Status::Found)
      listed->emplace_back(lister.Path().begin(), lister.Path().end());
  }
  return *listed;
}

Verdict Judge(const Request& request, const solver::StateSpace& puzzle,
              const std::vector<Crossing>& crossings) {
  const solver::Legality& rules = puzzle.Rules();
  const solver::Persons& persons = puzzle.Described().persons;
  Verdict v;
  v.crossings = static_cast<int>(crossings.size());
  const bool byState = request.noRepeat == solver::NoRepeat::State;
  const solver::Definition& d = puzzle.Described();
  // The far bank and the boat's side at each step; and, for the rule on repeats, where the
  // crossing after it stands in the rules' pattern and what they keep of the load before (an
  // arrangement comes back, as the search's states have it, only when those agree too).
  std::vector<std::pair<Group, bool>> after{{d.start, d.boat.startsFar}};
  struct Phase {
    std::size_t place;
    std::vector<long long> previousKey;
  };
  std::vector<Phase> phases{{0, {}}};
  const auto period = static_cast<std::size_t>(rules.Period());
  std::vector<std::uint32_t> loads;
  auto fail = [&](int at, const std::string& why) {
    v.brokenAt = at;
    v.broken = (at > 0 ? "crossing " + std::to_string(at) + ": "
                       : "after crossing " + std::to_string(crossings.size()) + ": ") +
               why;
    return v;
  };
  for (std::size_t k = 0; k < crossings.size(); ++k) {
    const Crossing& c = crossings[k];
    const auto [far, boatFar] = after.back();
    const int at = static_cast<int>(k + 1);
    solver::Step step;
    step.number = at;
    step.load = c.load;
    step.over = c.over;
    step.boatFar = boatFar;
    step.farBefore = far;
    step.previousLoad = k == 0 ? 0 : crossings[k - 1].load;
    if (const std::string past = rules.PastGoal(step); !past.empty()) return fail(at, past);
    // The banks the row wrote, against the real ones.
    const Group near = persons.Everyone() - far;
    if (c.nearWritten && *c.nearWritten != near)
      return fail(at, "the near bank before it holds " + persons.Text(near) + ", not " +
                          persons.Text(*c.nearWritten) + " as written");
    if (c.farWritten && *c.farWritten != far)
      return fail(at, "the far bank before it holds " +
                          (far == 0 ? std::string("nobody") : persons.Text(far)) + ", not " +
                          persons.Text(*c.farWritten) + " as written");
    if (const std::string broken = rules.Broken(step); !broken.empty()) return fail(at, broken);
    const Group farAfter = step.FarAfter();
    Phase phase{(k + 1) % period, rules.PreviousKeys(c.load)};
    // A repeat the rule forbids may come after an earlier return to the same banks that it
    // allows (the boat on the other side, another phase): every step is looked at for it, and
    // only then the first return remarked on.
    auto when = [](std::size_t j) {
      return j == 0 ? std::string("the start") : "after crossing " + std::to_string(j);
    };
    for (std::size_t j = 0; j < after.size() && request.noRepeatGiven; ++j) {
      if (after[j].first != farAfter) continue;
      const bool samePhase =
          phases[j].place == phase.place && phases[j].previousKey == phase.previousKey;
      const bool sameSide = after[j].second == c.over;
      if (samePhase && (sameSide || !byState))
        return fail(at, "the banks would be as " +
                            (j == 0 ? std::string("at the start") : when(j)) + " (" +
                            puzzle.Text(persons.Everyone() - farAfter) + " | " +
                            puzzle.Text(farAfter) + ")" +
                            (byState ? ", the boat on the same side, and that may not come back"
                                     : ", and the banks may not come back"));
    }
    for (std::size_t j = 0; j < after.size(); ++j) {
      if (after[j].first != farAfter) continue;
      v.remarks.push_back("it comes back to the banks " +
                          (j == 0 ? std::string("of the start") : when(j)) + " at crossing " +
                          std::to_string(at));
      break;
    }
    after.emplace_back(farAfter, c.over);
    phases.push_back(std::move(phase));
    for (std::uint32_t i = 0; i < puzzle.Loads().size(); ++i) {
      if (puzzle.Loads()[i] == c.load) loads.push_back(i);
    }
  }
  if (const Crossing& last = crossings.back(); last.farAfterWritten) {
    const Group far = after.back().first, near = persons.Everyone() - far;
    // Both banks written, or one: the far bank, or the near one when nobody is across.
    const bool matches = last.nearAfterWritten
                             ? *last.nearAfterWritten == near && *last.farAfterWritten == far
                             : *last.farAfterWritten == (far != 0 ? far : near);
    if (!matches)
      return fail(0, "the banks at the end are " +
                         (near == 0 ? std::string("nobody") : persons.Text(near)) + " | " +
                         (far == 0 ? std::string("nobody") : persons.Text(far)) +
                         ", not as written");
  }
  solver::Finish finish;
  finish.crossings = v.crossings;
  finish.far = after.back().first;
  finish.boatFar = after.back().second;
  for (const std::uint32_t load : loads) finish.minutes += puzzle.LoadTime(load);
  if (const std::string broken = rules.Broken(finish); !broken.empty()) return fail(0, broken);

  v.valid = true;
  v.minimum = *puzzle.MinimumCrossings();
  v.shortest = v.crossings == v.minimum;
  if (puzzle.Timed()) {
    v.minutes = finish.minutes;
    v.minimumTime = *puzzle.MinimumTime();
    v.fastest = finish.minutes == static_cast<std::uint32_t>(v.minimumTime);
  }
  // The program's own puzzle: where the window lists it (the lister yields the window's order).
  if (request.IsProgramPuzzle() ||
      (puzzle.FamilyPuzzle() == solver::Description{} && request.maxCrossings == 20 && !byState)) {
    const auto& listed = WindowSolutions(puzzle, request.maxCrossings);
    v.windowCount = listed.size();
    for (std::size_t n = 0; n < listed.size() && v.windowNumber == 0; ++n) {
      if (listed[n] == loads) v.windowNumber = n + 1;
    }
  }
  return v;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", c);
      out += code;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void PrintText(const Verdict& v) {
  if (!v.valid) {
    std::printf("%s\n", v.broken.c_str());
    return;
  }
  std::printf("valid: %s\n", Crossings(v.crossings).c_str());
  std::printf("shortest: %s (the minimum is %s)\n", *v.shortest ? "yes" : "no",
              Crossings(v.minimum).c_str());
  if (v.fastest)
    std::printf("fastest: %s (%u minutes; the minimum is %d)\n", *v.fastest ? "yes" : "no",
                v.minutes, v.minimumTime);
  for (const std::string& remark : v.remarks) std::printf("%s\n", remark.c_str());
  if (v.windowNumber != 0)
    std::printf("window's order: solution %llu of %llu\n",
                static_cast<unsigned long long>(v.windowNumber),
                static_cast<unsigned long long>(v.windowCount));
}

void PrintJson(const std::string& file, const Verdict* v, const Unreadable* u) {
  std::string out = "{\"file\":" + JsonString(file);
  if (u != nullptr) {
    out += ",\"readable\":false,\"valid\":false,\"line\":" + std::to_string(u->line) +
           ",\"error\":" + JsonString(u->what) + "}";
    std::printf("%s\n", out.c_str());
    return;
  }
  out += ",\"readable\":true,\"valid\":" + std::string(v->valid ? "true" : "false") +
         ",\"crossings\":" + std::to_string(v->crossings);
  if (v->valid) {
    out += ",\"shortest\":" + std::string(*v->shortest ? "true" : "false") +
           ",\"minimum\":" + std::to_string(v->minimum);
    if (v->fastest)
      out += ",\"fastest\":" + std::string(*v->fastest ? "true" : "false") +
             ",\"minutes\":" + std::to_string(v->minutes);
    out += ",\"broken\":null";
  } else {
    out += ",\"broken\":{\"crossing\":" +
           (v->brokenAt > 0 ? std::to_string(v->brokenAt) : std::string("null")) +
           ",\"sentence\":" + JsonString(v->broken.substr(v->broken.find(": ") + 2)) + "}";
  }
  out += ",\"remarks\":[";
  for (std::size_t i = 0; i < v->remarks.size(); ++i)
    out += (i > 0 ? "," : "") + JsonString(v->remarks[i]);
  out += "]";
  if (v->windowNumber != 0) out += ",\"window_solution\":" + std::to_string(v->windowNumber);
  std::printf("%s}\n", out.c_str());
}

// The text of a file ("-": standard input), or why not.
std::optional<std::string> ReadAll(std::string_view file, std::string& problem) {
  std::ifstream stream;
  if (file != "-") {
    stream.open(std::string(file), std::ios::binary);
    if (!stream) {
      problem = std::string("cannot read it: ") + std::strerror(errno);
      return std::nullopt;
    }
  }
  std::istream& in = file == "-" ? std::cin : stream;
  std::string text;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) {
    problem = std::string("cannot read it: ") + std::strerror(errno);
    return std::nullopt;
  }
  return text;
}

// The crossings of one answer file, or the end of the program (status 2) with the problem named
// as FILE[:LINE].
std::vector<Crossing> ReadOrExit(std::string_view file, const Reader& reader,
                                 const solver::Persons& persons) {
  std::string problem;
  std::optional<std::string> text = ReadAll(file, problem);
  if (text) text = Decoded(std::move(*text), problem);
  if (!text) DataError(file, 0, 0, problem);
  auto read = ReadCrossings(*text, reader, persons);
  if (const auto* u = std::get_if<Unreadable>(&read)) DataError(file, u->line, 0, u->what);
  return std::get<std::vector<Crossing>>(std::move(read));
}

}  // namespace

std::vector<AnswerCrossing> ReadAnswer(const Request& request, const solver::StateSpace& puzzle) {
  std::vector<AnswerCrossing> answer;
  const Reader reader(puzzle);
  for (const Crossing& c : ReadOrExit(request.checkFiles.at(0), reader, puzzle.Described().persons))
    answer.push_back({c.load, c.over});
  return answer;
}

int RunCheck(const Request& request, const solver::StateSpace& puzzle) {
  const Reader reader(puzzle);
  const bool several = request.checkFiles.size() > 1;
  bool anyBroken = false, anyUnreadable = false;
  for (std::size_t f = 0; f < request.checkFiles.size(); ++f) {
    const std::string_view file = request.checkFiles[f];
    const std::string name = file == "-" ? "<stdin>" : std::string(file);
    std::string problem;
    std::optional<std::string> text = ReadAll(file, problem);
    if (text) text = Decoded(std::move(*text), problem);
    std::variant<std::vector<Crossing>, Unreadable> read = Unreadable{0, problem};
    if (text) read = ReadCrossings(*text, reader, puzzle.Described().persons);
    if (several && !request.json) std::printf("%s%s:\n", f > 0 ? "\n" : "", name.c_str());
    if (const auto* u = std::get_if<Unreadable>(&read)) {
      anyUnreadable = true;
      const std::string where = name + (u->line > 0 ? ":" + std::to_string(u->line) : "");
      std::fflush(stdout);
      std::fprintf(stderr, "crossings: %s: %s\n", where.c_str(), u->what.c_str());
      if (request.json)
        PrintJson(name, nullptr, u);
      else if (several)
        std::printf("not checked: %s\n", u->what.c_str());
      continue;
    }
    const Verdict v = Judge(request, puzzle, std::get<std::vector<Crossing>>(read));
    anyBroken = anyBroken || !v.valid;
    if (request.json)
      PrintJson(name, &v, nullptr);
    else
      PrintText(v);
  }
  std::fflush(stdout);
  if (std::ferror(stdout)) {
    std::fprintf(stderr, "crossings: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return anyUnreadable ? 2 : anyBroken ? 1 : 0;
}
