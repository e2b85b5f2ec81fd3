// Apart: the group is unsafe only when every kind of the set is there and no protector is.
#include "solver/rules/apart.h"

namespace solver {

Apart::Apart(std::vector<std::size_t> t, Group p) : together(std::move(t)), protectors(p) {}

bool Apart::Allows(const Persons& persons, Group group) const {
  for (std::size_t k : together) {
    if (persons.Count(group, k) == 0) return true;
  }
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    if (persons.Count(protectors, k) > 0 && persons.Count(group, k) > 0) return true;
  }
  return false;
}

// The same check inlined in one loop (the class is final, so the call is not virtual).
void Apart::AllowsEach(const Persons& persons, std::span<const Group> groups,
                       std::uint8_t* allowed) const {
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (!Apart::Allows(persons, groups[i])) allowed[i] = 0;
  }
}

std::string Apart::Statement(const Persons& persons) const {
  Group set = 0;
  for (std::size_t k : together)
    set += persons.Unit(k) * static_cast<Group>(persons.Kinds()[k].count);
  const bool one = together.size() == 1;
  return persons.Names(set) + (one ? " may not be together" : " may not be together") +
         (protectors != 0 ? " without " + persons.Names(protectors, "or") : "");
}

}  // namespace solver
