// Tests of the crossings tool, run as a separate program: listings, counts, bad input, output
// that cannot be written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ToolRun {
    int status = -1;  // as waitpid reports it
    std::string out;
    std::string err;

    bool ExitedWith(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

std::string ReadAll(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    return text;
}

// Runs crossings with args. Its standard output goes to stdoutFd when given, else it is captured.
ToolRun Crossings(const std::vector<std::string>& args, int stdoutFd = -1)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd >= 0 ? stdoutFd : fileno(out), 1);
    posix_spawn_file_actions_adddup2(&actions, fileno(err), 2);
    std::vector<char*> argv = {const_cast<char*>(CROSSINGS_PATH)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    ToolRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, CROSSINGS_PATH, &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &run.status, 0);
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    return run;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The solutions of a full listing: blocks of lines separated by one blank line.
std::vector<std::string> Blocks(const std::string& text)
{
    std::vector<std::string> blocks;
    std::size_t start = 0;
    for (std::size_t gap; (gap = text.find("\n\n", start)) != std::string::npos; start = gap + 2)
        blocks.push_back(text.substr(start, gap + 1 - start));
    blocks.push_back(text.substr(start));
    return blocks;
}

// The row layout: crossing number right-aligned in columns 0-1, near bank from column 4,
// crossing text from column 12, far bank from column 21. SplitRow cuts at columns 2, 12 and 21,
// so a near-bank field keeps the two blanks that separate it from the number.
struct Row {
    std::string number, nearBank, crossing, farBank;
    bool operator==(const Row&) const = default;
};

std::string Field(const std::string& line, std::size_t from, std::size_t to)
{
    std::string field = from < line.size() ? line.substr(from, to - from) : "";
    field.erase(field.find_last_not_of(' ') + 1);
    return field;
}

Row SplitRow(const std::string& line)
{
    return {Field(line, 0, 2), Field(line, 2, 12), Field(line, 12, 21), Field(line, 21, std::string::npos)};
}

void PrintTo(const Row& r, std::ostream* os)
{
    *os << '[' << r.number << '|' << r.nearBank << '|' << r.crossing << '|' << r.farBank << ']';
}

TEST(Crossings, FirstListingShowsTheRowsTheWindowDraws)
{
    const ToolRun run = Crossings({});
    ASSERT_TRUE(run.ExitedWith(0));
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(Blocks(run.out).front());
    // The first solution as the window lists it; even crossings begin with a blank.
    const std::vector<Row> expected = {
        {" 1", "  AaBbCc", "Aa -->", ""},   {" 2", "  BbCc", " <-- A", "Aa"},
        {" 3", "  ABbCc", "bc -->", "a"},   {" 4", "  ABC", " <-- a", "abc"},
        {" 5", "  AaBC", "BC -->", "bc"},   {" 6", "  Aa", " <-- Bb", "BbCc"},
        {" 7", "  AaBb", "AB -->", "Cc"},   {" 8", "  ab", " <-- c", "ABCc"},
        {" 9", "  abc", "ab -->", "ABC"},   {"10", "  c", " <-- a", "AaBbC"},
        {"11", "  ac", "ac -->", "ABbC"},   {"", "", "", "AaBbCc"},
    };
    ASSERT_EQ(lines.size(), expected.size() + 1);
    EXPECT_EQ(lines[0], "Solution 1 (11 crossings)");
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(SplitRow(lines[k + 1]), expected[k]) << "line: '" << lines[k + 1] << "'";
}

TEST(Crossings, ListsEverySolutionAndEachAloneOnRequest)
{
    const std::vector<std::string> blocks = Blocks(Crossings({}).out);
    ASSERT_EQ(blocks.size(), 1560u);
    for (std::size_t n = 0; n < blocks.size(); ++n) {
        ASSERT_EQ(blocks[n].rfind("Solution " + std::to_string(n + 1) + " (", 0), 0u) << blocks[n];
    }
    EXPECT_EQ(Lines(blocks.back()).front(), "Solution 1560 (17 crossings)");
    for (int n : {1, 2, 1560}) {
        const ToolRun run = Crossings({std::to_string(n)});
        EXPECT_TRUE(run.ExitedWith(0));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, blocks[n - 1]) << "solution " << n;
    }
}

