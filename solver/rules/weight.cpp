// MaxWeight: the sum of the load's weights against the boat's limit.
#include "solver/rules/weight.h"

namespace solver {

bool MaxWeight::Allows(const Persons& persons, const Step& step) const {
  // The limit is inclusive: with most at 100, a load of 100 may cross and one of 101 may not.
  return persons.Weight(step.load) <= most;
}

std::string MaxWeight::Why(const Words& words, const Step& step) const {
  // A single person takes the singular verb and drops "together", which only makes sense for a
  // sum.
  const bool one = words.People().Size(step.load) == 1;
  return words.Phrase(step.load) + (one ? " weighs " : " weigh ") +
         std::to_string(words.People().Weight(step.load)) + (one ? "" : " together") +
         ", but the boat carries at most " + std::to_string(most);
}

std::string MaxWeight::Statement(const Words&) const {
  return "it carries a load weighing at most " + std::to_string(most);
}

}  // namespace solver
