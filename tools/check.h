// crossings --check: a proposed solution read from a file (or standard input) and replayed
// against the puzzle's rules.
#pragma once

#include <vector>

#include "solver/state_space.h"
#include "tools/command_line.h"

// Reads request.checkFile ("-": standard input), one crossing a line as listings write them, for
// the puzzle (a family's, or a described one whose labels are single letters), and prints the
// verdict. Returns the exit status: 0 for a valid solution (its crossings,
// whether it is shortest, and for the program's puzzle its number in the window's order), 1
// when a crossing breaks a rule (one line naming it, the rule and the persons). Unreadable input
// ends the program with status 2 and one line "FILE:LINE: what" (DataError).
int RunCheck(const Request& request, const solver::StateSpace& puzzle);

// The crossings of the answer in request.checkFile, in order, read as RunCheck reads them (input
// that is no list of crossings ends the program the same way), for --dot --check.
struct AnswerCrossing {
  solver::Group load;
  bool over;
};
std::vector<AnswerCrossing> ReadAnswer(const Request& request, const solver::StateSpace& puzzle);
