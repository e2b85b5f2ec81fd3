// Rowers: the load meets the rowers, kind by kind.
#include "solver/rules/rowers.h"

namespace solver {

bool Rowers::Allows(const Persons& persons, const Step& step) const {
  return Words(persons).Meet(step.load, rowers);
}

std::string Rowers::Why(const Words& words, const Step& step) const {
  return "nobody in the boat can row (" + words.List(step.load) + ")";
}

}  // namespace solver
