// crossings' command line: the option table, getopt_long-style reading, the checks of sizes and
// ranges, and the one-line messages for bad usage.
#include "tools/command_line.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int exitUsage = 2;

// The code point of the well-formed UTF-8 sequence at the start of text, and its length in
// bytes; length 0 when the text starts with a byte that begins no such sequence.
struct Utf8Char {
  char32_t code = 0;
  std::size_t length = 0;
};

Utf8Char DecodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  if (length == 0 || text.size() < length)  // not a lead byte, or cut short
    return {};
  char32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return {};
    code = code << 6 | (next & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

}  // namespace

// Escaped, because an argument must not recolour the terminal or overwrite the message with a
// carriage return; cut, because a message is one line.
std::string Shown(std::string_view arg) {
  constexpr std::size_t shownLength = 40;
  std::string shown = "'";
  for (std::size_t characters = 0; !arg.empty(); ++characters) {
    if (characters == shownLength) {
      shown += "...";
      break;
    }
    const Utf8Char c = DecodeUtf8(arg);
    char escape[12] = {};
    if (c.length == 0)  // a stray byte: shown by its value
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(arg[0]));
    else if (c.code == '\\')
      std::snprintf(escape, sizeof escape, "\\\\");
    else if (c.code == '\n')
      std::snprintf(escape, sizeof escape, "\\n");
    else if (c.code == '\r')
      std::snprintf(escape, sizeof escape, "\\r");
    else if (c.code == '\t')
      std::snprintf(escape, sizeof escape, "\\t");
    else if (c.code < 0x20 || c.code == 0x7F)
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c.code));
    else if (c.code >= 0x80 && c.code <= 0x9F)  // C1 controls: terminals act on them too
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c.code));
    const std::size_t length = c.length == 0 ? 1 : c.length;
    shown += escape[0] != 0 ? std::string_view(escape) : arg.substr(0, length);
    arg.remove_prefix(length);
  }
  return shown + "'";
}

void UsageError(const std::string& message) {
  std::fprintf(stderr, "crossings: %s\nTry 'crossings --help' for more information.\n",
               message.c_str());
  std::exit(exitUsage);
}

