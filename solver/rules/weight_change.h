// WeightChange: each crossing's load weighs within so much of the previous crossing's (the four
// weights, whose lift must stay balanced); the first crossing is free.
#pragma once

#include "solver/constraint.h"

namespace solver {

class WeightChange final : public LoadRule {
public:
  explicit WeightChange(int limit) : most(limit) {}
  Looks LooksAt() const override { return Looks::previousLoad; }
  long long PreviousKey(const Persons& persons, Group load) const override;
  bool Allows(const Persons& persons, const Step& step) const override;
  std::string Why(const Words& words, const Step& step) const override;
  std::string Statement(const Words& words) const override;

private:
  int most;
};

}  // namespace solver
