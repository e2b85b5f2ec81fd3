// Goal: who is still missing on the far bank, who should not be there, or where the boat is.
#include "solver/rules/goal.h"

namespace solver {

bool Goal::Allows(const Persons&, const Finish& finish) const {
  return finish.far == goal && finish.boatFar == boatFar;
}

std::string Goal::Why(const Words& words, const Finish& finish) const {
  const Persons& persons = words.People();
  Group missing = 0, extra = 0;
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    const int want = persons.Count(goal, k), there = persons.Count(finish.far, k);
    if (want > there) missing += persons.Unit(k) * static_cast<Group>(want - there);
    if (there > want) extra += persons.Unit(k) * static_cast<Group>(there - want);
  }
  if (missing != 0) {
    // Everyone has to go across: who is left behind. Names of their own are listed as the
    // families' sentence always listed them ("husband A, wife a"); where a common noun is among
    // them, the sentence names them as speech does ("the wolf and the cabbage").
    if (goal == persons.Everyone()) {
      bool commonNoun = false;
      for (std::size_t k = 0; k < persons.KindCount(); ++k)
        if (persons.Count(missing, k) != 0 && persons.Kinds()[k].count == 1 &&
            words.The(k).starts_with("the "))
          commonNoun = true;
      return (commonNoun ? words.Phrase(missing) : words.List(missing)) +
             (persons.Size(missing) == 1 ? " is" : " are") + " still on the near bank";
    }
    return words.Phrase(missing) + " should end on the far bank";
  }
  if (extra != 0) return words.Phrase(extra) + " should end on the near bank";
  return std::string("the boat should end on the ") + (boatFar ? "far" : "near") + " bank";
}

std::string Goal::WhyPast(const Words& words, const Finish& finish) const {
  return std::string(goal == words.People().Everyone() ? "everyone is across"
                                                       : "the goal is reached") +
         " already after crossing " + std::to_string(finish.crossings);
}

}  // namespace solver
