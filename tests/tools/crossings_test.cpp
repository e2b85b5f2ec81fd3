// Tests of the crossings tool, run as a separate program: listings, counts, the puzzle's family,
// shortest answers, tables, JSON and DOT, bad input, interruption, output that cannot be written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/puzzle.h"
#include "engine/search.h"

extern char** environ;

namespace {

struct ToolRun {
  int status = -1;  // as waitpid reports it
  std::string out;
  std::string err;

  bool ExitedWith(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

std::string ReadAll(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  return text;
}

// Runs program with args and input on its standard input. Its standard output goes to stdoutFd
// when given, else it is captured.
ToolRun RunProgram(const char* program, const std::vector<std::string>& args,
                   const std::string& input = "", int stdoutFd = -1) {
  std::FILE* in = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::fflush(in);
  std::rewind(in);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(in), 0);
  posix_spawn_file_actions_adddup2(&actions, stdoutFd >= 0 ? stdoutFd : fileno(out), 1);
  posix_spawn_file_actions_adddup2(&actions, fileno(err), 2);
  std::vector<char*> argv = {const_cast<char*>(program)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  ToolRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ) == 0)
    waitpid(pid, &run.status, 0);
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return run;
}

ToolRun Crossings(const std::vector<std::string>& args, int stdoutFd = -1) {
  return RunProgram(CROSSINGS_PATH, args, "", stdoutFd);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The solutions of a full listing: blocks of lines separated by one blank line.
std::vector<std::string> Blocks(const std::string& text) {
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

std::string Field(const std::string& line, std::size_t from, std::size_t to) {
  std::string field = from < line.size() ? line.substr(from, to - from) : "";
  field.erase(field.find_last_not_of(' ') + 1);
  return field;
}

Row SplitRow(const std::string& line) {
  return {Field(line, 0, 2), Field(line, 2, 12), Field(line, 12, 21),
          Field(line, 21, std::string::npos)};
}

void PrintTo(const Row& r, std::ostream* os) {
  *os << '[' << r.number << '|' << r.nearBank << '|' << r.crossing << '|' << r.farBank << ']';
}

TEST(Crossings, FirstListingShowsTheRowsTheWindowDraws) {
  const ToolRun run = Crossings({});
  ASSERT_TRUE(run.ExitedWith(0));
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(Blocks(run.out).front());
  // The first solution as the window lists it; even crossings begin with a blank.
  const std::vector<Row> expected = {
      {" 1", "  AaBbCc", "Aa -->", ""}, {" 2", "  BbCc", " <-- A", "Aa"},
      {" 3", "  ABbCc", "bc -->", "a"}, {" 4", "  ABC", " <-- a", "abc"},
      {" 5", "  AaBC", "BC -->", "bc"}, {" 6", "  Aa", " <-- Bb", "BbCc"},
      {" 7", "  AaBb", "AB -->", "Cc"}, {" 8", "  ab", " <-- c", "ABCc"},
      {" 9", "  abc", "ab -->", "ABC"}, {"10", "  c", " <-- a", "AaBbC"},
      {"11", "  ac", "ac -->", "ABbC"}, {"", "", "", "AaBbCc"},
  };
  ASSERT_EQ(lines.size(), expected.size() + 1);
  EXPECT_EQ(lines[0], "Solution 1 (11 crossings)");
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(SplitRow(lines[k + 1]), expected[k]) << "line: '" << lines[k + 1] << "'";
}

TEST(Crossings, ListsEverySolutionAndEachAloneOnRequest) {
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

TEST(Crossings, CountAndStatistics) {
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
  EXPECT_EQ(byLength, (std::vector<std::pair<int, int>>{
                          {11, 216}, {13, 510}, {15, 498}, {17, 270}, {19, 66}}));
  EXPECT_EQ(byFirst,
            (std::vector<std::pair<std::string, int>>{
                {"Aa", 196}, {"ab", 324}, {"ac", 324}, {"Bb", 196}, {"bc", 324}, {"Cc", 196}}));

  // A crossing limit keeps the shorter ones only.
  const ToolRun shorter = Crossings({"--stats", "--max-crossings", "11"});
  ASSERT_TRUE(shorter.ExitedWith(0)) << shorter.err;
  EXPECT_EQ(shorter.out.substr(0, 15), "Solutions: 216\n");
}

TEST(Crossings, HelpGoesToStandardOutput) {
  for (const char* option : {"--help", "-h"}) {
    const ToolRun run = Crossings({option});
    EXPECT_TRUE(run.ExitedWith(0)) << option;
    EXPECT_EQ(run.out.rfind("Usage: crossings", 0), 0u) << option;
    EXPECT_EQ(run.err, "") << option;
  }
}

// The help's options in two columns: each option's text starts at column 25, on its line or
// (for a long option) on the next, its further lines indented as far; nothing is wider than 79
// columns, so that an 80-column terminal and help2man's page keep the layout.
TEST(Crossings, HelpIsAlignedInTwoColumns) {
  const std::vector<std::string> lines = Lines(Crossings({"--help"}).out);
  constexpr std::size_t column = 25;
  bool inOptions = false, textDue = false, largeAsString = false;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 79u) << line;
    if (line == "Puzzle:") inOptions = true;
    if (!inOptions || line.empty() || line.back() == ':') continue;
    if (line[0] != ' ') break;  // the paragraphs after the options
    const bool option = line.find_first_not_of(' ') < column;
    if (option) {
      EXPECT_TRUE(line.starts_with("  -") || line.starts_with("      --") ||
                  line.starts_with("  N "))
          << line;
      const std::size_t gap = line.find("  ", line.find_first_not_of(' '));
      textDue = gap == std::string::npos;  // the text comes on the next line
      if (!textDue) {
        EXPECT_EQ(line.find_first_not_of(' ', gap), column) << line;
      }
      if (line.find("--large-as-string") != std::string::npos) largeAsString = true;
    } else {
      EXPECT_EQ(line.find_first_not_of(' '), column) << line;
      textDue = false;
    }
  }
  EXPECT_FALSE(textDue);
  EXPECT_TRUE(largeAsString) << "the options were not found";
}

TEST(Crossings, VersionIsTheProjectVersion) {
  const ToolRun run = Crossings({"--version"});
  EXPECT_TRUE(run.ExitedWith(0));
  EXPECT_EQ(run.out, std::string("crossings (River Crossing) ") + RC_VERSION + "\n");
  EXPECT_EQ(run.err, "");
}

// Options read as getopt_long reads them: unambiguous abbreviations, "--" ending the options.
TEST(Crossings, AbbreviationsAndEndOfOptionsMeanTheSameAsTheFullForm) {
  const std::vector<std::string> full[][2] = {
      {{"--coun"}, {"--count"}},
      {{"--state", "--couples", "2"}, {"--statement", "--couples", "2"}},
      {{"--h"}, {"--help"}},
      {{"--vers"}, {"--version"}},
      {{"--"}, {}},
      {{"--", "7"}, {"7"}},
      {{"--count", "--"}, {"--count"}},
      {{"--coup=4", "--b", "3", "--ma=9", "--coun"},
       {"--couples", "4", "--boat", "3", "--max-crossings", "9", "--count"}},
      {{"--sh", "--mi", "3", "--fo", "json"}, {"--shortest", "--missionaries=3", "--format=json"}},
      {{"--t", "--couples", "1-3"}, {"--table", "--couples", "1-3"}},
      // A repeated option: the last one wins, as with getopt_long.
      {{"--couples", "2", "--couples", "4", "--count"}, {"--couples", "4", "--count"}},
      {{"--no-repeat=state", "--no-rep=arrangement", "--mi=3", "--count"},
       {"--missionaries", "3", "--count"}},
      // Leading zeros are read as the number they write.
      {{"--couples", "0000000003", "--boat", "02", "--count"}, {"--couples", "3", "--count"}},
      {{"0000000001"}, {"1"}},
  };
  for (const auto& [given, meaning] : full) {
    const ToolRun run = Crossings(given);
    const ToolRun expected = Crossings(meaning);
    EXPECT_TRUE(run.ExitedWith(0)) << testing::PrintToString(given);
    EXPECT_EQ(run.out, expected.out) << testing::PrintToString(given);
    EXPECT_EQ(run.err, "") << testing::PrintToString(given);
  }
}

TEST(Crossings, BadInputGivesOneLineAndAPointerToTheHelp) {
  struct Case {
    std::vector<std::string> args;
    const char* mentioned;  // the message names the offending argument, as it shows it
  };
  const std::string overlong(300, '7');
  const Case cases[] = {
      {{"--bogus"}, "'--bogus'"},
      {{"-x"}, "'-x'"},
      {{"--", "--count"}, "'--count'"},
      {{"--count=2"}, "'--count' takes no value"},
      {{"--coun=2"}, "'--coun' takes no value"},
      {{"--", "-"}, "'-'"},
      {{"--co"}, "'--co' is ambiguous (it could be --couples, --count)"},
      {{"--s"}, "'--s' is ambiguous (it could be --stats, --shortest, --statement)"},
      {{"--stat"}, "'--stat' is ambiguous (it could be --stats, --statement)"},
      {{"--couples"}, "'--couples' needs a value"},
      // The puzzle's family: sizes out of range, ranges, families and modes that do not go together.
      // Sizes out of range are quoted as written, however long.
      {{"--couples", "11"}, "from 1 to 10 (not '11')"},
      {{"--couples", "0"}, "from 1 to 10 (not '0')"},
      {{"--couples", "99999999999999999999"}, "from 1 to 10 (not '99999999999999999999')"},
      {{"--couples", "00000000011"}, "from 1 to 10 (not '00000000011')"},
      {{"--max-crossings", "1234567890"}, "from 1 to 1000 (not '1234567890')"},
      {{"--max-crossings", "4294967316"}, "(not '4294967316')"},
      {{"--couples", "3", "--boat", "7"}, "from 1 to 6"},
      {{"--missionaries", "1001"}, "from 1 to 1000"},
      {{"--couples", "x"}, "from 1 to 10, not 'x'"},
      {{"--boat", "2", "--count", "--couples", "-1"}, "'-1'"},
      {{"--couples", "1-8", "--count"}, "'1-8' for --couples needs --table"},
      {{"--couples", "3", "--boat", "2-3", "--shortest"}, "'2-3' for --boat needs --table"},
      {{"--table", "--couples", "8-1"}, "'8-1' of --couples is backwards"},
      {{"--table", "--couples", "1-11"}, "from 1 to 10 (not '11')"},
      {{"--table", "--couples", "2-1", "--boat", "3-3"}, "'2-1' of --couples is backwards"},
      {{"--table", "--boat", "2-4"}, "--table needs a puzzle: --couples N or --missionaries N"},
      {{"--couples", "3", "--missionaries", "3"}, "--couples or --missionaries, not both"},
      {{"--format", "xml"}, "'xml' (text or json)"},
      {{"--format", "dot"}, "'dot' (text or json; the state graph in DOT is --dot)"},
      {{"--dot", "--format=json"}, "--format json"},
      {{"--dot", "--count"}, "'--count' cannot be combined with '--dot'"},
      {{"--shortest", "--dot"}, "'--dot' cannot be combined with '--shortest'"},
      {{"--no-solution"}, "--no-solution applies to --dot only"},
      {{"--dot", "3", "--no-solution"}, "it takes no N or --check"},
      {{"--dot", "--max-crossings", "11"}, "--max-crossings applies to listings"},
      {{"--dot", "--no-repeat=state"}, "--no-repeat applies to listings"},
      {{"--dot", "1561"}, "numbered 1 to 1560"},
      {{"--puzzle", "-", "--dot", "--check", "-"}, "cannot both read standard input"},
      {{"--shortest", "--max-crossings", "5"}, "--max-crossings applies to listings"},
      {{"--max-crossings", "0"}, "from 1 to 1000 (not '0')"},
      {{"--no-repeat", "boat"}, "unknown rule 'boat' for --no-repeat (arrangement or state)"},
      {{"--no-repeat=state", "--table", "--couples", "3"}, "--no-repeat applies to listings"},
      {{"--large-as-string", "--count"}, "--large-as-string applies to --format json only"},
      {{"--check"}, "'--check' needs a value"},
      {{"--check", "-", "--count"}, "'--count' cannot be combined with '--check'"},
      {{"--count", "--shortest"}, "'--shortest' cannot be combined with '--count'"},
      {{"--couples", "4", "--boat", "2", "1"}, "no solution of at most 20 crossings"},
      // Solution numbers that cannot be one, answered without a search.
      {{"--couples", "3", "--boat", "5", "99999999999999999999999"},
       "no solution '99999999999999999999999' (this puzzle has fewer solutions)"},
      {{"--couples", "10", "--boat", "6", "99999999999999999999999"},
       "'99999999999999999999999' is out of reach"},
      {{"--couples", "2", "18446744073709551615"}, "(this puzzle has fewer solutions)"},
      {{"--couples", "10", "--boat", "6", "--max-crossings", "3", "1"},
       "no solution '1' (this puzzle has no solution of at most 3 crossings)"},
      // Past the end, found by listing to the end: the last number is named.
      {{"--missionaries", "3", "--no-repeat=state", "5"},
       "no solution '5' (the solutions are numbered 1 to 4)"},
      {{"-"}, "'-' is not a solution number"},
      {{""}, "''"},
      {{"0"}, "no solution '0' (solutions are numbered from 1)"},
      {{"00"}, "no solution '00' (solutions are numbered from 1)"},
      {{"1561"}, "1561"},
      {{"-1"}, "'-1'"},
      {{"+5"}, "'+5'"},
      {{"1.5"}, "'1.5'"},
      {{"1e3"}, "'1e3'"},
      {{"0x10"}, "'0x10'"},
      {{" 5"}, "' 5'"},
      {{"5 "}, "'5 '"},
      {{"abc"}, "'abc'"},
      {{"99999999999999999999"}, "99999999999999999999"},
      {{"4294967297"}, "4294967297"},
      {{"1", "2"}, "'2'"},
      {{"--count", "--stats"}, "'--stats'"},
      {{"--help", "extra"}, "'extra'"},
      {{"5", "--count"}, "'--count'"},
      // Control characters and bytes that are not UTF-8 are escaped, other text kept as it is.
      {{"\033[31mred"}, "'\\x1B[31mred'"},
      {{"12\r34"}, "'12\\r34'"},
      {{"a\nb\tc"}, "'a\\nb\\tc'"},
      {{"--\x7f"}, "'--\\x7F'"},
      {{"x\xff\xc0\xafy"}, "'x\\xFF\\xC0\\xAFy'"},
      {{"\xc2\x9b"
        "2J"},
       "'\\u009B2J'"},
      {{"\xc2\x9f"
        "x"},
       "'\\u009Fx'"},
      {{"\xed\xa0\x80"}, "'\\xED\\xA0\\x80'"},  // a UTF-16 surrogate is no character
      {{"caf\xc3\xa9"}, "'caf\xc3\xa9'"},
      {{"a\\b"}, "'a\\\\b'"},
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

TEST(Crossings, OutOfRangeNamesTheNumberOfSolutions) {
  for (const char* n : {"1561", "0001561"}) {
    const ToolRun run = Crossings({n});
    EXPECT_NE(run.err.find("1 to 1560"), std::string::npos) << run.err;
  }
}

TEST(Crossings, ReaderThatGoesAwayEndsTheListingQuietly) {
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
  EXPECT_GT(read(fds[0], firstBytes, sizeof firstBytes),
            0);  // like head: read a little, then leave
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  sigaction(SIGPIPE, &saved, nullptr);

  EXPECT_EQ(ReadAll(err), "");
  std::fclose(err);
  // The status the help documents: the conventional death by SIGPIPE (141 in a shell).
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
}

TEST(Crossings, WriteErrorIsReported) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                               {"--count"},
                                               {"--stats"},
                                               {"--couples", "2", "--format=json"},
                                               {"--missionaries", "2", "--stats"},
                                               {"--shortest"},
                                               {"--table", "--couples", "1-3"},
                                               {"--dot"}}) {
    const std::string name = testing::PrintToString(args);
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const ToolRun run = Crossings(args, full);
    close(full);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) != 0) << name;
    EXPECT_EQ(run.err.rfind("crossings: ", 0), 0u) << name << ": " << run.err;
  }
}