namespace {

// The help, with the supported sizes filled in from the library where the text names them.
constexpr std::string_view usageText =
    "Usage: crossings [PUZZLE] [N | --count | --stats | --shortest | --table | --dot | --check "
    "FILE\n"
    "                 | --statement]\n"
    "                 [--no-repeat RULE] [--format json [--large-as-string]]\n"
    "List the solutions of the river-crossing puzzles of jealous couples, of missionaries and\n"
    "cannibals, or any one described in a file, in a fixed order, count them, find the shortest\n"
    "(or fastest) ones, tabulate minimum crossings, draw the state graph and check a proposed\n"
    "solution. Without a puzzle option: the program's own puzzle, three jealous husbands and\n"
    "their wives with a boat of two.\n"
    "\n"
    "Puzzle:\n"
    "      --couples N        N jealous couples: husbands A, B, C ..., their wives a, b, c ...\n"
    "                         ({couples}); no wife may be with another man unless her husband is\n"
    "                         there, on either bank or in the boat\n"
    "      --missionaries N   N missionaries (M) and N cannibals (C) ({missionaries}); where any\n"
    "                         missionaries are, the cannibals may not outnumber them\n"
    "      --puzzle FILE      the puzzle described in FILE (- for standard input): persons,\n"
    "                         boat, rules, crossing times; see crossings-puzzle(5)\n"
    "      --boat K           the boat holds 1 to K persons (default 2; K from {boats})\n"
    "      --max-crossings L  list the solutions of at most L crossings (default 20; "
    "{maxCrossings})\n"
    "      --no-repeat RULE   what a solution may not visit twice: 'arrangement' (the default, "
    "the\n"
    "                         window's rule: no arrangement of the banks twice, whatever side the\n"
    "                         boat is on) or 'state' (the usual rule: an arrangement may come "
    "back\n"
    "                         with the boat on the other side)\n"
    "\n"
    "What to do (one of these; without any, list every solution):\n"
    "  N                      list solution number N alone (from 1 to the number --count prints)\n"
    "      --count            print the number of solutions\n"
    "      --stats            print the number of solutions by number of crossings and by first\n"
    "                         crossing\n"
    "      --shortest         print the minimum number of crossings, how many shortest crossing\n"
    "                         sequences there are, how many of them never repeat (by the rule),\n"
    "                         and the first of them\n"
    "      --table            print the minimum crossings for a grid of puzzles: --couples or\n"
    "                         --missionaries and --boat take ranges such as 1-8; - for none\n"
    "      --dot              print the state graph in Graphviz DOT, the first shortest solution\n"
    "                         in bold (render it with: dot -Tsvg)\n"
    "      --statement        print the puzzle alone, without its answer: name, source, story,\n"
    "                         persons and labels, boat, rules in words, goal\n"
    "      --check FILE       check a proposed solution (- for standard input): one crossing a\n"
    "                         line as listings write them ('Aa -->', '<-- A'; numbered rows too);\n"
    "                         says whether it is valid and shortest, and for the program's puzzle\n"
    "                         its number in the window's order; or names the first crossing that\n"
    "                         breaks a rule\n"
    "      --format FORMAT    text (the default) or json: JSON Lines for listings and tables,\n"
    "                         one object for the other modes; counts are exact integers, which\n"
    "                         may exceed 2^53 (where JavaScript and jq round them)\n"
    "      --large-as-string    with --format json: write each count above 2^53 as a string of\n"
    "                         digits\n"
    "  -h, --help             print this help and exit\n"
    "      --version          print the version and exit\n"
    "\n"
    "Listings show the solutions that never repeat (by the rule above), found depth first with\n"
    "the largest loads tried first. Each row shows the crossing number, the persons on the near\n"
    "bank, the boat load with its direction (--> over, <-- back) and the persons on the far\n"
    "bank; the last row shows both banks at the end. Counts are exact, however large. A long\n"
    "run shows its progress on standard error when that is a terminal.\n"
    "\n"
    "Options may be abbreviated as long as the abbreviation is unambiguous; '--' ends the\n"
    "options. Exit status: 0 on success (also when a puzzle has no solution, and for a valid\n"
    "solution with --check), 1 when the output cannot be written or --check finds a broken rule,\n"
    "2 on bad usage or unreadable input, 130 when interrupted. When the reader of the output\n"
    "goes away (crossings | head), crossings ends quietly, killed by SIGPIPE as other tools\n"
    "are (status 141 in the shell).\n";

std::string FromTo(solver::Range range) {
  return std::to_string(range.low) + " to " + std::to_string(range.high);
}

}  // namespace

std::string Usage() {
  using solver::Family;
  const solver::Limits couples = solver::SupportedLimits(Family::Couples, solver::Mode::List);
  const solver::Limits missionaries =
      solver::SupportedLimits(Family::Missionaries, solver::Mode::List);
  const std::pair<std::string_view, std::string> fields[] = {
      {"{couples}", FromTo(couples.n)},
      {"{missionaries}", FromTo(missionaries.n)},
      {"{boats}", FromTo(couples.boat) + " with couples,\n                         " +
                      FromTo(missionaries.boat) + " with missionaries"},
      {"{maxCrossings}", FromTo(solver::maxCrossingsRange)},
  };
  std::string text(usageText);
  for (const auto& [field, value] : fields) text.replace(text.find(field), field.size(), value);
  return text;
}

