// NotOutnumbered: wherever some of one set of persons are, those of another set may not be more
// (where missionaries are, cannibals may not outnumber them).
#pragma once

#include "variants/definition.h"

namespace variants {

class NotOutnumbered final : public Rule {
public:
  // weaker and stronger: one entry a kind (kinds may repeat nowhere across the two).
  NotOutnumbered(std::vector<std::size_t> weaker, std::vector<std::size_t> stronger);
  bool Allows(const Persons& persons, Group group) const override;

private:
  std::vector<std::size_t> weaker, stronger;
};

}  // namespace variants
