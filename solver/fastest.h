// Fastest: the least-time schedules of a timed puzzle, the time fields of a ShortestAnswer.
#pragma once

#include "solver/no_repeat.h"
#include "solver/shortest.h"
#include "solver/state_space.h"

namespace solver {

// The fastest schedules of a timed puzzle (fills the time fields of answer). Under
// NoRepeat::State the first is the first in load order (a least-time schedule never comes back
// to a state).
void Fastest(const StateSpace& puzzle, ShortestAnswer& answer,
             NoRepeat rule = NoRepeat::Arrangement);

}  // namespace solver
