// The command line of crossings: its options read as getopt_long reads them, checked, and turned
// into one request; bad usage ends the program with one line and status 2.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solver/no_repeat.h"
#include "solver/state_space.h"

// What a run does.
enum class Task {
  help,
  version,
  list,
  listOne,
  count,
  stats,
  shortest,
  table,
  dot,
  check,
  statement
};

struct Request {
  Task task = Task::list;
  bool json = false;  // --format json
  // --large-as-string: JSON counts beyond 2^53 (where doubles lose digits) written as strings.
  bool bigAsString = false;
  // --no-repeat: what a listing may not visit twice (the arrangement alone, the window's rule,
  // or the arrangement with the boat's side).
  solver::NoRepeat noRepeat = solver::NoRepeat::Arrangement;
  // No family option: the program's own puzzle (3 couples), built as the couples family's
  // definition like any other; listed in the window's order (the solver's load order for 3
  // couples and a boat of 2 is the engine's).
  bool familyGiven = false;
  solver::Family family = solver::Family::Couples;
  solver::Range n{3, 3};     // a range only with --table
  solver::Range boat{2, 2};  // likewise
  int maxCrossings = 20;
  std::string_view solution;  // the N of listOne and --dot N, as written (decimal digits)
  // --check: the files to read, "-" for standard input; more than one: a class at once.
  std::vector<std::string_view> checkFiles;
  // --no-repeat was given: with --check a repeat breaks the answer instead of being a remark.
  bool noRepeatGiven = false;
  // --dot: what it draws in bold: the first shortest solution (or fastest schedule, when
  // timed), nothing (--no-solution), solution N (--dot N) or an answer (--dot --check FILE).
  enum class Drawn { best, nothing, solution, answer };
  Drawn drawn = Drawn::best;
  // --puzzle FILE: a described puzzle ("-": standard input) instead of a family's.
  bool puzzleGiven = false;
  std::string_view puzzleFile;

  // The window's own puzzle as the window has it (3 couples, a boat of 2, at most 20 crossings,
  // the window's rule): --check then gives its number in the window's order.
  bool IsProgramPuzzle() const {
    return !familyGiven && !puzzleGiven && boat.low == 2 && boat.high == 2 && maxCrossings == 20 &&
           noRepeat == solver::NoRepeat::Arrangement;
  }
  // The one puzzle asked for (outside --table, n and boat are single values).
  solver::Description OnePuzzle() const { return {family, n.low, boat.low}; }
};

Request ReadRequest(int argc, char** argv);

// Bad usage: one line on standard error naming the problem, then where to read more; exit
// status 2.
[[noreturn]] void UsageError(const std::string& message);

// Bad data in a file the command line names (a description, an answer): one line
// "FILE:LINE:COLUMN: what" on standard error, without the pointer to the help (the command
// was right, the file is not); exit status 2. A line or column of 0 is left out; file "-" is
// shown as <stdin>.
[[noreturn]] void DataError(std::string_view file, std::size_t line, std::size_t column,
                            const std::string& what);

// An argument as a message quotes it: in single quotes, control characters and bytes that are
// not UTF-8 escaped, cut after 40 characters.
std::string Shown(std::string_view arg);
