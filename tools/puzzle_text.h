// How reports show a puzzle: its name (a family's JSON members "family", "n", "boat" and words
// "3 couples, a boat of 2", or a described puzzle's name), its solutions' rows and columns.
#pragma once

#include <span>
#include <string>

#include "solver/state_space.h"
#include "tools/output.h"

// The JSON members that name a puzzle, without braces: "family":..,"n":..,"boat":.. for a
// family, "puzzle":NAME for a description.
std::string PuzzleJson(const solver::StateSpace& puzzle);
// One line of words: "3 couples, a boat of 2", "1 missionary and 1 cannibal, a boat of 2", or
// the description's name.
std::string PuzzleText(const solver::StateSpace& puzzle);

// A solution's rows from its loads (indices into Loads()); with the total minutes in a timed
// puzzle.
SolutionRows RowsOf(const solver::StateSpace& puzzle, std::span<const std::uint32_t> path);
// The columns of the puzzle's listings: a family's as they always were; a described puzzle's
// crossing column as wide as its longest load.
Layout LayoutOf(const solver::StateSpace& puzzle, int maxCrossings);
