// Capacity: a load holds at least one person and at most as many as the boat holds.
#pragma once

#include "solver/constraint.h"

namespace solver {

class Capacity final : public LoadRule {
public:
  explicit Capacity(int persons) : most(persons) {}
  bool Allows(const Persons& persons, const Step& step) const override;
  std::string Why(const Words& words, const Step& step) const override;
  std::string Statement(const Words& words) const override;

private:
  int most;
};

}  // namespace solver
