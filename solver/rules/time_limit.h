// TimeLimit: the journey may take at most so many minutes.
#pragma once

#include "solver/constraint.h"

namespace solver {

class TimeLimit final : public EndRule {
public:
  explicit TimeLimit(int most) : minutes(most) {}
  bool Allows(const Persons& persons, const Finish& finish) const override;
  std::string Why(const Words& words, const Finish& finish) const override;

private:
  int minutes;
};

}  // namespace solver