// Runs python3 on a script with text on its standard input and returns what it prints; the
// script fails (and with it the test) on text that is not valid JSON.
std::string Python(const std::string& script, const std::string& input) {
  const ToolRun run = RunProgram("/usr/bin/python3", {"-c", "import json, sys\n" + script}, input);
  EXPECT_TRUE(run.ExitedWith(0)) << run.err;
  return run.out;
}

// Without a puzzle option the tool answers the program's own puzzle, three couples with a boat of
// two, in every mode (the listing's order against the window's engine: the next test).
TEST(CrossingsFamily, ThreeCouplesWithABoatOfTwoReadExactlyAsTheProgramsPuzzle) {
  const std::vector<std::string> modes[] = {
      {},
      {"1"},
      {"845"},
      {"1560"},
      {"--count"},
      {"--stats"},
      {"--format", "json"},
      {"--format", "json", "1560"},
      {"--format", "json", "--count"},
      {"--format", "json", "--stats"},
      {"--shortest"},
      {"--shortest", "--format", "json"},
      {"--dot"},
      {"--max-crossings", "20", "--count"},
  };
  for (const std::vector<std::string>& mode : modes) {
    const ToolRun program = Crossings(mode);
    for (std::vector<std::string> named :
         {std::vector<std::string>{"--couples", "3", "--boat", "2"}, {"--couples=3"}}) {
      named.insert(named.end(), mode.begin(), mode.end());
      const ToolRun family = Crossings(named);
      EXPECT_TRUE(family.ExitedWith(0)) << testing::PrintToString(named);
      EXPECT_FALSE(family.out.empty()) << testing::PrintToString(named);
      EXPECT_TRUE(family.out == program.out)
          << testing::PrintToString(named) << " differs from the program's puzzle";
    }
  }
}

