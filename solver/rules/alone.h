// CrossesAlone: persons who cross only with nobody else in the boat.
#pragma once

#include "solver/constraint.h"

namespace solver {

class CrossesAlone final : public LoadRule {
public:
  explicit CrossesAlone(Group alone) : loners(alone) {}
  bool Allows(const Persons& persons, const Step& step) const override;
  std::string Why(const Words& words, const Step& step) const override;
  std::string Statement(const Words& words) const override;

private:
  Group loners;
};

}  // namespace solver
