// --statement: the puzzle alone, as a teacher hands it out: name, source and story, the persons
// with their labels, the boat, the rules in words and the goal; no answer.
#pragma once

#include "solver/state_space.h"

void PrintStatement(const solver::StateSpace& puzzle);
