// MaxWeight: the persons in the boat may weigh together at most so much.
#pragma once

#include "solver/constraint.h"

namespace solver {

class MaxWeight final : public LoadRule {
public:
  explicit MaxWeight(int limit) : most(limit) {}
  bool Allows(const Persons& persons, const Step& step) const override;
  std::string Why(const Words& words, const Step& step) const override;
  std::string Statement(const Words& words) const override;

private:
  int most;
};

}  // namespace solver
