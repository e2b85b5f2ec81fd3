// MaxWeight: the sum of the load's weights against the boat's limit.
#include "solver/rules/weight.h"

namespace solver {

namespace {

long long WeightOf(const Persons& persons, Group load) {
  long long weight = 0;
  for (std::size_t k = 0; k < persons.KindCount(); ++k)
    weight += static_cast<long long>(persons.Count(load, k)) * persons.Kinds()[k].weight;
  return weight;
}

}  // namespace

bool MaxWeight::Allows(const Persons& persons, const Step& step) const {
  return WeightOf(persons, step.load) <= most;
}

std::string MaxWeight::Why(const Words& words, const Step& step) const {
  const bool one = words.People().Size(step.load) == 1;
  return words.Phrase(step.load) + (one ? " weighs " : " weigh ") +
         std::to_string(WeightOf(words.People(), step.load)) + (one ? "" : " together") +
         ", but the boat carries at most " + std::to_string(most);
}

std::string MaxWeight::Statement(const Words&) const {
  return "it carries a load weighing at most " + std::to_string(most);
}

}  // namespace solver