TEST(Crossings, CountAndStatistics)
{
    const ToolRun count = Crossings({"--count"});
    EXPECT_TRUE(count.ExitedWith(0));
    EXPECT_EQ(count.out, "1560\n");

    const ToolRun stats = Crossings({"--stats"});
    EXPECT_TRUE(stats.ExitedWith(0));
    EXPECT_EQ(stats.err, "");
    std::vector<std::pair<int, int>> byLength;
    std::vector<std::pair<std::string, int>> byFirst;
    int total = 0;
    for (const std::string& line : Lines(stats.out)) {
        int a = 0, b = 0;
        char letters[8] = {};
        if (std::sscanf(line.c_str(), "Solutions: %d", &a) == 1)
            total = a;
        else if (std::sscanf(line.c_str(), " %d crossings %d", &a, &b) == 2)
            byLength.emplace_back(a, b);
        else if (std::sscanf(line.c_str(), " %7s over %d", letters, &b) == 2)
            byFirst.emplace_back(letters, b);
    }
    EXPECT_EQ(total, 1560);
    EXPECT_EQ(byLength, (std::vector<std::pair<int, int>>{{11, 216}, {13, 510}, {15, 498}, {17, 270}, {19, 66}}));
    EXPECT_EQ(byFirst, (std::vector<std::pair<std::string, int>>{
                           {"Aa", 196}, {"ab", 324}, {"ac", 324}, {"Bb", 196}, {"bc", 324}, {"Cc", 196}}));
}

TEST(Crossings, HelpGoesToStandardOutput)
{
    for (const char* option : {"--help", "-h"}) {
        const ToolRun run = Crossings({option});
        EXPECT_TRUE(run.ExitedWith(0)) << option;
        EXPECT_EQ(run.out.rfind("Usage: crossings", 0), 0u) << option;
        EXPECT_EQ(run.err, "") << option;
    }
}

