// n jealous couples with a boat of k, as a definition: husbands A B C ..., wives a b c ...; no
// wife with another man unless her husband is there, on either bank or in the boat.
#include <memory>

#include "solver/family.h"
#include "solver/rules/partners.h"

namespace solver {

Definition CouplesDefinition(int n, int boat) {
  Definition d;
  d.name =
      std::to_string(n) + (n == 1 ? " couple" : " couples") + ", a boat of " + std::to_string(boat);
  // Kinds in the order A a B b ..., so that texts and loads read in that order; letters beyond
  // the 26th couple are '?'.
  std::vector<Kind> kinds;
  for (int k = 0; k < n; ++k) {
    const char upper = k < 26 ? static_cast<char>('A' + k) : '?';
    const char lower = k < 26 ? static_cast<char>('a' + k) : '?';
    kinds.push_back(
        {std::string("husband ") + upper, std::string(1, upper), 1, 0, 0, true, "husband"});
    kinds.push_back({std::string("wife ") + lower, std::string(1, lower), 1, 0, 0, true, "wife"});
  }
  d.persons = Persons(std::move(kinds));
  d.boat.capacity = boat;
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
    pairs.emplace_back(2 * k, 2 * k + 1);
  d.rules.push_back(std::make_shared<Partners>(d.persons, std::move(pairs)));
  d.goal = d.persons.Everyone();
  return d;
}

}  // namespace solver
