// Partners: jealousy written once for all pairs: a protected person (a wife) may not be with a
// protector (a husband) other than her own partner unless her partner is there too.
#pragma once

#include <utility>
#include <vector>

#include "solver/definition.h"

namespace solver {

class Partners final : public Rule {
public:
  // pairs: (protector kind, protected kind), each kind of one person.
  explicit Partners(const Persons& persons, std::vector<std::pair<std::size_t, std::size_t>> pairs);
  bool Allows(const Persons& persons, Group group) const override;
  void AllowsEach(const Persons& persons, std::span<const Group> groups,
                  std::uint8_t* allowed) const override;
  // The loads that leave the bank allowed, from the structure of the rule (few of all the loads
  // that fit): used when every person is a kind of one and the pairs cover the protectors.
  bool LoadsLeavingAllowed(const Persons& persons, Group bank, int capacity,
                           std::vector<Group>& loads) const override;
  // "wife a would be with husband C on the near bank without husband A": the first protected
  // one without her partner, with the first other protector there.
  std::string Why(const Words& words, Group group, Place where) const override;
  std::string Statement(const Words& words) const override;

private:
  std::vector<std::pair<std::size_t, std::size_t>> kindPairs;  // (protector kind, protected kind)
  std::vector<std::pair<Group, Group>> pairs;                  // (protector bit, protected bit)
  Group protectors = 0, protectedOnes = 0;
  bool shortcut = false;
  bool adjacent = false;     // single persons, each protected one's bit just above her partner's
  bool interleaved = false;  // adjacent, and pair i at bits 2i and 2i + 1 (the couples' layout)
};

}  // namespace solver
