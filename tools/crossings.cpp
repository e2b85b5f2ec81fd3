// crossings: lists the solutions of the three jealous husbands puzzle as aligned plain text.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/puzzle.h"
#include "engine/search.h"

namespace {

constexpr const char* usage =
    "Usage: crossings [N | --count | --stats | --help | --version]\n"
    "List the solutions of the three jealous husbands river-crossing puzzle, in the order\n"
    "the search finds them.\n"
    "\n"
    "  (no argument)  list every solution\n"
    "  N              list solution number N alone (from 1 to the number --count prints)\n"
    "  --count        print the number of solutions\n"
    "  --stats        print the number of solutions by number of crossings and by first crossing\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "Each row of a listing shows the crossing number, the persons on the near bank, the boat\n"
    "load with its direction (--> over, <-- back) and the persons on the far bank; the last\n"
    "row shows both banks at the end. Husbands are A, B, C, their wives a, b, c.\n"
    "\n"
    "Options may be abbreviated as long as the abbreviation is unambiguous; '--' ends the\n"
    "options. Exit status: 0 on success, 1 when the output cannot be written, 2 on bad usage.\n";

constexpr int exitUsage = 2;

// Output goes through stdio's buffer; a failed write shows up in the stream's error flag.
// A reader that went away (crossings | head) ends the program quietly, as other tools do;
// any other failure (a full disk) is reported.
void CheckOutput()
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return;
    const int error = errno;
    if (error != EPIPE)
        std::fprintf(stderr, "crossings: cannot write the output: %s\n", std::strerror(error));
    std::exit(EXIT_FAILURE);
}

// One line naming the problem, then where to read more; nothing goes to standard output.
[[noreturn]] void UsageError(const std::string& message)
{
    std::fprintf(stderr, "crossings: %s\nTry 'crossings --help' for more information.\n", message.c_str());
    std::exit(exitUsage);
}

// The code point of the well-formed UTF-8 sequence at the start of text, and its length in
// bytes; length 0 when the text starts with a byte that begins no such sequence.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 0;
};

Utf8Char DecodeUtf8(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {lead, 1};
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
        if ((next & 0xC0) != 0x80)
            return {};
        code = code << 6 | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {code, length};
}

// An argument as an error message quotes it: in single quotes, with control characters and
// bytes that are not UTF-8 written as escapes (an argument must not recolour the terminal or
// overwrite the message with a carriage return), cut after shownLength characters.
std::string Shown(std::string_view arg)
{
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

// Runs the search as the window's GO button does and calls visit after each solution found,
// with the solution held in path[1..depth]. Stops early when visit returns false.
template <class Visit>
void Enumerate(Visit visit)
{
    ResetSearch();
    while ((searchStatus = NextSolution(searchStatus)) == ssFound) {
        ++solutionCount;
        if (!visit())
            return;
    }
}

unsigned CountSolutions()
{
    Enumerate([] { return true; });
    return solutionCount;
}

// One row of a listing. Columns: the crossing number right-aligned in two characters, then the
// near bank (at most six letters), the crossing text (at most seven characters, " <-- Aa") and
// the far bank, left-aligned, two blanks apart. Trailing blanks are dropped.
void PrintRow(const std::string& number, const std::string& nearBank, const std::string& crossing,
              const std::string& farBank)
{
    char row[64];
    std::snprintf(row, sizeof row, "%2s  %-6s  %-7s  %s", number.c_str(), nearBank.c_str(),
                  crossing.c_str(), farBank.c_str());
    std::string_view text(row);
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

// The solution the search holds, as the window lists it: each row shows the banks before its
// crossing, rebuilt from the start state along path; a last row shows them after the last one.
void PrintSolution()
{
    std::printf("Solution %u (%u crossings)\n", unsigned{solutionCount}, unsigned{depth});
    TPersonSet farBank = 0;
    for (std::uint8_t m = 1; m <= depth; ++m) {
        const TPersonSet load = loads[path[m]];
        const std::string crossing =
            m % 2 == 1 ? PartyText(load) + " -->" : " <-- " + PartyText(load);
        PrintRow(std::to_string(m), PartyText(farBank ^ 63), crossing, PartyText(farBank));
        farBank ^= load;
    }
    PrintRow("", PartyText(farBank ^ 63), "", PartyText(farBank));
}

void ListAll()
{
    Enumerate([] {
        if (solutionCount > 1)
            std::fputc('\n', stdout);
        PrintSolution();
        return !std::ferror(stdout);  // stop early once the output is lost
    });
    CheckOutput();
}

void ListOne(unsigned number, std::string_view asGiven)
{
    bool found = false;
    Enumerate([&] {
        found = solutionCount == number;
        return !found;
    });
    if (!found) {
        UsageError("there is no solution " + Shown(asGiven) + " (the solutions are numbered 1 to " +
                   std::to_string(solutionCount) + ")");
    }
    PrintSolution();
    CheckOutput();
}

void PrintStats()
{
    unsigned byLength[MaxCrossings + 1] = {};
    unsigned byFirstCrossing[std::size(loads)] = {};
    Enumerate([&] {
        ++byLength[depth];
        ++byFirstCrossing[path[1]];
        return true;
    });
    std::printf("Solutions: %u\n\nBy number of crossings:\n", unsigned{solutionCount});
    for (unsigned length = 1; length <= MaxCrossings; ++length) {
        if (byLength[length] != 0)
            std::printf("  %2u crossings  %4u\n", length, byLength[length]);
    }
    std::printf("\nBy first crossing:\n");
    for (unsigned i = 1; i <= loadCount; ++i) {
        if (byFirstCrossing[i] != 0)
            std::printf("  %-2s over       %4u\n", PartyText(loads[i]).c_str(), byFirstCrossing[i]);
    }
    CheckOutput();
}

// A solution number is plain decimal digits: no sign, blank or other character. Numbers far
// beyond any solution are held at a large value so that they report as out of range.
std::optional<unsigned> ParseNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 1'000'000)
            value = 1'000'000;
    }
    return value;
}

