// ForbiddenLoads: loads that may not cross, exactly as listed.
#pragma once

#include <vector>

#include "solver/constraint.h"

namespace solver {

class ForbiddenLoads final : public LoadRule {
public:
  explicit ForbiddenLoads(std::vector<Group> refused) : loads(std::move(refused)) {}
  bool Allows(const Persons& persons, const Step& step) const override;
  std::string Why(const Words& words, const Step& step) const override;
  std::string Statement(const Words& words) const override;

private:
  std::vector<Group> loads;
};

}  // namespace solver
