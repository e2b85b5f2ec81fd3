// crossings' command line: read by getopt_long from the options table, the checks of sizes and
// ranges, and the one-line messages for bad usage and for bad data files.
#include "tools/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/options.h"
#include "tools/process.h"

namespace {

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

void DataError(std::string_view file, std::size_t line, std::size_t column,
               const std::string& what) {
  std::string where = file == "-" ? "<stdin>" : std::string(file);
  if (line != 0) where += ":" + std::to_string(line);
  if (line != 0 && column != 0) where += ":" + std::to_string(column);
  std::fprintf(stderr, "crossings: %s: %s\n", where.c_str(), what.c_str());
  std::exit(exitUsage);
}

namespace {

// One argument of the command line: an option with its value, or an operand (row null).
struct Argument {
  const OptionRow* row = nullptr;
  std::string_view text;   // as written (an option without its "=value")
  std::string_view value;  // an option's value
};

// Why getopt_long refused the argument arg (it only says '?' or ':', told not to print):
// the same reasons, in the one-line form of the other messages.
[[noreturn]] void Refused(int code, std::string_view arg, int letter) {
  if (!arg.starts_with("--"))
    UsageError("unknown option " + Shown(std::string("-") + static_cast<char>(letter)));
  const std::string_view written = arg.substr(0, arg.find('='));
  if (code == ':') UsageError("option " + Shown(written) + " needs a value");
  const std::string_view name = written.substr(2);
  std::string matches;
  int count = 0;
  for (const OptionRow& o : Options()) {
    if (o.name.empty() || name.empty() || !o.name.starts_with(name)) continue;
    // An option getopt_long found (named in full or by a prefix of its own) and still refused
    // was given a value it does not take.
    if (o.name == name) UsageError("option " + Shown(written) + " takes no value");
    matches += std::string(matches.empty() ? "" : ", ") + "--" + std::string(o.name);
    ++count;
  }
  if (count == 1) UsageError("option " + Shown(written) + " takes no value");
  if (count > 1)
    UsageError("option " + Shown(written) + " is ambiguous (it could be " + matches + ")");
  UsageError("unknown option " + Shown(written));
}

// The command line as getopt_long reads it from the options table: long options may be
// abbreviated to any unambiguous prefix, take their value as "--boat 3" or "--boat=3", "--"
// ends the options; operands are kept in their place among the options ('-' first in the short
// options), whatever POSIXLY_CORRECT says, so that messages name what came first.
std::vector<Argument> ReadArguments(int argc, char** argv) {
  const std::span<const OptionRow> rows = Options();
  std::vector<option> longOptions;
  std::string shortOptions = "-:";
  const OptionRow* byLetter[128] = {};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const OptionRow& o = rows[i];
    if (o.name.empty()) continue;
    // The names are string literals: data() ends in a NUL.
    longOptions.push_back({o.name.data(), o.value.empty() ? no_argument : required_argument,
                           nullptr, firstCode + static_cast<int>(i)});
    if (o.letter != 0) {
      shortOptions += o.letter;
      byLetter[static_cast<unsigned char>(o.letter)] = &o;
    }
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});

  std::vector<Argument> arguments;
  opterr = 0;
  for (;;) {
    const int at = optind;
    const int code = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr);
    if (code == -1) break;
    const std::string_view arg = argv[at];
    if (code == '?' || code == ':') Refused(code, arg, optopt);
    if (code == 1) {  // an operand
      arguments.push_back({nullptr, optarg, {}});
      continue;
    }
    const OptionRow* row = code >= firstCode ? &rows[static_cast<std::size_t>(code - firstCode)]
                                             : byLetter[static_cast<unsigned char>(code)];
    const std::string_view written =
        code >= firstCode ? arg.substr(0, arg.find('=')) : std::string_view(arg).substr(0, 2);
    arguments.push_back({row, written, optarg != nullptr ? optarg : std::string_view()});
  }
  for (int i = optind; i < argc; ++i) arguments.push_back({nullptr, argv[i], {}});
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

// A size option's value: a number, or with --table a range "low-high", each end within allowed.
// Messages quote the value, or the end of a range that is out, as written.
solver::Range ParseRange(const Argument& a, bool rangeAllowed, solver::Family family,
                         solver::Size size) {
  const solver::Limits limits = solver::SupportedLimits(family);
  const solver::Range allowed = size == solver::Size::N ? limits.n : limits.boat;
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
    if (!allowed.Contains(value)) UsageError(solver::OutOfRange(family, size, Shown(text)));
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

}  // namespace

