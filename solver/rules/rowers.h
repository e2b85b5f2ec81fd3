// Rowers: somebody in the boat must be able to row.
#pragma once

#include "solver/constraint.h"

namespace solver {

class Rowers final : public LoadRule {
public:
  // rowers: everyone who can row.
  explicit Rowers(Group canRow) : rowers(canRow) {}
  bool Allows(const Persons& persons, const Step& step) const override;
  std::string Why(const Words& words, const Step& step) const override;
  std::string Statement(const Words& words) const override;

private:
  Group rowers;
};

}  // namespace solver
