// NotOutnumbered: wherever some of one set of persons are, those of another set may not be more
// (where missionaries are, cannibals may not outnumber them).
#pragma once

#include "solver/definition.h"

namespace solver {

class NotOutnumbered final : public Rule {
public:
  // weaker and stronger: one entry a kind (kinds may repeat nowhere across the two).
  NotOutnumbered(const Persons& persons, std::vector<std::size_t> weaker,
                 std::vector<std::size_t> stronger);
  bool Allows(const Persons& persons, Group group) const override;
  void AllowsEach(const Persons& persons, std::span<const Group> groups,
                  std::uint8_t* allowed) const override;
  // "3 cannibals would outnumber 1 missionary on the near bank".
  std::string Why(const Words& words, Group group, Place where) const override;
  std::string Statement(const Words& words) const override;

private:
  std::vector<std::size_t> weaker, stronger;
  Group weakerAll = 0, strongerAll = 0;  // everyone of each side
  // One kind on each side (missionaries and cannibals): their fields, read without a loop.
  bool oneEach = false;
  int weakShift = 0, strongShift = 0;
  Group weakMask = 0, strongMask = 0;
};

}  // namespace solver