Request ReadRequest(int argc, char** argv) {
  const std::vector<Argument> arguments = ReadArguments(argc, argv);
  Request request;

  // --help and --version stand alone.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Task task = arguments[i].row ? TaskOf(arguments[i].row->option) : Task::listOne;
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
  const Argument* dotGiven = nullptr;
  const Argument* noSolutionGiven = nullptr;
  for (const Argument& a : arguments) {
    if (a.row && a.row->option == Option::dot) {  // a task of its own, or what N or --check do
      dotGiven = &a;
      continue;
    }
    // --check FILE...: the names after the first are more answers to check.
    if (!a.row && taskGiven && request.task == Task::check) {
      request.checkFiles.push_back(a.text);
      continue;
    }
    if (!a.row || TaskOf(a.row->option) != Task::list) {
      if (taskGiven) {
        if (!a.row && !taskGiven->row)
          UsageError("unexpected argument " + Shown(a.text) +
                     " (give at most one solution number)");
        UsageError(Shown(a.text) + " cannot be combined with " + Shown(taskGiven->text) +
                   " (give one of N, --count, --stats, --shortest, --table, --dot, --check, "
                   "--statement)");
      }
      taskGiven = &a;
      request.task = a.row ? TaskOf(a.row->option) : Task::listOne;
      if (request.task == Task::check) request.checkFiles.push_back(a.value);
      continue;
    }
    switch (a.row->option) {
      case Option::couples:
      case Option::missionaries:
        if (familyGiven && familyGiven->row != a.row)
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
      case Option::noSolution: noSolutionGiven = &a; break;
      default: break;
    }
  }

  // --dot draws the best solution, solution N or the answer --check reads.
  if (dotGiven) {
    if (taskGiven && taskGiven->row && taskGiven->row->option != Option::check) {
      const auto [first, second] = std::minmax(dotGiven, taskGiven);
      UsageError(Shown(second->text) + " cannot be combined with " + Shown(first->text) +
                 " (--dot draws the first shortest solution, solution N or --check FILE's "
                 "answer)");
    }
    request.drawn = !taskGiven                  ? Request::Drawn::best
                    : taskGiven->row == nullptr ? Request::Drawn::solution
                                                : Request::Drawn::answer;
    request.task = Task::dot;
  }
  if (noSolutionGiven) {
    if (!dotGiven) UsageError("--no-solution applies to --dot only");
    if (request.drawn != Request::Drawn::best)
      UsageError("--dot --no-solution draws no solution; it takes no N or --check");
    request.drawn = Request::Drawn::nothing;
  }
  const bool drawsListed = request.drawn == Request::Drawn::solution;

  if (taskGiven && !taskGiven->row) {
    request.solution = taskGiven->text;
    if (request.solution.find_first_not_of("0123456789") != std::string_view::npos ||
        request.solution.empty())
      UsageError(Shown(request.solution) + " is not a solution number (a whole number from 1)");
  }
  const bool table = request.task == Task::table;
  if (formatGiven) {
    if (formatGiven->value == "json")
      request.json = true;
    else if (formatGiven->value != "text")
      UsageError("unknown format " + Shown(formatGiven->value) + " (text or json" +
                 (formatGiven->value == "dot" ? "; the state graph in DOT is --dot)" : ")"));
    if (request.json && request.task == Task::dot)
      UsageError("--dot writes Graphviz DOT; it takes no --format json");
    if (request.json && request.task == Task::statement)
      UsageError("--statement writes text; it takes no --format json");
  }
  if (bigGiven) {
    if (!request.json) UsageError("--large-as-string applies to --format json only");
    request.bigAsString = true;
  }
  if (noRepeatGiven) {
    request.noRepeatGiven = true;
    if (noRepeatGiven->value == "state")
      request.noRepeat = solver::NoRepeat::State;
    else if (noRepeatGiven->value != "arrangement")
      UsageError("unknown rule " + Shown(noRepeatGiven->value) +
                 " for --no-repeat (arrangement or state)");
    if (request.task == Task::table || request.task == Task::statement ||
        (request.task == Task::dot && !drawsListed))
      UsageError(
          "--no-repeat applies to listings, --count, --stats, --shortest, --check and --dot N "
          "only");
  }
  if (puzzleGiven) {
    if (familyGiven)
      UsageError("give one puzzle: " + std::string(familyGiven->text) + " or " +
                 std::string(puzzleGiven->text) + ", not both");
    if (boatGiven) UsageError("--boat does not apply to --puzzle (the description gives the boat)");
    if (table) UsageError("--table takes a family: --couples or --missionaries, not --puzzle");
    if (puzzleGiven->value.empty()) UsageError("--puzzle needs a file name (- for standard input)");
    if (puzzleGiven->value == "-" && std::find(request.checkFiles.begin(), request.checkFiles.end(),
                                               "-") != request.checkFiles.end())
      UsageError("--puzzle - and --check - cannot both read standard input");
    request.puzzleGiven = true;
    request.puzzleFile = puzzleGiven->value;
  } else if (familyGiven) {
    request.familyGiven = true;
    request.family = familyGiven->row->option == Option::couples ? solver::Family::Couples
                                                                 : solver::Family::Missionaries;
    request.n = ParseRange(*familyGiven, table, request.family, solver::Size::N);
  } else if (table) {
    UsageError("--table needs a puzzle: --couples N or --missionaries N (or a range, such as 1-8)");
  }
  if (boatGiven) request.boat = ParseRange(*boatGiven, table, request.family, solver::Size::Boat);
  if (maxGiven) {
    if (request.task != Task::list && request.task != Task::listOne &&
        request.task != Task::count && request.task != Task::stats && !drawsListed)
      UsageError("--max-crossings applies to listings, --count, --stats and --dot N only");
    const solver::Range allowed = solver::maxCrossingsRange;
    const std::optional<int> value = ParseCount(maxGiven->value);
    if (!value || !allowed.Contains(*value)) {
      UsageError("--max-crossings must be from " + std::to_string(allowed.low) + " to " +
                 std::to_string(allowed.high) + " (not " + Shown(maxGiven->value) + ")");
    }
    request.maxCrossings = *value;
  }

  return request;
}
