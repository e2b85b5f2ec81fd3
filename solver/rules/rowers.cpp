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
  const Persons& persons = words.People();
  int kinds = 0;
  std::size_t one = 0;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    if (persons.Count(rowers, k) > 0) {
      ++kinds;
      one = k;
    }
  }
  // "the farmer", "a robber", "one of the farmer or the son".
  const std::string who = kinds > 1                         ? "one of " + words.Kinds(rowers, true)
                          : persons.Kinds()[one].count == 1 ? words.The(one)
                                                            : "a " + persons.Kinds()[one].name;
  return "it cannot cross without " + who + " to row";
}

}  // namespace solver
