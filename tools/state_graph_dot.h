// --dot: the state graph of a puzzle in Graphviz DOT.
#pragma once

#include "solver/state_space.h"

// The reachable states in columns by distance from the start, the boat drawn beside its bank,
// every crossing an edge labelled with its load, the first shortest solution in bold.
void PrintDot(const solver::StateSpace& puzzle);