// The program's puzzle lists the solutions the window's engine finds, in the engine's order.
TEST(CrossingsFamily, ProgramsPuzzleListsTheEnginesSolutionsInItsOrder) {
  ResetSearch();
  BuildSafeTable();
  BuildLoads();
  std::vector<std::vector<std::string>> engine;
  TSearchStatus status = ssStart;
  while ((status = NextSolution(status)) == ssFound) {
    std::vector<std::string> solution;
    for (std::uint8_t k = 1; k <= depth; ++k) solution.push_back(PartyText(loads[path[k]]));
    engine.push_back(solution);
  }
  ASSERT_EQ(engine.size(), 1560u);
  const ToolRun run = Crossings({"--format", "json"});
  ASSERT_TRUE(run.ExitedWith(0)) << run.err;
  std::vector<std::vector<std::string>> listed;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> solution;
    const std::string key = "\"load\":\"";
    for (std::size_t at = line.find(key); at != std::string::npos; at = line.find(key, at)) {
      at += key.size();
      solution.push_back(line.substr(at, line.find('"', at) - at));
    }
    listed.push_back(solution);
  }
  ASSERT_EQ(listed.size(), engine.size());
  for (std::size_t i = 0; i < listed.size(); ++i)
    ASSERT_EQ(listed[i], engine[i]) << "solution " << i + 1;
}

// Every JSON listing line is checked against the rule of the crossing itself: numbers in order,
// directions alternating, each load taken from the bank the boat leaves, banks that add up.
constexpr const char* checkListing = R"(
count = 0
for line in sys.stdin:
    s = json.loads(line)
    count += 1
    assert set(s) == {"number", "crossings", "final"}, s
    assert s["number"] == count
    crossings = s["crossings"]
    everyone = sorted(crossings[0]["near"])
    banks = [(c["near"], c["far"]) for c in crossings] + [(s["final"]["near"], s["final"]["far"])]
    assert banks[0][1] == "" and banks[-1][0] == ""
    for k, c in enumerate(crossings):
        assert set(c) == {"near", "load", "direction", "far"}, c
        assert c["direction"] == ("over" if k % 2 == 0 else "back")
        (near, far), (nextNear, nextFar) = banks[k], banks[k + 1]
        assert sorted(near + far) == everyone
        leaving, arriving = (near, far) if k % 2 == 0 else (far, near)
        nextLeaving, nextArriving = (nextNear, nextFar) if k % 2 == 0 else (nextFar, nextNear)
        left = list(leaving)
        for person in c["load"]:
            left.remove(person)  # the load stands on the bank the boat leaves
        assert sorted(nextLeaving) == sorted(left) and sorted(nextArriving) == sorted(arriving + c["load"])
print(count)
)";

TEST(CrossingsFamily, JsonListingsHoldTheSameSolutionsAsTheText) {
  for (const std::vector<std::string>& puzzle :
       {std::vector<std::string>{},
        {"--missionaries", "2"},
        {"--couples", "3", "--boat", "3", "--max-crossings", "7"}}) {
    std::vector<std::string> json = puzzle, count = puzzle;
    json.insert(json.end(), {"--format", "json"});
    count.push_back("--count");
    const ToolRun listing = Crossings(json);
    EXPECT_TRUE(listing.ExitedWith(0));
    EXPECT_EQ(Python(checkListing, listing.out), Crossings(count).out)
        << testing::PrintToString(puzzle);
  }
}

TEST(CrossingsFamily, ShortestAnswersAsTextAndAsOneJsonObject) {
  struct Case {
    std::vector<std::string> puzzle;
    std::string text;  // the lines before the first solution's rows
    std::string json;  // the counts as Python reads them: minimum, shortest, without repeats
  };
  const Case cases[] = {
      {{"--missionaries", "3"},
       "3 missionaries and 3 cannibals, a boat of 2\nMinimum crossings: 11\nShortest solutions: 4\n"
       "Without a repeated arrangement: 0\nFirst shortest solution (it repeats an arrangement):\n",
       "11 4 0 None\n"},
      // By the state rule the four shortest ones repeat nothing.
      {{"--missionaries", "3", "--no-repeat=state"},
       "3 missionaries and 3 cannibals, a boat of 2\nMinimum crossings: 11\nShortest solutions: 4\n"
       "Without a repeated state: 4\nFirst shortest solution:\n",
       "11 4 4 None\n"},
      // No solution: 0 without repeats is exact, not "not counted".
      {{"--couples", "4", "--boat", "2"},
       "4 couples, a boat of 2\nno solution\n",
       "None 0 0 None\n"},
      {{"--missionaries", "6", "--boat", "3"},
       "6 missionaries and 6 cannibals, a boat of 3\nno solution\n",
       "None 0 0 None\n"},
      // Beyond a double's 53 bits: the count must come through digit for digit.
      {{"--couples", "10", "--boat", "4"},
       "10 couples, a boat of 4\nMinimum crossings: 17\nShortest solutions: 470376761431500000\n"
       "Without a repeated arrangement: not counted (more than 100000000 shortest solutions)\n"
       "First shortest solution:\n",
       "17 470376761431500000 None more than 100000000 shortest solutions\n"},
  };
  const std::string readCounts = R"(
s = json.loads(sys.stdin.read())
assert list(s) == ["family", "n", "boat", "no_repeat", "minimum_crossings", "shortest_solutions",
                   "shortest_without_repeats", "not_counted_because", "first"], list(s)
assert (s["first"] is None) == (s["minimum_crossings"] is None)
assert (s["shortest_without_repeats"] is None) == (s["not_counted_because"] is not None)
if s["first"] is not None:
    assert len(s["first"]["crossings"]) == s["minimum_crossings"]
print(s["minimum_crossings"], s["shortest_solutions"], s["shortest_without_repeats"],
      s["not_counted_because"])
)";
  for (const Case& c : cases) {
    std::vector<std::string> args = c.puzzle;
    args.push_back("--shortest");
    const ToolRun text = Crossings(args);
    EXPECT_TRUE(text.ExitedWith(0)) << testing::PrintToString(args);
    EXPECT_EQ(text.out.substr(0, c.text.size()), c.text) << testing::PrintToString(args);
    if (c.text.ends_with("no solution\n")) {
      EXPECT_EQ(text.out, c.text);
    }
    args.insert(args.end(), {"--format", "json"});
    const ToolRun json = Crossings(args);
    EXPECT_TRUE(json.ExitedWith(0));
    EXPECT_EQ(Python(readCounts, json.out), c.json) << testing::PrintToString(args);
  }
}

TEST(CrossingsFamily, TableOfMinimumCrossings) {
  const std::string couples =
      "couples  boat 2  boat 3  boat 4\n"
      "      1       1       1       1\n"
      "      2       5       3       1\n"
      "      3      11       5       3\n"
      "      4       -       9       5\n"
      "      5       -      11       7\n"
      "      6       -       -       9\n"
      "      7       -       -      11\n"
      "      8       -       -      13\n";
  const ToolRun text = Crossings({"--table", "--couples", "1-8", "--boat", "2-4"});
  EXPECT_TRUE(text.ExitedWith(0));
  EXPECT_EQ(text.out, couples);
  // A range with equal ends is a range of one.
  EXPECT_EQ(Crossings({"--table", "--couples", "3-3", "--boat", "2-2"}).out,
            "couples  boat 2\n      3      11\n");

  // One JSON object a cell, row by row, the same figures.
  const ToolRun json =
      Crossings({"--couples", "1-8", "--boat", "2-4", "--table", "--format", "json"});
  EXPECT_TRUE(json.ExitedWith(0));
  const std::string grid = Python(R"(
for line in sys.stdin:
    s = json.loads(line)
    assert list(s) == ["family", "n", "boat", "minimum_crossings"] and s["family"] == "couples", s
    print(s["n"], s["boat"], "-" if s["minimum_crossings"] is None else s["minimum_crossings"])
)",
                                  json.out);
  std::string expected;
  const std::vector<std::string> rows = Lines(couples);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    std::istringstream cells(rows[r]);
    std::string n, cell;
    cells >> n;
    for (int boat = 2; cells >> cell; ++boat)
      expected += n + " " + std::to_string(boat) + " " + cell + "\n";
  }
  EXPECT_EQ(grid, expected);

  // The smallest boat that works for missionaries and cannibals, n = 1 to 10: 1, 5, 11, 9, 11,
  // 9, 11, 13, 15, 17 crossings.
  const ToolRun missionaries = Crossings({"--table", "--missionaries", "1-10", "--boat", "2-4"});
  EXPECT_TRUE(missionaries.ExitedWith(0));
  std::string smallest;
  for (const std::string& row : Lines(missionaries.out)) {
    std::istringstream cells(row);
    std::string n, cell;
    cells >> n;
    while (cells >> cell && cell == "-") {
    }
    if (n != "missionaries") smallest += cell + " ";
  }
  EXPECT_EQ(smallest, "1 5 11 9 11 9 11 13 15 17 ");
}

// A file of examples/, by name.
std::string Example(const std::string& name) {
  const std::string readme = README_PATH;
  return readme.substr(0, readme.rfind('/')) + "/examples/" + name;
}

