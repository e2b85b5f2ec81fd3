// RowersByCrossing: who rows depends on the crossing's number, as a pattern that repeats
// (squirrels row only by day, crossings 1 and 2 of every 4; raccoons only by night).
#pragma once

#include "solver/constraint.h"

namespace solver {

class RowersByCrossing final : public LoadRule {
public:
  // The persons' patterns (Kind::rowPeriod, rowCrossings) and rows say who rows when.
  explicit RowersByCrossing(const Persons& persons);
  Looks LooksAt() const override { return Looks::number; }
  int Period() const override { return period; }
  bool Allows(const Persons& persons, const Step& step) const override;
  std::string Why(const Words& words, const Step& step) const override;
  std::string Statement(const Words& words) const override;

private:
  int period = 1;
};

}  // namespace solver
