// --dot: the state graph of a puzzle in Graphviz DOT.
#pragma once

#include "solver/state_space.h"
#include "tools/command_line.h"

// The reachable states in columns by distance from the start, the boat drawn beside its bank,
// every crossing an edge labelled with its load (and its minutes when the puzzle is timed), and
// in bold what request.drawn asks for: the first shortest solution (for a timed puzzle the first
// fastest schedule), nothing, solution N as listed, or an answer as far as it keeps to the rules.
void PrintDot(const Request& request, const solver::StateSpace& puzzle);
