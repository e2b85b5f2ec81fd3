// AllowedLoads: the load against each allowed one, slots filled one person at a time.
#include "solver/rules/allowed.h"

#include <algorithm>

namespace solver {

bool AllowedLoad::Matches(const Persons& persons, Group load) const {
  if (slots.empty()) {
    if (persons.Size(load) != size) return false;
    if (!alike) return true;
    int kinds = 0;
    for (std::size_t k = 0; k < persons.KindCount(); ++k)
      kinds += persons.Count(load, k) > 0 ? 1 : 0;
    return kinds == 1;
  }
  if (persons.Size(load) != static_cast<int>(slots.size())) return false;
  // One person of the load to each slot, tried in turn (loads are a few persons).
  std::vector<int> left(persons.KindCount());
  for (std::size_t k = 0; k < left.size(); ++k) left[k] = persons.Count(load, k);
  auto fill = [&](auto&& self, std::size_t slot) -> bool {
    if (slot == slots.size()) return true;
    for (std::size_t k : slots[slot]) {
      if (left[k] == 0) continue;
      --left[k];
      const bool done = self(self, slot + 1);
      ++left[k];
      if (done) return true;
    }
    return false;
  };
  return fill(fill, 0);
}

bool AllowedLoads::Allows(const Persons& persons, const Step& step) const {
  return std::any_of(loads.begin(), loads.end(),
                     [&](const AllowedLoad& load) { return load.Matches(persons, step.load); });
}

std::string AllowedLoads::Why(const Words& words, const Step& step) const {
  return words.Phrase(step.load) + " " + (words.People().Size(step.load) == 1 ? "is" : "are") +
         " not a load the boat may carry (it carries only " + Listing(words) + ")";
}

std::string AllowedLoads::Statement(const Words& words) const {
  return "it may carry only: " + Listing(words);
}

std::string AllowedLoads::Listing(const Words& words) const {
  const Persons& persons = words.People();
  std::string text;
  for (std::size_t i = 0; i < loads.size(); ++i) {
    const AllowedLoad& load = loads[i];
    if (i > 0) text += i + 1 == loads.size() ? "; or " : "; ";
    if (load.slots.empty()) {
      text += "any " + std::to_string(load.size) + (load.size == 1 ? " person" : " persons") +
              (load.alike ? " of one kind" : "");
      continue;
    }
    for (std::size_t s = 0; s < load.slots.size(); ++s) {
      // A kind of one by its name; else "a" and the kind's name or the role as written.
      const Kind& kind = persons.Kinds()[load.slots[s][0]];
      const bool byLabel = load.slots[s].size() == 1 && kind.label == load.names[s];
      if (s > 0) text += s + 1 == load.slots.size() ? " and " : ", ";
      text += byLabel && kind.count == 1 ? words.The(load.slots[s][0])
                                         : "a " + (byLabel ? kind.name : load.names[s]);
    }
  }
  return text;
}

}  // namespace solver
