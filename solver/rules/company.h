// NeedsCompany: when any of some persons is in the boat, one of others must be too (the thief
// crosses only with the policeman).
#pragma once

#include "solver/constraint.h"

namespace solver {

class NeedsCompany final : public LoadRule {
public:
  NeedsCompany(Group needing, Group company) : who(needing), with(company) {}
  bool Allows(const Persons& persons, const Step& step) const override;
  std::string Why(const Words& words, const Step& step) const override;
  std::string Statement(const Words& words) const override;

private:
  Group who, with;
};

}  // namespace solver
