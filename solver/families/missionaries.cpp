// n missionaries (M) and n cannibals (C) with a boat of k, as a definition: wherever missionaries
// are, on a bank or in the boat, the cannibals there may not outnumber them.
#include <memory>

#include "solver/family.h"
#include "solver/rules/outnumber.h"

namespace solver {

Definition MissionariesDefinition(int n, int boat) {
  Definition d;
  const std::string count = std::to_string(n);
  const bool one = n == 1;
  d.name = count + (one ? " missionary and " : " missionaries and ") + count +
           (one ? " cannibal" : " cannibals") + ", a boat of " + std::to_string(boat);
  d.persons = Persons({{"missionary", "M", n, 0, 0, true, "missionary"},
                       {"cannibal", "C", n, 0, 0, true, "cannibal"}});
  d.boat.capacity = boat;
  d.rules.push_back(std::make_shared<NotOutnumbered>(d.persons, std::vector<std::size_t>{0},
                                                     std::vector<std::size_t>{1}));
  d.goal = d.persons.Everyone();
  return d;
}

}  // namespace solver
