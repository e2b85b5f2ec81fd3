// Listings of solutions (every one, or number N), their count and their statistics, in text or
// JSON, from the solver lister.
#pragma once

#include "solver/state_space.h"
#include "tools/command_line.h"

// Runs request.task (list, listOne, count or stats) on the puzzle with request.maxCrossings.
// An empty listing writes nothing on standard output and says why on standard error.
void RunListing(const Request& request, const solver::StateSpace& puzzle);
