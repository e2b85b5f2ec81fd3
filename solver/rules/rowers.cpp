// Rowers: the load meets the rowers, kind by kind.
#include "solver/rules/rowers.h"

namespace solver {

bool Rowers::Allows(const Persons& persons, const Step& step) const {
  return Words(persons).Meet(step.load, rowers);
}

std::string Rowers::Why(const Words& words, const Step& step) const {
  return "nobody in the boat can row (" + words.List(step.load) + ")";
}

std::string Rowers::Statement(const Words& words) const {
  return "it cannot cross without one of " + words.Kinds(rowers, true) + " to row";
}

}  // namespace solver
