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

#include "engine/puzzle.h"
#include "engine/search.h"

namespace {

constexpr const char* usage =
    "Usage: crossings [N | --count | --stats | --help]\n"
    "List the solutions of the three jealous husbands river-crossing puzzle, in the order\n"
    "the search finds them.\n"
    "\n"
    "  (no argument)  list every solution\n"
    "  N              list solution number N alone (from 1 to the number --count prints)\n"
    "  --count        print the number of solutions\n"
    "  --stats        print the number of solutions by number of crossings and by first crossing\n"
    "  -h, --help     print this help and exit\n"
    "\n"
    "Each row of a listing shows the crossing number, the persons on the near bank, the boat\n"
    "load with its direction (--> over, <-- back) and the persons on the far bank; the last\n"
    "row shows both banks at the end. Husbands are A, B, C, their wives a, b, c.\n";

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

[[noreturn]] void UsageError(const std::string& message)
{
    std::fprintf(stderr, "crossings: %s\n%s", message.c_str(), usage);
    std::exit(exitUsage);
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
        UsageError("there is no solution " + std::string(asGiven) + " (the solutions are numbered 1 to " +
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

}  // namespace

int main(int argc, char** argv)
{
    // Die quietly of SIGPIPE when the reader goes away, even if our parent ignored the signal.
    std::signal(SIGPIPE, SIG_DFL);

    ResetSearch();
    BuildSafeTable();
    BuildLoads();

    if (argc > 2)
        UsageError(std::string("unexpected argument '") + argv[2] + "' (give at most one)");
    if (argc == 1) {
        ListAll();
        return EXIT_SUCCESS;
    }

    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
        std::fputs(usage, stdout);
        CheckOutput();
    } else if (arg == "--count") {
        std::printf("%u\n", CountSolutions());
        CheckOutput();
    } else if (arg == "--stats") {
        PrintStats();
    } else if (const auto number = ParseNumber(arg)) {
        ListOne(*number, arg);
    } else if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9')) {
        UsageError("unknown option '" + std::string(arg) + "'");
    } else {
        UsageError("'" + std::string(arg) + "' is not a solution number (a whole number from 1 to " +
                   std::to_string(CountSolutions()) + ")");
    }
    return EXIT_SUCCESS;
}
