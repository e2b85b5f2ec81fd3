// WeightChange: the load's weight against the previous load's.
#include "solver/rules/weight_change.h"

namespace solver {

// Loads of equal weight share a key, so StateSpace keeps one slot for them; this holds because
// Allows reads nothing of the previous load but its weight.
long long WeightChange::PreviousKey(const Persons& persons, Group load) const {
  return persons.Weight(load);
}

bool WeightChange::Allows(const Persons& persons, const Step& step) const {
  // An empty previous load marks the first crossing, which would otherwise be measured against
  // weight 0.
  if (step.previousLoad == 0) return true;
  const long long change = persons.Weight(step.load) - persons.Weight(step.previousLoad);
  // Bounds the change both ways: with most at 10, going from 90 to 75 gives -15 and fails the
  // second test.
  return change <= most && -change <= most;
}

std::string WeightChange::Why(const Words& words, const Step& step) const {
  const Persons& persons = words.People();
  return words.Phrase(step.load) + " weigh" + (persons.Size(step.load) == 1 ? "s " : " ") +
         std::to_string(persons.Weight(step.load)) + ", more than " + std::to_string(most) +
         " from the " + std::to_string(persons.Weight(step.previousLoad)) +
         " of the crossing before";
}

std::string WeightChange::Statement(const Words&) const {
  return "each crossing's load weighs within " + std::to_string(most) +
         " of the previous crossing's (the first crossing is free)";
}

}  // namespace solver