namespace {

// The command line, read the way getopt_long reads it: long options may be abbreviated to any
// unambiguous prefix, take their value as "--boat 3" or "--boat=3", "--" ends the options, and
// options and operands may come in any order.
enum class Option {
  help,
  version,
  count,
  stats,
  shortest,
  table,
  dot,
  couples,
  missionaries,
  puzzle,
  boat,
  maxCrossings,
  format,
  noRepeat,
  bigAsString,
  check,
  statement
};

struct OptionName {
  std::string_view name;
  Option option;
  bool takesValue;
};

constexpr OptionName longOptions[] = {
    {"help", Option::help, false},
    {"version", Option::version, false},
    {"count", Option::count, false},
    {"stats", Option::stats, false},
    {"shortest", Option::shortest, false},
    {"table", Option::table, false},
    {"dot", Option::dot, false},
    {"couples", Option::couples, true},
    {"missionaries", Option::missionaries, true},
    {"puzzle", Option::puzzle, true},
    {"boat", Option::boat, true},
    {"max-crossings", Option::maxCrossings, true},
    {"format", Option::format, true},
    {"no-repeat", Option::noRepeat, true},
    {"large-as-string", Option::bigAsString, false},
    {"check", Option::check, true},
    {"statement", Option::statement, false},
};

// One argument of the command line: an option with its value, or an operand (no option).
struct Argument {
  const OptionName* option = nullptr;
  std::string_view text;   // as written (an option without its "=value")
  std::string_view value;  // an option's value
};

// The long option named by word (the text after "--"): an exact name, or else the one name
// that starts with it.
const OptionName& FindLongOption(std::string_view word, std::string_view asWritten) {
  std::vector<const OptionName*> matches;
  for (const OptionName& o : longOptions) {
    if (o.name == word) return o;
    if (!word.empty() && o.name.starts_with(word)) matches.push_back(&o);
  }
  if (matches.empty()) UsageError("unknown option " + Shown(asWritten));
  if (matches.size() > 1) {
    std::string names;
    for (const OptionName* o : matches)
      names += std::string(names.empty() ? "" : ", ") + "--" + std::string(o->name);
    UsageError("option " + Shown(asWritten) + " is ambiguous (it could be " + names + ")");
  }
  return *matches.front();
}

std::vector<Argument> ReadArguments(int argc, char** argv) {
  std::vector<Argument> arguments;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      arguments.push_back({nullptr, arg, {}});
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg.starts_with("--")) {
      const std::size_t equals = arg.find('=');
      const std::string_view written = arg.substr(0, equals);
      const OptionName& option = FindLongOption(written.substr(2), written);
      std::string_view value;
      if (equals != std::string_view::npos) {
        if (!option.takesValue) UsageError("option " + Shown(written) + " takes no value");
        value = arg.substr(equals + 1);
      } else if (option.takesValue) {
        if (i + 1 == argc) UsageError("option " + Shown(written) + " needs a value");
        value = argv[++i];
      }
      arguments.push_back({&option, written, value});
    } else if (arg == "-h") {
      arguments.push_back({&longOptions[0], arg, {}});
    } else {
      UsageError("unknown option " + Shown(arg));
    }
  }
  return arguments;
}

