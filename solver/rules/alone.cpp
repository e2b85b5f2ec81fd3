// CrossesAlone: a load of two or more may hold none of them.
#include "solver/rules/alone.h"

namespace solver {

bool CrossesAlone::Allows(const Persons& persons, const Step& step) const {
  // A load of one passes even if that person is a loner; two loners together make a load of two
  // and are refused.
  return persons.Size(step.load) <= 1 || !Words(persons).Meet(step.load, loners);
}

std::string CrossesAlone::Why(const Words& words, const Step& step) const {
  // Narrowed to the loners in this load, so their companions are not named or counted for the
  // wording.
  const Group aboard = words.OfKinds(step.load, loners);
  return words.Phrase(aboard) + (words.People().Size(aboard) == 1 ? " may cross only alone"
                                                                  : " may each cross only alone");
}

std::string CrossesAlone::Statement(const Words& words) const {
  // Counts the whole group: with two loners this says "each", while Why does not if only one is
  // aboard.
  return words.Kinds(loners) + (words.People().Size(loners) == 1 ? " may cross only alone"
                                                                 : " may each cross only alone");
}

}  // namespace solver