TEST(CrossingsFamily, StateGraphIsDotThatGraphvizDraws) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--dot"},
        {"--missionaries", "3", "--dot"},
        {"--couples", "2", "--boat", "3", "--dot"},
        {"--puzzle", Example("bridge-and-torch.json"), "--dot"}}) {
    const ToolRun dot = Crossings(args);
    EXPECT_TRUE(dot.ExitedWith(0)) << testing::PrintToString(args);
    const ToolRun svg = RunProgram("/usr/bin/dot", {"-Tsvg"}, dot.out);
    EXPECT_TRUE(svg.ExitedWith(0)) << testing::PrintToString(args) << svg.err;
    EXPECT_EQ(svg.err, "") << testing::PrintToString(args);
    EXPECT_NE(svg.out.find("</svg>"), std::string::npos);
  }
  // The first shortest solution in bold: 11 crossings, 12 states for the program's puzzle.
  const std::string dot = Crossings({"--dot"}).out;
  std::size_t boldEdges = 0, boldStates = 0;
  for (const std::string& line : Lines(dot)) {
    if (line.find("style=bold") != std::string::npos)
      ++(line.find(" -- ") != std::string::npos ? boldEdges : boldStates);
  }
  EXPECT_EQ(boldEdges, 11u);
  EXPECT_EQ(boldStates, 12u);
  EXPECT_NE(dot.find("s0 [label=\"AaBbCc \\\\_/ | \""), std::string::npos)
      << "the start, boat on the near bank";
}

// The edges of a DOT graph as crossings --dot writes them: "    s3 -- s7 [label=\"Aa\", ...]".
struct DotEdge {
  std::string from, to, label;
  bool bold;
};

std::vector<DotEdge> DotEdges(const std::string& dot) {
  std::vector<DotEdge> edges;
  for (const std::string& line : Lines(dot)) {
    const std::size_t dashes = line.find(" -- "), label = line.find("[label=\"");
    if (dashes == std::string::npos || label == std::string::npos) continue;
    const std::size_t from = line.find_first_not_of(' ');
    const std::size_t end = line.find('"', label + 8);
    edges.push_back({line.substr(from, dashes - from),
                     line.substr(dashes + 4, line.find(' ', dashes + 4) - dashes - 4),
                     line.substr(label + 8, end - label - 8),
                     line.find("style=bold", end) != std::string::npos});
  }
  return edges;
}

// The loads of the bold edges (their labels without the minutes) in the order of a walk from the
// start (s0) along them.
std::vector<std::string> BoldWalk(const std::vector<DotEdge>& edges) {
  std::vector<std::string> walk;
  std::vector<bool> used(edges.size(), false);
  std::string at = "s0";
  for (bool moved = true; moved;) {
    moved = false;
    for (std::size_t e = 0; e < edges.size() && !moved; ++e) {
      if (!edges[e].bold || used[e] || (edges[e].from != at && edges[e].to != at)) continue;
      used[e] = moved = true;
      walk.push_back(edges[e].label.substr(0, edges[e].label.find(" (")));
      at = edges[e].from == at ? edges[e].to : edges[e].from;
    }
  }
  EXPECT_EQ(std::count(used.begin(), used.end(), true),
            std::count_if(edges.begin(), edges.end(), [](const DotEdge& e) { return e.bold; }))
      << "the bold edges are not one path from the start";
  return walk;
}

// The loads of a listed solution, as its rows write them: before "-->", after "<--".
std::vector<std::string> ListedLoads(const std::string& listing) {
  std::vector<std::string> loads;
  for (const std::string& line : Lines(listing)) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string word; words >> word;) row.push_back(word);
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (row[k] == "-->" && k > 0) loads.push_back(row[k - 1]);
      if (row[k] == "<--" && k + 1 < row.size()) loads.push_back(row[k + 1]);
    }
  }
  return loads;
}

// What --dot draws in bold: the first shortest solution, for a timed puzzle the first fastest
// schedule (every crossing labelled with its minutes), nothing, solution N as listed, or an
// answer as far as it keeps to the rules; the graph itself is the same in each.
TEST(CrossingsDot, BoldIsWhatWasAskedFor) {
  const std::string bridge = Example("bridge-and-torch.json");
  // Bridge and torch: 5 crossings take 19 minutes at first in load order; the fastest take 17.
  const ToolRun timed = Crossings({"--puzzle", bridge, "--dot"});
  ASSERT_TRUE(timed.ExitedWith(0)) << timed.err;
  int minutes = 0;
  for (const DotEdge& e : DotEdges(timed.out)) {
    const std::size_t open = e.label.find(" (");
    ASSERT_NE(open, std::string::npos) << e.label;
    EXPECT_TRUE(e.label.ends_with(" min)")) << e.label;
    if (e.bold) minutes += std::stoi(e.label.substr(open + 2));
  }
  EXPECT_EQ(minutes, 17);
  EXPECT_EQ(BoldWalk(DotEdges(timed.out)).size(), 5u);
  EXPECT_NE(timed.out.find("the first fastest schedule in bold, 17 minutes"), std::string::npos);

  const std::string answerFile = "/tmp/crossings-dot-answer-" + std::to_string(getpid());
  struct Case {
    std::vector<std::string> args;
    std::string answer;                 // written to answerFile for --check
    std::vector<std::string> expected;  // the bold walk
    std::string caption;                // in the graph's label
  };
  const Case cases[] = {
      {{"--dot", "--no-solution"}, "", {}, "beside its bank\";"},
      {{"--dot", "7"}, "", ListedLoads(Crossings({"7"}).out), "solution 7 in bold"},
      {{"--dot", "0000845"}, "", ListedLoads(Crossings({"845"}).out), "solution 845 in bold"},
      {{"--couples", "3", "--max-crossings", "13", "--dot", "20"},
       "",
       ListedLoads(Crossings({"--max-crossings", "13", "20"}).out),
       "solution 20 in bold"},
      {{"--missionaries", "3", "--no-repeat=state", "--dot", "4"},
       "",
       ListedLoads(Crossings({"--missionaries", "3", "--no-repeat=state", "4"}).out),
       "solution 4 in bold"},
      {{"--puzzle", bridge, "--dot", "1"},
       "",
       ListedLoads(Crossings({"--puzzle", bridge, "1"}).out),
       "solution 1 in bold, "},
      {{"--dot", "--check", answerFile},
       "Aa -->\n<-- A\nbc -->\n",
       {"Aa", "A", "bc"},
       "the answer in bold\";"},
      // Wife b with husband A on the far bank at crossing 3.
      {{"--check", answerFile, "--dot"},
       "bc -->\n<-- c\nAa -->\n<-- a\n",
       {"bc", "c"},
       "the answer in bold up to crossing 2; crossing 3 breaks a rule (see --check)"},
      {{"--dot", "--check", answerFile}, "<-- A\n", {}, "first crossing breaks a rule"},
      // The second crossing goes the wrong way, though the load could come back.
      {{"--dot", "--check", answerFile},
       "Aa -->\nAa -->\n",
       {"Aa"},
       "up to crossing 1; crossing 2 breaks a rule"},
      {{"--puzzle", bridge, "--dot", "--check", answerFile},
       "12 -->\n<-- 1\n5X -->\n",
       {"12", "1", "5X"},
       "the answer in bold, 13 minutes"},
  };
  const std::vector<DotEdge> graph = DotEdges(Crossings({"--dot"}).out);
  for (const Case& c : cases) {
    const std::string name = testing::PrintToString(c.args);
    if (!c.answer.empty()) {
      std::FILE* file = std::fopen(answerFile.c_str(), "w");
      std::fputs(c.answer.c_str(), file);
      std::fclose(file);
    }
    const ToolRun run = Crossings(c.args);
    ASSERT_TRUE(run.ExitedWith(0)) << name << run.err;
    EXPECT_EQ(BoldWalk(DotEdges(run.out)), c.expected) << name;
    EXPECT_NE(run.out.find(c.caption), std::string::npos) << name << Lines(run.out)[2];
    if (c.args.size() == 2 || c.args[0] == "--check" || c.args[0] == "--dot") {
      // The program's puzzle: the graph is the one --dot draws.
      std::vector<DotEdge> edges = DotEdges(run.out);
      ASSERT_EQ(edges.size(), graph.size()) << name;
      for (std::size_t e = 0; e < edges.size(); ++e)
        EXPECT_EQ(edges[e].from + edges[e].label + edges[e].to,
                  graph[e].from + graph[e].label + graph[e].to);
    }
  }
  std::remove(answerFile.c_str());
}