// The command line, read the way getopt_long reads it: long options may be abbreviated to any
// unambiguous prefix, "--" ends the options, and options and operands may come in any order.
enum class Option { help, version, count, stats };

struct OptionName {
    std::string_view name;
    Option option;
};

constexpr OptionName longOptions[] = {
    {"help", Option::help},
    {"version", Option::version},
    {"count", Option::count},
    {"stats", Option::stats},
};

// One argument of the command line: an option, or an operand (no option) such as a number.
struct Argument {
    std::optional<Option> option;
    std::string_view text;  // as written
};

// The long option named by word (the text after "--"): an exact name, or else the one name
// that starts with it.
Option FindLongOption(std::string_view word, std::string_view asWritten)
{
    std::vector<const OptionName*> matches;
    for (const OptionName& o : longOptions) {
        if (o.name == word)
            return o.option;
        if (!word.empty() && o.name.starts_with(word))
            matches.push_back(&o);
    }
    if (matches.empty())
        UsageError("unknown option " + Shown(asWritten));
    if (matches.size() > 1) {
        std::string names;
        for (const OptionName* o : matches)
            names += std::string(names.empty() ? "" : ", ") + "--" + std::string(o->name);
        UsageError("option " + Shown(asWritten) + " is ambiguous (it could be " + names + ")");
    }
    return matches.front()->option;
}

std::vector<Argument> ReadCommandLine(int argc, char** argv)
{
    std::vector<Argument> line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            line.push_back({std::nullopt, arg});
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg.starts_with("--")) {
            const std::size_t equals = arg.find('=');
            const Option option = FindLongOption(arg.substr(2, equals - 2), arg.substr(0, equals));
            if (equals != std::string_view::npos)
                UsageError("option " + Shown(arg.substr(0, equals)) + " takes no value");
            line.push_back({option, arg});
        } else if (arg == "-h") {
            line.push_back({Option::help, arg});
        } else {
            UsageError("unknown option " + Shown(arg));
        }
    }
    return line;
}

}  // namespace

int main(int argc, char** argv)
{
    // Die quietly of SIGPIPE when the reader goes away, even if our parent ignored the signal.
    std::signal(SIGPIPE, SIG_DFL);

    const std::vector<Argument> line = ReadCommandLine(argc, argv);
    // One request a run: an option or a solution number, never two.
    if (line.size() > 1)
        UsageError("unexpected argument " + Shown(line[1].text) + " (give at most one)");

    ResetSearch();
    BuildSafeTable();
    BuildLoads();

    if (line.empty()) {
        ListAll();
        return EXIT_SUCCESS;
    }
    if (!line.front().option) {
        const std::string_view arg = line.front().text;
        if (const auto number = ParseNumber(arg))
            ListOne(*number, arg);
        else
            UsageError(Shown(arg) + " is not a solution number (a whole number from 1 to " +
                       std::to_string(CountSolutions()) + ")");
        return EXIT_SUCCESS;
    }
    switch (*line.front().option) {
    case Option::help:
        std::fputs(usage, stdout);
        break;
    case Option::version:
        std::printf("crossings (River Crossing) %s\n", RC_VERSION);
        break;
    case Option::count:
        std::printf("%u\n", CountSolutions());
        break;
    case Option::stats:
        PrintStats();
        break;
    }
    CheckOutput();
    return EXIT_SUCCESS;
}
