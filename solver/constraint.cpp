// Constraint: the places' words and the one-by-one default of a rule's batch check.
#include "solver/constraint.h"

namespace solver {

const char* PlaceWords(Place place) {
  switch (place) {
    case Place::nearBank: return "on the near bank";
    case Place::farBank: return "on the far bank";
    case Place::boat: break;
  }
  return "in the boat";
}

void Rule::AllowsEach(const Persons& persons, std::span<const Group> groups,
                      std::uint8_t* allowed) const {
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (!Allows(persons, groups[i])) allowed[i] = 0;
  }
}

}  // namespace solver