// A long run started with its standard error on a terminal (a pseudo-terminal here), the other
// with it in a file. Both are stopped by a real SIGINT; a run must die of it at once (a shell
// reports status 130) and leave no progress text anywhere but on the terminal.
TEST(CrossingsFamily, LongRunShowsProgressOnATerminalAndEndsAtOnceOnInterrupt) {
  const std::vector<std::string> longRun = {"--couples", "5", "--boat", "3", "--count"};
  for (const bool onTerminal : {true, false}) {
    int terminal = -1, errFd = -1;
    std::FILE* errFile = std::tmpfile();
    if (onTerminal) {
      terminal = posix_openpt(O_RDWR | O_NOCTTY);
      ASSERT_GE(terminal, 0);
      ASSERT_EQ(grantpt(terminal), 0);
      ASSERT_EQ(unlockpt(terminal), 0);
      errFd = open(ptsname(terminal), O_RDWR | O_NOCTTY);
      ASSERT_GE(errFd, 0);
    } else {
      errFd = fileno(errFile);
    }
    std::FILE* out = std::tmpfile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(out), 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    std::vector<char*> argv = {const_cast<char*>(CROSSINGS_PATH)};
    for (const std::string& a : longRun) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, CROSSINGS_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    if (onTerminal) close(errFd);

    // On the terminal, wait for the progress line; otherwise give the run the same time.
    std::string shown;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(onTerminal ? 20 : 2);
    while (std::chrono::steady_clock::now() < deadline &&
           shown.find("searched") == std::string::npos) {
      if (!onTerminal) {
        usleep(100'000);
        continue;
      }
      pollfd ready = {terminal, POLLIN, 0};
      char buffer[256];
      if (poll(&ready, 1, 100) == 1) {
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
      }
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the run ended by itself: pick a longer one";
    const auto interrupted = std::chrono::steady_clock::now();
    kill(pid, SIGINT);
    waitpid(pid, &status, 0);
    const auto stopped = std::chrono::steady_clock::now();

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT)
        << "onTerminal " << onTerminal << ": " << status;
    EXPECT_LT(stopped - interrupted, std::chrono::milliseconds(500)) << "onTerminal " << onTerminal;
    EXPECT_EQ(ReadAll(out), "") << "a count is printed only when the count is done";
    if (onTerminal) {
      EXPECT_NE(shown.find("crossings: "), std::string::npos) << shown;
      EXPECT_NE(shown.find(" solutions so far, about "), std::string::npos) << shown;
      close(terminal);
    } else {
      EXPECT_EQ(ReadAll(errFile), "");
    }
    std::fclose(out);
    std::fclose(errFile);
  }
}

// Counts beyond 2^53 are exact integers in JSON; --large-as-string writes those (and only those)
// as strings of digits, which a reader with doubles keeps digit for digit.
TEST(CrossingsFamily, BigCountsAsStringsOnRequest) {
  const std::string read = R"(
s = json.loads(sys.stdin.read())
print(repr(s["shortest_solutions"]), repr(s["shortest_without_repeats"]), s["no_repeat"])
)";
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const Case cases[] = {
      {{"--couples", "10", "--boat", "4", "--shortest", "--format", "json"},
       "470376761431500000 None arrangement\n"},
      {{"--couples", "10", "--boat", "4", "--shortest", "--format", "json", "--large-as-string"},
       "'470376761431500000' None arrangement\n"},
      {{"--couples", "10", "--boat", "4", "--shortest", "--format", "json", "--large-as-string",
        "--no-repeat", "state"},
       "'470376761431500000' '470376761431500000' state\n"},
      {{"--couples", "3", "--shortest", "--format", "json", "--large-as-string"},
       "486 216 arrangement\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Crossings(c.args);
    EXPECT_TRUE(run.ExitedWith(0)) << testing::PrintToString(c.args) << run.err;
    EXPECT_EQ(Python(read, run.out), c.expected) << testing::PrintToString(c.args);
  }
  // Exactly 2^53 is still exact as a double, so stays a number; 2^54 is written as a string. X
  // ferries the M over one at a time, with Y's help or alone: 2^(M - 1) shortest solutions.
  for (const auto& [m, expected] :
       {std::pair{54, "9007199254740992\n"}, std::pair{55, "'18014398509481984'\n"}}) {
    const std::string description = R"({"persons": [{"label": "X"}, {"label": "Y"},
        {"label": "M", "rows": false, "count": )" +
                                    std::to_string(m) +
                                    R"(}], "boat": {"capacity": 2}, "goal": ["X", "M"]})";
    const ToolRun run = RunProgram(
        CROSSINGS_PATH, {"--puzzle", "-", "--shortest", "--format", "json", "--large-as-string"},
        description);
    EXPECT_TRUE(run.ExitedWith(0)) << run.err;
    EXPECT_EQ(Python("print(repr(json.loads(sys.stdin.read())['shortest_solutions']))", run.out),
              expected);
  }
  // Counts and statistics say which rule they follow.
  const ToolRun count =
      Crossings({"--missionaries", "3", "--no-repeat=state", "--count", "--format", "json"});
  EXPECT_EQ(count.out,
            "{\"family\":\"missionaries\",\"n\":3,\"boat\":2,\"max_crossings\":20,"
            "\"no_repeat\":\"state\",\"solutions\":4}\n");
}

// By the state rule the classic missionaries puzzle has its four shortest solutions; every
// listing follows the rule, and each solution is replayed by a checker of the rule written
// here, which allows an arrangement back only with the boat on the other side.
TEST(CrossingsFamily, StateRuleListingsReplayUnderTheRule) {
  const std::string replay =
      std::string(checkListing)
          .replace(std::string(checkListing).find("print(count)"), 12, R"(    seen = set()
    for k, (near, far) in enumerate(banks):
        state = (''.join(sorted(far)), k % 2)
        assert state not in seen, ("state repeated", s["number"], k)
        seen.add(state)
print(count)
)");
  for (const std::vector<std::string>& puzzle :
       {std::vector<std::string>{"--missionaries", "3"},
        {"--couples", "3", "--max-crossings", "13"},
        {"--missionaries", "4", "--boat", "3", "--max-crossings", "15"}}) {
    std::vector<std::string> json = puzzle, count = puzzle, stats = puzzle;
    for (auto* args : {&json, &count, &stats}) args->push_back("--no-repeat=state");
    json.insert(json.end(), {"--format", "json"});
    count.push_back("--count");
    stats.push_back("--stats");
    const ToolRun listing = Crossings(json);
    EXPECT_TRUE(listing.ExitedWith(0));
    const std::string counted = Crossings(count).out;
    EXPECT_EQ(Python(replay, listing.out), counted) << testing::PrintToString(puzzle);
    EXPECT_EQ(Lines(Crossings(stats).out).front(), "Solutions: " + Lines(counted).front());
  }
  EXPECT_EQ(Crossings({"--missionaries", "3", "--no-repeat=state", "--count"}).out, "4\n");
  EXPECT_EQ(Crossings({"--missionaries", "3", "--count"}).out, "0\n");
}

ToolRun Check(const std::vector<std::string>& puzzle, const std::string& proposal) {
  std::vector<std::string> args = puzzle;
  args.insert(args.end(), {"--check", "-"});
  return RunProgram(CROSSINGS_PATH, args, proposal);
}

// Every solution the tool lists for the program's puzzle, fed back as written: valid, and found
// at its own number in the window's order.
// The 1560 checks run four at a time: each is a process of its own, and under ASan starting one
// costs a fifth of a second.
TEST(CrossingsCheck, EveryListedSolutionIsValidAtItsNumber) {
  const std::vector<std::string> blocks = Blocks(Crossings({}).out);
  ASSERT_EQ(blocks.size(), 1560u);
  std::vector<ToolRun> runs(blocks.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&] {
      for (std::size_t n; (n = next++) < blocks.size();) runs[n] = Check({}, blocks[n]);
    });
  for (std::thread& worker : workers) worker.join();
  for (std::size_t n = 0; n < blocks.size(); ++n) {
    const ToolRun& run = runs[n];
    const std::size_t crossings = Lines(blocks[n]).size() - 2;
    ASSERT_TRUE(run.ExitedWith(0)) << n + 1 << ": " << run.out << run.err;
    ASSERT_EQ(run.out, "valid: " + std::to_string(crossings) +
                           " crossings\nshortest: " + (crossings == 11 ? "yes" : "no") +
                           " (the minimum is 11 crossings)\nwindow's order: solution " +
                           std::to_string(n + 1) + " of 1560\n");
  }
}