TEST(Crossings, VersionIsTheProjectVersion)
{
    const ToolRun run = Crossings({"--version"});
    EXPECT_TRUE(run.ExitedWith(0));
    EXPECT_EQ(run.out, std::string("crossings (River Crossing) ") + RC_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

// Options read as getopt_long reads them: unambiguous abbreviations, "--" ending the options.
TEST(Crossings, AbbreviationsAndEndOfOptionsMeanTheSameAsTheFullForm)
{
    const std::vector<std::string> full[][2] = {
        {{"--co"}, {"--count"}},       {{"--c"}, {"--count"}},     {{"--st"}, {"--stats"}},
        {{"--h"}, {"--help"}},         {{"--vers"}, {"--version"}}, {{"--"}, {}},
        {{"--", "7"}, {"7"}},          {{"--count", "--"}, {"--count"}},
    };
    for (const auto& [given, meaning] : full) {
        const ToolRun run = Crossings(given);
        const ToolRun expected = Crossings(meaning);
        EXPECT_TRUE(run.ExitedWith(0)) << testing::PrintToString(given);
        EXPECT_EQ(run.out, expected.out) << testing::PrintToString(given);
        EXPECT_EQ(run.err, "") << testing::PrintToString(given);
    }
}

TEST(Crossings, BadInputGivesOneLineAndAPointerToTheHelp)
{
    struct Case {
        std::vector<std::string> args;
        const char* mentioned;  // the message names the offending argument, as it shows it
    };
    const std::string overlong(300, '7');
    const Case cases[] = {
        {{"--bogus"}, "'--bogus'"}, {{"-x"}, "'-x'"},       {{"--", "--count"}, "'--count'"},
        {{"--count=2"}, "'--count' takes no value"},        {{"--", "-"}, "'-'"},
        {{"-"}, "'-'"},             {{""}, "''"},           {{"0"}, "0"},
        {{"1561"}, "1561"},         {{"-1"}, "'-1'"},       {{"+5"}, "'+5'"},
        {{"1.5"}, "'1.5'"},         {{"1e3"}, "'1e3'"},     {{"0x10"}, "'0x10'"},
        {{" 5"}, "' 5'"},           {{"5 "}, "'5 '"},       {{"abc"}, "'abc'"},
        {{"99999999999999999999"}, "99999999999999999999"}, {{"4294967297"}, "4294967297"},
        {{"1", "2"}, "'2'"},        {{"--count", "--stats"}, "'--stats'"},
        {{"--help", "extra"}, "'extra'"}, {{"5", "--count"}, "'--count'"},
        // Control characters and bytes that are not UTF-8 are escaped, other text kept as it is.
        {{"\033[31mred"}, "'\\x1B[31mred'"},  {{"12\r34"}, "'12\\r34'"},
        {{"a\nb\tc"}, "'a\\nb\\tc'"},        {{"--\x7f"}, "'--\\x7F'"},
        {{"x\xff\xc0\xafy"}, "'x\\xFF\\xC0\\xAFy'"},  {{"\xc2\x9b" "2J"}, "'\\u009B2J'"},
        {{"caf\xc3\xa9"}, "'caf\xc3\xa9'"},  {{"a\\b"}, "'a\\\\b'"},
        {{overlong}, "'7777777777777777777777777777777777777777...'"},
    };
    for (const Case& c : cases) {
        const std::string name = testing::PrintToString(c.args);
        const ToolRun run = Crossings(c.args);
        EXPECT_TRUE(run.ExitedWith(2)) << name;
        EXPECT_EQ(run.out, "") << name;
        const std::vector<std::string> lines = Lines(run.err);
        ASSERT_EQ(lines.size(), 2u) << name << ": " << run.err;
        const std::string& message = lines[0];
        EXPECT_EQ(message.rfind("crossings: ", 0), 0u) << name << ": " << message;
        EXPECT_NE(message.find(c.mentioned), std::string::npos) << name << ": " << message;
        EXPECT_LT(message.size(), 160u) << name << ": " << message;
        for (char ch : message)
            EXPECT_FALSE((ch >= 0 && ch < 0x20) || ch == 0x7f) << name << ": " << message;
        EXPECT_EQ(lines[1], "Try 'crossings --help' for more information.") << name;
    }
}

TEST(Crossings, OutOfRangeNamesTheNumberOfSolutions)
{
    for (const char* n : {"0", "1561"}) {
        const ToolRun run = Crossings({n});
        EXPECT_NE(run.err.find("1 to 1560"), std::string::npos) << run.err;
    }
}

TEST(Crossings, ReaderThatGoesAwayEndsTheListingQuietly)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Our children inherit an ignored SIGPIPE: the tool must cope with that too.
    struct sigaction ignore = {}, saved = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &saved);

    std::FILE* err = std::tmpfile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fileno(err), 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {const_cast<char*>(CROSSINGS_PATH), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, CROSSINGS_PATH, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char firstBytes[100];
    EXPECT_GT(read(fds[0], firstBytes, sizeof firstBytes), 0);  // like head: read a little, then leave
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    sigaction(SIGPIPE, &saved, nullptr);

    EXPECT_EQ(ReadAll(err), "");
    std::fclose(err);
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) || WIFEXITED(status)) << status;
}

TEST(Crossings, WriteErrorIsReported)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--count"}, {"--stats"}}) {
        const std::string name = testing::PrintToString(args);
        const int full = open("/dev/full", O_WRONLY);
        ASSERT_GE(full, 0);
        const ToolRun run = Crossings(args, full);
        close(full);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) != 0) << name;
        EXPECT_EQ(run.err.rfind("crossings: ", 0), 0u) << name << ": " << run.err;
    }
}

}  // namespace
