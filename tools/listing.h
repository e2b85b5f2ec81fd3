// Listings of solutions (every one, or number N), their count and their statistics, in text or
// JSON, from the solver lister.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/state_space.h"
#include "tools/command_line.h"

// Runs request.task (list, listOne, count or stats) on the puzzle with request.maxCrossings.
// An empty listing writes nothing on standard output and says why on standard error.
void RunListing(const Request& request, const solver::StateSpace& puzzle);

// The loads of solution request.solution as the listing numbers it (with request.maxCrossings
// and request.noRepeat), for --dot N; a number that is no solution ends the program as bad
// usage, as it does for a listing of it.
std::vector<std::uint32_t> ListedPath(const Request& request, const solver::StateSpace& puzzle);