TEST(CrossingsCheck, NotationsAndPuzzles) {
  struct Case {
    std::vector<std::string> puzzle;
    std::string proposal;
    std::string verdict;
  };
  const std::string classic =
      "MC -->\n<-- M\nCC -->\n<-- C\nMM -->\n<-- MC\nMM -->\n<-- C\n"
      "CC -->\n<-- M\nMC -->\n";
  const Case cases[] = {
      // Bare crossings, arrows glued to the letters, blank lines and carriage returns.
      {{},
       "Aa -->\n<-- A\nbc-->\n<--a\n\nBC -->\r\n<-- Bb\nAB -->\n<-- c\nab -->\n<-- a\nac -->\n",
       "valid: 11 crossings\nshortest: yes (the minimum is 11 crossings)\n"
       "window's order: solution 1 of 1560\n"},
      // Another puzzle: no place in the window's order.
      {{"--couples", "2"},
       "Aa -->\n<-- A\nAB -->\n<-- a\nab -->\n",
       "valid: 5 crossings\nshortest: yes (the minimum is 5 crossings)\n"},
      // Under the state rule, given explicitly, a bank that comes back with the boat on the other
      // side is still only a remark.
      {{"--missionaries", "3", "--no-repeat", "state"},
       classic,
       "valid: 11 crossings\nshortest: yes (the minimum is 11 crossings)\n"
       "it comes back to the banks after crossing 1 at crossing 6\n"
       "it comes back to the banks after crossing 5 at crossing 10\n"},
      // By default an answer is judged by the puzzle's rules alone: a repeat is a remark.
      {{"--missionaries", "3"},
       classic,
       "valid: 11 crossings\nshortest: yes (the minimum is 11 crossings)\n"
       "it comes back to the banks after crossing 1 at crossing 6\n"
       "it comes back to the banks after crossing 5 at crossing 10\n"},
      {{"--puzzle", Example("missionaries-3.json")},
       classic,
       "valid: 11 crossings\nshortest: yes (the minimum is 11 crossings)\n"
       "it comes back to the banks after crossing 1 at crossing 6\n"
       "it comes back to the banks after crossing 5 at crossing 10\n"},
      // A repeat in the program's puzzle: valid, not one of the window's solutions.
      {{},
       "Aa -->\n<-- Aa\nAa -->\n<-- A\nbc -->\n<-- a\nBC -->\n<-- Bb\nAB -->\n<-- c\nab -->\n"
       "<-- a\nac -->\n",
       "valid: 13 crossings\nshortest: no (the minimum is 11 crossings)\n"
       "it comes back to the banks of the start at crossing 2\n"
       "it comes back to the banks after crossing 1 at crossing 3\n"},
      // A timed puzzle; one crossing.
      {{"--puzzle", Example("bridge-and-torch.json")},
       "1 2 -->\n<-- 1\n5 X -->\n<-- 2\n1 2 -->\n",
       "valid: 5 crossings\nshortest: yes (the minimum is 5 crossings)\n"
       "fastest: yes (17 minutes; the minimum is 17)\n"},
      {{"--couples", "1"},
       "Aa -->\n",
       "valid: 1 crossing\nshortest: yes (the minimum is 1 crossing)\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Check(c.puzzle, c.proposal);
    EXPECT_TRUE(run.ExitedWith(0)) << c.proposal << run.err;
    EXPECT_EQ(run.out, c.verdict) << c.proposal;
    EXPECT_EQ(run.err, "");
  }
}

// The description may come on standard input when the proposal is in a file, not both.
TEST(CrossingsCheck, DescriptionOnStandardInputWithTheProposalInAFile) {
  char name[] = "/tmp/crossings_check_XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  const std::string proposal = "FG -->\n";
  ASSERT_EQ(write(fd, proposal.data(), proposal.size()), static_cast<ssize_t>(proposal.size()));
  close(fd);
  const std::string description =
      R"({"persons": [{"label": "F"}, {"label": "G", "rows": false}], "boat": {"capacity": 2}})";
  const ToolRun file = RunProgram(CROSSINGS_PATH, {"--puzzle", "-", "--check", name}, description);
  EXPECT_TRUE(file.ExitedWith(0)) << file.err;
  EXPECT_EQ(file.out, "valid: 1 crossing\nshortest: yes (the minimum is 1 crossing)\n");
  const ToolRun both = RunProgram(CROSSINGS_PATH, {"--puzzle", "-", "--check", "-"}, description);
  EXPECT_TRUE(both.ExitedWith(2));
  EXPECT_NE(both.err.find("--puzzle - and --check - cannot both read standard input"),
            std::string::npos)
      << both.err;
  std::remove(name);
}

// One crossing is "1 crossing" wherever a report counts crossings.
TEST(Crossings, OneCrossingIsSingular) {
  const std::string one =
      R"({"persons": [{"label": "F", "time": 2}, {"label": "G", "rows": false, "time": 3}],
          "boat": {"capacity": 2}})";
  const std::string three = R"({"persons": [{"label": "F"}, {"label": "G"}, {"label": "H"}],
                                "boat": {"capacity": 2}})";
  struct Case {
    const std::string& description;
    std::vector<std::string> mode;
    std::string line;  // a whole line of the output or of the error
  };
  const Case cases[] = {
      {one, {"--stats"}, "   1 crossing      1"},
      {one, {}, "Solution 1 (1 crossing, 3 minutes)"},
      {one, {"--shortest"}, "First fastest solution (1 crossing, 3 minutes):"},
      {three,
       {"--max-crossings", "1"},
       "crossings: no solution has at most 1 crossing (the shortest takes 3 crossings)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--puzzle", "-"};
    args.insert(args.end(), c.mode.begin(), c.mode.end());
    const ToolRun run = RunProgram(CROSSINGS_PATH, args, c.description);
    EXPECT_NE(("\n" + run.out + run.err).find("\n" + c.line + "\n"), std::string::npos)
        << testing::PrintToString(c.mode) << ":\n"
        << run.out << run.err;
  }
}