// Decimal digits only, no sign or blank, leading zeros allowed. Nothing when the text is not
// such a number; a number too large for an int reads as INT_MAX, out of every range.
std::optional<int> ParseCount(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
  if (text.size() > 9) return INT_MAX;
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

// What a size option sets, as its range message names it.
std::string RangeMessage(Option option, solver::Family family, solver::Range allowed,
                         std::string_view asWritten) {
  const std::string fromTo = std::to_string(allowed.low) + " to " + std::to_string(allowed.high);
  const std::string not_ = " (not " + Shown(asWritten) + ")";
  if (option == Option::boat) return "the boat must hold from " + fromTo + " persons" + not_;
  return std::string(family == solver::Family::Couples
                         ? "the number of couples"
                         : "the number of missionaries (and of cannibals)") +
         " must be from " + fromTo + not_;
}

// A size option's value: a number, or with --table a range "low-high", each end within allowed.
// Messages quote the value, or the end of a range that is out, as written.
solver::Range ParseRange(const Argument& a, bool rangeAllowed, solver::Range allowed,
                         solver::Family family) {
  const std::size_t dash = a.value.find('-');
  const auto number = [&](std::string_view text) {
    const std::optional<int> value = ParseCount(text);
    if (!value) {
      UsageError(std::string(a.text) + " takes a whole number from " + std::to_string(allowed.low) +
                 " to " + std::to_string(allowed.high) +
                 (rangeAllowed ? " or a range such as 1-8" : "") + ", not " + Shown(a.value));
    }
    return *value;
  };
  const auto within = [&](int value, std::string_view text) {
    if (!allowed.Contains(value)) UsageError(RangeMessage(a.option->option, family, allowed, text));
  };
  if (dash == std::string_view::npos) {
    const int value = number(a.value);
    within(value, a.value);
    return {value, value};
  }
  const std::string_view lowText = a.value.substr(0, dash), highText = a.value.substr(dash + 1);
  const solver::Range range{number(lowText), number(highText)};
  if (!rangeAllowed)
    UsageError("a range such as " + Shown(a.value) + " for " + std::string(a.text) +
               " needs --table");
  within(range.low, lowText);
  within(range.high, highText);
  if (range.low > range.high)
    UsageError("the range " + Shown(a.value) + " of " + std::string(a.text) +
               " is backwards (write the smaller number first)");
  return range;
}

Task TaskOf(Option option) {
  switch (option) {
    case Option::help: return Task::help;
    case Option::version: return Task::version;
    case Option::count: return Task::count;
    case Option::stats: return Task::stats;
    case Option::shortest: return Task::shortest;
    case Option::table: return Task::table;
    case Option::dot: return Task::dot;
    case Option::check: return Task::check;
    case Option::statement: return Task::statement;
    default: return Task::list;
  }
}

solver::Mode ModeOf(Task task) {
  switch (task) {
    case Task::shortest: return solver::Mode::Shortest;
    case Task::table: return solver::Mode::Table;
    case Task::dot: return solver::Mode::Graph;
    default: return solver::Mode::List;
  }
}

}  // namespace

