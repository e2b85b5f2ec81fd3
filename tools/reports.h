// The reports of crossings beside listings: the shortest answers of one puzzle (--shortest) and
// the table of minimum crossings over a grid of a family's puzzles (--table), as text or JSON.
#pragma once

#include "solver/state_space.h"
#include "tools/command_line.h"

void PrintShortest(const solver::StateSpace& puzzle, const Request& request);
void PrintTable(const Request& request);