// A broken solution: status 1 and one line naming the first crossing that breaks a rule, the
// rule and the persons.
TEST(CrossingsCheck, BrokenSolutionsNameTheFirstBrokenRule) {
  struct Case {
    std::vector<std::string> puzzle;
    std::string proposal;
    std::string message;
  };
  const Case cases[] = {
      {{},
       "bc -->\n<-- c\nAa -->\n",
       "crossing 3: wife b would be with husband A on the far bank without husband B"},
      {{},
       "Aa -->\n<-- A\nbc -->\n<-- b\nAB -->\n",
       "crossing 5: wife b would be with husband C on the near bank without husband B"},
      {{}, "Ab -->\n", "crossing 1: wife b would be with husband A in the boat without husband B"},
      {{},
       "AB -->\n",
       "crossing 1: wife a would be with husband C on the near bank without husband A"},
      {{},
       "Aa -->\n<-- a\n",
       "crossing 2: wife a would be with husband B on the near bank without husband A"},
      {{}, "Aa -->\nBb -->\n", "crossing 2: the boat is on the far bank, so it must go back (<--)"},
      {{}, "<-- A\n", "crossing 1: the boat is on the near bank, so it must go over (-->)"},
      {{}, "ABC -->\n", "crossing 1: the boat holds at most 2 persons, not 3"},
      {{}, "Aa -->\n<-- B\n", "crossing 2: husband B is not on the far bank"},
      {{"--no-repeat", "arrangement"},
       "Aa -->\n<-- Aa\n",
       "crossing 2: the banks would be as at the start (AaBbCc | ), and the banks may not come "
       "back"},
      {{},
       "Aa -->\n<-- A\nbc -->\n<-- a\nBC -->\n",
       "after crossing 5: husband A, wife a are still on the near bank"},
      {{"--couples", "1"},
       "Aa -->\n<-- a\n",
       "crossing 2: everyone is across already after crossing 1"},
      {{"--missionaries", "3"},
       "CC -->\n<-- C\nMM -->\n",
       "crossing 3: 2 cannibals would outnumber 1 missionary on the near bank"},
      {{"--missionaries", "3", "--boat", "3"},
       "MCC -->\n",
       "crossing 1: 2 cannibals would outnumber 1 missionary in the boat"},
      {{"--missionaries", "3"},
       "MC -->\n<-- C\n",
       "crossing 2: 3 cannibals would outnumber 2 missionaries on the near bank"},
      {{"--missionaries", "3"},
       "MC -->\n<-- MM\n",
       "crossing 2: the far bank has 1 missionary, not 2"},
      {{"--missionaries", "3"},
       "MC -->\n<-- CC\n",
       "crossing 2: the far bank has 1 cannibal, not 2"},
      // The classic answer comes back to an arrangement with the boat on the other side.
      {{"--missionaries", "3", "--no-repeat=arrangement"},
       "MC -->\n<-- M\nCC -->\n<-- C\nMM -->\n<-- MC\n",
       "crossing 6: the banks would be as after crossing 1 (MMCC | MC), and the banks may not come "
       "back"},
      {{"--missionaries", "3", "--no-repeat=state"},
       "CC -->\n<-- C\nCC -->\n<-- CC\n",
       "crossing 4: the banks would be as after crossing 2 (MMMCC | C), the boat on the same "
       "side, and that may not come back"},
      // The same state again after the banks came back with the boat on the other side.
      {{"--missionaries", "3", "--no-repeat=state"},
       "MC -->\n<-- M\nCC -->\n<-- C\nMM -->\n<-- MC\nMM -->\n<-- MM\n",
       "crossing 8: the banks would be as after crossing 6 (MMCC | MC), the boat on the same "
       "side, and that may not come back"},
      // Described puzzles: their own rules, the boat's and the time limit.
      {{"--puzzle", Example("wolf-goat-cabbage.json")},
       "FW -->\n",
       "crossing 1: the goat would be alone with the cabbage on the near bank, without the farmer"},
      {{"--puzzle", Example("wolf-goat-cabbage.json")},
       "WG -->\n",
       "crossing 1: nobody in the boat can row (wolf, goat)"},
      {{"--puzzle", Example("bridge-and-torch-15.json")},
       "18 -->\n<-- 1\n15 -->\n<-- 1\n12 -->\n",
       "after crossing 5: it takes 17 minutes, over the limit of 15"},
      // Start banks, rowers by crossing, loads that follow the one before, allowed loads.
      {{"--puzzle", Example("merchants-and-robbers.json")},
       "R -->\n",
       "crossing 1: the boat is on the far bank, so it must go back (<--)"},
      {{"--puzzle", Example("merchants-and-robbers.json")},
       "<-- R\nMR -->\n<-- MM\n",
       "crossing 3: the far bank has 1 merchant, not 2"},
      {{"--puzzle", Example("lions-raccoons-squirrels.json")},
       "LL -->\n<-- L\nSS -->\n",
       "crossing 3: nobody in the boat may row on crossing 3 (2 squirrels row only on crossings 1 "
       "and 2 of every 4)"},
      {{"--puzzle", Example("lions-raccoons-squirrels.json")},
       "LS -->\n",
       "crossing 1: 1 lion and 1 squirrel are not a load the boat may carry (it carries only any "
       "1 person; or any 2 persons of one kind)"},
      {{"--puzzle", Example("four-weights.json")},
       "14 -->\n<-- 1\n",
       "crossing 2: 1 kg weight weighs 1, more than 1 from the 5 of the crossing before"},
      {{"--puzzle", Example("travellers-and-thief.json")},
       "Ta -->\n",
       "crossing 1: bag a would be with the thief in the boat, without its owner, traveller A"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Check(c.puzzle, c.proposal);
    EXPECT_TRUE(run.ExitedWith(1)) << c.proposal << run.err;
    EXPECT_EQ(run.out, c.message + "\n") << c.proposal;
    EXPECT_EQ(run.err, "");
  }
}

// --statement: the puzzle alone, every constraint in words, no solution in it.
TEST(CrossingsStatement, ThePuzzleWithoutItsAnswer) {
  const ToolRun wolf = Crossings({"--statement", "--puzzle", Example("wolf-goat-cabbage.json")});
  EXPECT_TRUE(wolf.ExitedWith(0)) << wolf.err;
  EXPECT_EQ(wolf.out,
            "Wolf, goat and cabbage\n"
            "Source: Alcuin of York, Propositiones ad acuendos juvenes (about 800), problem 18\n"
            "\n"
            "Persons:\n"
            "  F = farmer\n"
            "  W = wolf\n"
            "  G = goat\n"
            "  C = cabbage\n"
            "Everyone starts on the near bank, the boat on the near bank.\n"
            "\n"
            "The boat:\n"
            "  - it carries 1 or 2 persons\n"
            "  - it cannot cross without the farmer to row\n"
            "\n"
            "Rules:\n"
            "  - the wolf and the goat may not be together without the farmer, on the banks\n"
            "  - the goat and the cabbage may not be together without the farmer, on the banks\n"
            "  (those in the boat count on the bank where it lands)\n"
            "\n"
            "Goal: everyone on the far bank, the boat on the far bank, in the fewest crossings.\n");
  // Where the persons start and end, and what the boat does, as the description has it.
  const ToolRun merchants =
      Crossings({"--statement", "--puzzle", Example("merchants-and-robbers.json")});
  EXPECT_NE(merchants.out.find("Merchants start on the near bank, robbers on the far bank, the "
                               "boat on the far bank."),
            std::string::npos)
      << merchants.out;
  EXPECT_NE(merchants.out.find("Goal: merchants on the far bank, robbers on the near bank, the "
                               "boat on the near bank"),
            std::string::npos);
  EXPECT_EQ(merchants.out.find("-->"), std::string::npos);
  const ToolRun json = Crossings({"--statement", "--couples", "2", "--format", "json"});
  EXPECT_TRUE(json.ExitedWith(2));
  EXPECT_EQ(json.out, "");
}

// Input that is not a list of crossings, or a description that is not one: status 2 and one
// line naming the file and the line (and the column where the reader knows it), without the
// pointer to the help, for the command was right.
TEST(CrossingsCheck, BadDataFilesAreNamedByFileAndLine) {
  struct Case {
    std::string proposal;
    std::string message;
  };
  const Case cases[] = {
      {"Aa -->\nhello\n", "2: 'hello' is not a crossing (write one as 'Aa -->' or '<-- A')"},
      {"Dd -->\n", "1: 'D' is nobody in this puzzle (3 couples: A-C, a-c)"},
      {"AA -->\n", "1: 'AA' names husband A twice"},
      {"Aa --> <-- A\n", "1: 'Aa --> <-- A' holds more than one crossing"},
      {"", " the proposed solution holds no crossing"},
      {"Solution 1 (11 crossings)\n\n", " the proposed solution holds no crossing"},
  };
  char folder[] = "/tmp/crossings-check-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string answer = std::string(folder) + "/answer.txt";
  for (const Case& c : cases) {
    // From standard input, and from a file by its name.
    const ToolRun piped = Check({}, c.proposal);
    EXPECT_TRUE(piped.ExitedWith(2)) << c.proposal;
    EXPECT_EQ(piped.out, "");
    EXPECT_EQ(piped.err, "crossings: <stdin>:" + c.message + "\n") << c.proposal;
    std::FILE* file = std::fopen(answer.c_str(), "w");
    std::fputs(c.proposal.c_str(), file);
    std::fclose(file);
    const ToolRun named = Crossings({"--check", answer});
    EXPECT_TRUE(named.ExitedWith(2)) << c.proposal;
    EXPECT_EQ(named.err, "crossings: " + answer + ":" + c.message + "\n") << c.proposal;
  }
  RunProgram("/bin/rm", {"-rf", folder});

  // Files that cannot be read, and a description with a mistake, the same way.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } files[] = {
      {{"--check", "/nonexistent/answer"},
       "crossings: /nonexistent/answer: cannot read it: No such file or directory\n"},
      {{"--puzzle", "/nonexistent/puzzle.json"},
       "crossings: /nonexistent/puzzle.json: cannot read it: No such file or directory\n"},
  };
  for (const auto& f : files) {
    const ToolRun run = Crossings(f.args);
    EXPECT_TRUE(run.ExitedWith(2)) << testing::PrintToString(f.args);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, f.message);
  }
  const ToolRun description =
      RunProgram(CROSSINGS_PATH, {"--puzzle", "-"}, "{\n  \"persons\": 3\n}\n");
  EXPECT_TRUE(description.ExitedWith(2));
  EXPECT_EQ(description.err.rfind("crossings: <stdin>:2:", 0), 0u) << description.err;
  EXPECT_EQ(Lines(description.err).size(), 1u) << description.err;
}