Request ReadRequest(int argc, char** argv) {
  const std::vector<Argument> arguments = ReadArguments(argc, argv);
  Request request;

  // --help and --version stand alone.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Task task = arguments[i].option ? TaskOf(arguments[i].option->option) : Task::listOne;
    if (task == Task::help || task == Task::version) {
      if (arguments.size() > 1)
        UsageError("unexpected argument " + Shown(arguments[i == 0 ? 1 : 0].text) + " (" +
                   std::string(arguments[i].text) + " stands alone)");
      request.task = task;
      return request;
    }
  }

  // At most one task: a solution number or a task option.
  const Argument* taskGiven = nullptr;
  const Argument* familyGiven = nullptr;
  const Argument* puzzleGiven = nullptr;
  const Argument* boatGiven = nullptr;
  const Argument* maxGiven = nullptr;
  const Argument* formatGiven = nullptr;
  const Argument* noRepeatGiven = nullptr;
  const Argument* bigGiven = nullptr;
  for (const Argument& a : arguments) {
    if (!a.option || TaskOf(a.option->option) != Task::list) {
      if (taskGiven) {
        if (!a.option && !taskGiven->option)
          UsageError("unexpected argument " + Shown(a.text) +
                     " (give at most one solution number)");
        UsageError(Shown(a.text) + " cannot be combined with " + Shown(taskGiven->text) +
                   " (give one of N, --count, --stats, --shortest, --table, --dot, --check, "
                   "--statement)");
      }
      taskGiven = &a;
      request.task = a.option ? TaskOf(a.option->option) : Task::listOne;
      if (request.task == Task::check) request.checkFile = a.value;
      continue;
    }
    switch (a.option->option) {
      case Option::couples:
      case Option::missionaries:
        if (familyGiven && familyGiven->option != a.option)
          UsageError("give one puzzle: " + std::string(familyGiven->text) + " or " +
                     std::string(a.text) + ", not both");
        familyGiven = &a;
        break;
      case Option::puzzle: puzzleGiven = &a; break;
      case Option::boat: boatGiven = &a; break;
      case Option::maxCrossings: maxGiven = &a; break;
      case Option::format: formatGiven = &a; break;
      case Option::noRepeat: noRepeatGiven = &a; break;
      case Option::bigAsString: bigGiven = &a; break;
      default: break;
    }
  }

  if (taskGiven && !taskGiven->option) {
    request.solution = taskGiven->text;
    if (request.solution.find_first_not_of("0123456789") != std::string_view::npos ||
        request.solution.empty())
      UsageError(Shown(request.solution) + " is not a solution number (a whole number from 1)");
  }
  const bool table = request.task == Task::table;
  const solver::Mode mode = ModeOf(request.task);
  if (formatGiven) {
    if (formatGiven->value == "json")
      request.json = true;
    else if (formatGiven->value != "text")
      UsageError("unknown format " + Shown(formatGiven->value) + " (text or json)");
    if (request.json && request.task == Task::dot)
      UsageError("--dot writes Graphviz DOT; it takes no --format json");
    if (request.json && request.task == Task::check)
      UsageError("--check answers in text; it takes no --format json");
    if (request.json && request.task == Task::statement)
      UsageError("--statement writes text; it takes no --format json");
  }
  if (bigGiven) {
    if (!request.json) UsageError("--large-as-string applies to --format json only");
    request.bigAsString = true;
  }
  if (noRepeatGiven) {
    if (noRepeatGiven->value == "state")
      request.noRepeat = solver::NoRepeat::State;
    else if (noRepeatGiven->value != "arrangement")
      UsageError("unknown rule " + Shown(noRepeatGiven->value) +
                 " for --no-repeat (arrangement or state)");
    if (request.task == Task::table || request.task == Task::dot || request.task == Task::statement)
      UsageError("--no-repeat applies to listings, --count, --stats, --shortest and --check only");
  }
  if (puzzleGiven) {
    if (familyGiven)
      UsageError("give one puzzle: " + std::string(familyGiven->text) + " or " +
                 std::string(puzzleGiven->text) + ", not both");
    if (boatGiven) UsageError("--boat does not apply to --puzzle (the description gives the boat)");
    if (table) UsageError("--table takes a family: --couples or --missionaries, not --puzzle");
    if (puzzleGiven->value.empty()) UsageError("--puzzle needs a file name (- for standard input)");
    if (puzzleGiven->value == "-" && request.task == Task::check && request.checkFile == "-")
      UsageError("--puzzle - and --check - cannot both read standard input");
    request.puzzleGiven = true;
    request.puzzleFile = puzzleGiven->value;
  } else if (familyGiven) {
    request.familyGiven = true;
    request.family = familyGiven->option->option == Option::couples ? solver::Family::Couples
                                                                    : solver::Family::Missionaries;
    request.n = ParseRange(*familyGiven, table, solver::SupportedLimits(request.family, mode).n,
                           request.family);
  } else if (table) {
    UsageError("--table needs a puzzle: --couples N or --missionaries N (or a range, such as 1-8)");
  }
  if (boatGiven)
    request.boat = ParseRange(*boatGiven, table, solver::SupportedLimits(request.family, mode).boat,
                              request.family);
  if (maxGiven) {
    if (request.task != Task::list && request.task != Task::listOne &&
        request.task != Task::count && request.task != Task::stats)
      UsageError("--max-crossings applies to listings, --count and --stats only");
    const solver::Range allowed = solver::maxCrossingsRange;
    const std::optional<int> value = ParseCount(maxGiven->value);
    if (!value || !allowed.Contains(*value)) {
      UsageError("--max-crossings must be from " + std::to_string(allowed.low) + " to " +
                 std::to_string(allowed.high) + " (not " + Shown(maxGiven->value) + ")");
    }
    request.maxCrossings = *value;
  }

  // Every corner of the grid (a single puzzle is a grid of one) must be supported.
  if (request.puzzleGiven) return request;
  for (const int n : {request.n.low, request.n.high}) {
    for (const int boat : {request.boat.low, request.boat.high}) {
      const std::string problem = solver::Problem({request.family, n, boat}, mode);
      if (!problem.empty()) UsageError(problem);
    }
  }
  return request;
}
