// Apart: persons who may not be together unless a protector is with them (the wolf and the goat
// without the farmer).
#pragma once

#include "solver/definition.h"

namespace solver {

class Apart final : public Rule {
public:
  // Unsafe: at least one person of each kind in together, and nobody of protectors (empty: no
  // protector helps).
  Apart(std::vector<std::size_t> together, Group protectors);
  bool Allows(const Persons& persons, Group group) const override;
  void AllowsEach(const Persons& persons, std::span<const Group> groups,
                  std::uint8_t* allowed) const override;
  // "the goat would be alone with the cabbage on the near bank, without the farmer".
  std::string Why(const Words& words, Group group, Place where) const override;
  std::string Statement(const Words& words) const override;

private:
  std::vector<std::size_t> together;
  Group protectors;
};

}  // namespace solver
