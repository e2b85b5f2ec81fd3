// crossings --check: proposed solutions read from files (or standard input) and judged by the
// puzzle's own rules.
#pragma once

#include <vector>

#include "solver/state_space.h"
#include "tools/command_line.h"

// Reads each of request.checkFiles ("-": standard input), one crossing a line as people write
// them, and prints one verdict a file (headed by the file's name when there are several; one
// JSON object a line with --format json): valid (no rule broken, the goal reached; repeats are
// remarks unless --no-repeat was given), shortest, fastest, and for the program's puzzle its
// number in the window's order; or the first broken rule in words. A file that cannot be read
// or holds a line that is no crossing is named on standard error as FILE[:LINE]. Returns the
// exit status: 2 when any file was unreadable, else 1 when any answer breaks a rule, else 0.
int RunCheck(const Request& request, const solver::StateSpace& puzzle);

// The crossings of the first answer in request.checkFiles, in order, read as RunCheck reads them
// (a file that cannot be read or holds a line that is no crossing ends the program with status
// 2 and one line "FILE[:LINE]: what"), for --dot --check.
struct AnswerCrossing {
  solver::Group load;
  bool over;
};
std::vector<AnswerCrossing> ReadAnswer(const Request& request, const solver::StateSpace& puzzle);