// Answers as people type them: one row a case, the puzzle, the bytes of the answer, and either
// the verdict's first line (status 0 or 1) or the one line on standard error (status 2, the
// file and line named, the line quoted).
TEST(CrossingsCheck, InputAsPeopleTypeIt) {
  struct Case {
    std::vector<std::string> puzzle;
    std::string proposal;
    int status;
    std::string first;  // the first line of standard output (0, 1) or of standard error (2)
  };
  const std::string couples11 =
      "Aa -->\n<-- A\nbc -->\n<-- a\nBC -->\n<-- Bb\nAB -->\n<-- c\nab -->\n<-- a\nac -->\n";
  const std::string valid = "valid: 11 crossings";
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
    return text;
  };
  std::string utf16 = "\xFF\xFE";
  for (const char c : couples11) utf16 += std::string{c, '\0'};
  const std::string wgc = Example("wolf-goat-cabbage.json");
  const std::string longLabels =
      std::string(README_PATH).substr(0, std::string(README_PATH).rfind('/')) +
      "/tests/tools/fixtures/long-labels.json";
  const Case cases[] = {
      {{}, "\xEF\xBB\xBF" + couples11, 0, valid},
      {{}, replaced(couples11, "\n", "\r\n"), 0, valid},
      {{}, utf16, 0, valid},
      {{},
       std::string("\xFE\xFF\x00", 3),
       2,
       "crossings: <stdin>: UTF-16 text with an odd number of bytes (save it as UTF-8)"},
      {{}, replaced(replaced(couples11, "-->", "->"), "<--", "<-"), 0, valid},
      {{}, replaced(replaced(couples11, "-->", "\xE2\x86\x92"), "<--", "\xE2\x86\x90"), 0, valid},
      {{}, "Aa --> # the first couple\n" + couples11.substr(7), 0, valid},
      {{}, "wife a, husband A -->\n<-- husband A\n" + couples11.substr(13), 0, valid},
      // The listing's own rows, and a row whose near bank is not the real one.
      {{},
       " 1  AaBbCc  Aa -->\n 2  BbCc     <-- A   Aa\n",
       1,
       "after crossing 2: husband A, husband B, wife b, husband C, wife c are still on the near "
       "bank"},
      {{},
       "1 AaBbCc Aa -->\n2 BbCc <-- A Aa\n3 ABbCc bc --> b\n",
       1,
       "crossing 3: the far bank before it holds a, not b as written"},
      {{},
       "1  AaBbC  Aa -->\n",
       1,
       "crossing 1: the near bank before it holds AaBbCc, not AaBbC as written"},
      {{},
       "Aa -->\nhello\n",
       2,
       "crossings: <stdin>:2: 'hello' is not a crossing (write one as 'Aa -->' or '<-- A')"},
      {{"--couples", "1"},
       " 1  Aa  Aa -->\n        A\n",
       1,
       "after crossing 1: the banks at the end are nobody | Aa, not as written"},
      {{},
       "Aa\n<-- A\n",
       2,
       "crossings: <stdin>:1: 'Aa' is not a crossing (write one as 'Aa -->' or '<-- A')"},
      {{},
       "Aa --> and then back\n",
       2,
       "crossings: <stdin>:1: 'Aa --> and then back' is not a crossing (write one as 'Aa -->' or "
       "'<-- A')"},
      {{},
       "Dd -->\n",
       2,
       "crossings: <stdin>:1: 'D' is nobody in this puzzle (3 couples: A-C, a-c)"},
      {{}, "AA -->\n", 2, "crossings: <stdin>:1: 'AA' names husband A twice"},
      {{},
       "Aa --> <-- A\n",
       2,
       "crossings: <stdin>:1: 'Aa --> <-- A' holds more than one crossing"},
      {{}, "", 2, "crossings: <stdin>: the proposed solution holds no crossing"},
      {{},
       "Solution 1 (11 crossings)\n\n",
       2,
       "crossings: <stdin>: the proposed solution holds no crossing"},
      // The hint in the puzzle's own labels; lower case where no two labels differ only in case.
      {{"--puzzle", wgc},
       "hello\n",
       2,
       "crossings: <stdin>:1: 'hello' is not a crossing (write one as 'FW -->' or '<-- F')"},
      {{"--puzzle", wgc},
       "fg -->\n<- f\nfw ->\n<- fg\nfc ->\n<- f\nfg ->\n",
       0,
       "valid: 7 crossings"},
      {{"--puzzle", wgc},
       "farmer goat -->\n<-- farmer\n",
       1,
       "after crossing 2: the farmer, the wolf and the cabbage are still on the near bank"},
      // Labels of two letters, by label, by name, in lower case; the listing's own rows.
      {{"--puzzle", longLabels},
       "Fa Go -->\n<-- Fa\nfarmer, wolf -->\n<-- fa go\nFa Ca -->\n<-- Fa\nFa Go ->\n",
       0,
       "valid: 7 crossings"},
      {{"--puzzle", longLabels},
       "Fa Wo -->\n",
       1,
       "crossing 1: the goat would be alone with the cabbage on the near bank, without the farmer"},
      {{"--puzzle", longLabels},
       "FaGo -->\n",
       2,
       "crossings: <stdin>:1: 'FaGo' is nobody in this puzzle (Fa for a farmer, Wo for a wolf, Go "
       "for a goat, Ca for a cabbage)"},
      // A bridge puzzle's labels are digits: "1 2 -->" is persons 1 and 2, not row 1.
      {{"--puzzle", Example("bridge-and-torch.json")},
       "1 2 -->\n",
       1,
       "after crossing 1: the slow and the slowest are still on the near bank"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Check(c.puzzle, c.proposal);
    EXPECT_TRUE(run.ExitedWith(c.status)) << c.proposal << run.err;
    const std::string& text = c.status == 2 ? run.err : run.out;
    EXPECT_EQ(text.substr(0, text.find('\n')), c.first) << c.proposal;
    if (c.status == 2) {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
  }
}

// A listing's own rows read back where labels are longer than one character: the columns are
// told apart by the listing's runs of blanks.
TEST(CrossingsCheck, LongLabelsListingReadBack) {
  const std::string longLabels =
      std::string(README_PATH).substr(0, std::string(README_PATH).rfind('/')) +
      "/tests/tools/fixtures/long-labels.json";
  const ToolRun listing = Crossings({"--puzzle", longLabels, "1"});
  ASSERT_TRUE(listing.ExitedWith(0));
  const ToolRun run = Check({"--puzzle", longLabels}, listing.out);
  EXPECT_TRUE(run.ExitedWith(0)) << run.err;
  EXPECT_EQ(run.out, "valid: 7 crossings\nshortest: yes (the minimum is 7 crossings)\n");
}

// A class at once: one block per file headed by its name; status 2 when any is unreadable, else
// 1 when any is broken; with --format json one object per file.
TEST(CrossingsCheck, SeveralFilesAtOnce) {
  char folder[] = "/tmp/crossings-class-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder;
  auto write = [&](const std::string& name, const std::string& text) {
    std::FILE* f = std::fopen((dir + "/" + name).c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return dir + "/" + name;
  };
  const std::string good = write("good.txt", "Aa -->\n<-- A\nAB -->\n<-- a\nab -->\n");
  const std::string bad = write("bad.txt", "Ab -->\n");
  const std::string junk = write("junk.txt", "hello\n");
  const std::vector<std::string> puzzle{"--couples", "2"};
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), puzzle.begin(), puzzle.end());
    return RunProgram(CROSSINGS_PATH, args);
  };
  ToolRun r = run({"--check", good, bad});
  EXPECT_TRUE(r.ExitedWith(1));
  EXPECT_EQ(r.out,
            good + ":\nvalid: 5 crossings\nshortest: yes (the minimum is 5 crossings)\n\n" + bad +
                ":\ncrossing 1: wife b would be with husband A in the boat without husband B\n");
  r = run({"--check", good, junk, bad});
  EXPECT_TRUE(r.ExitedWith(2));
  EXPECT_NE(r.out.find(junk + ":\nnot checked: 'hello' is not a crossing"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "crossings: " + junk +
                       ":1: 'hello' is not a crossing (write one as 'Aa -->' or '<-- A')\n");
  r = run({"--check", good, bad, "--format", "json"});
  EXPECT_TRUE(r.ExitedWith(1));
  EXPECT_EQ(r.out,
            "{\"file\":\"" + good +
                "\",\"readable\":true,\"valid\":true,\"crossings\":5,\"shortest\":true,"
                "\"minimum\":5,\"broken\":null,\"remarks\":[]}\n{\"file\":\"" +
                bad +
                "\",\"readable\":true,\"valid\":false,\"crossings\":1,\"broken\":{\"crossing\":1,"
                "\"sentence\":\"wife b would be with husband A in the boat without husband B\"},"
                "\"remarks\":[]}\n");
  r = run({"--check", good, "/nonexistent/file"});
  EXPECT_TRUE(r.ExitedWith(2));
  EXPECT_EQ(r.err, "crossings: /nonexistent/file: cannot read it: No such file or directory\n");
  RunProgram("/bin/rm", {"-rf", dir});
}

// The README's examples, run as written (through sh, in a scratch folder, with this build's
// crossings first on PATH) and compared byte for byte with the output the README shows: the
// layouts a reader sees (no trailing blanks, the number column's width, the --stats columns) and
// the README itself stay true together. A code block takes part when a command in it runs
// crossings; a command's output runs to the next command, less one blank separating line. The
// folder holds examples/ (a link to the checkout's), as the README's commands run from its top.
TEST(CrossingsReadme, ExamplesPrintWhatTheReadmeShows) {
  std::FILE* file = std::fopen(README_PATH, "r");
  ASSERT_NE(file, nullptr) << README_PATH;
  const std::vector<std::string> lines = Lines(ReadAll(file));
  std::fclose(file);

  struct Example {
    std::string command, output;
  };
  std::vector<std::vector<Example>> blocks;
  bool inBlock = false;
  for (const std::string& line : lines) {
    if (line.starts_with("```")) {
      inBlock = !inBlock;
      if (inBlock) blocks.emplace_back();
      continue;
    }
    if (!inBlock) continue;
    if (line.starts_with("$ "))
      blocks.back().push_back({line.substr(2), ""});
    else if (!blocks.back().empty())
      blocks.back().back().output += line + "\n";
  }
  std::erase_if(blocks, [](const std::vector<Example>& block) {
    return std::none_of(block.begin(), block.end(), [](const Example& e) {
      return e.command.find("crossings ") != std::string::npos;
    });
  });
  ASSERT_GE(blocks.size(), 2u) << "the README's examples were not found";

  const std::string tools =
      std::string(CROSSINGS_PATH).substr(0, std::string(CROSSINGS_PATH).rfind('/'));
  std::size_t examples = 0;
  for (std::vector<Example>& block : blocks) {
    char folder[] = "/tmp/crossings-readme-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string readme = README_PATH;
    RunProgram("/bin/ln", {"-s", readme.substr(0, readme.rfind('/')) + "/examples",
                           std::string(folder) + "/examples"});
    for (Example& e : block) {
      if (e.output.ends_with("\n\n")) e.output.pop_back();
      const ToolRun run = RunProgram(
          "/bin/sh",
          {"-c", "cd " + std::string(folder) + " && PATH=" + tools + ":$PATH && " + e.command});
      EXPECT_EQ(run.out, e.output) << "$ " << e.command;
      EXPECT_EQ(run.err, "") << "$ " << e.command;
      ++examples;
    }
    RunProgram("/bin/rm", {"-rf", folder});
  }
  EXPECT_GE(examples, 10u);
}

}  // namespace
