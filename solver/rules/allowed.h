// AllowedLoads: the boat may carry only the loads listed (any one person, two of one kind, a
// married couple...), the other way round from forbidden loads.
#pragma once

#include <string>
#include <vector>

#include "solver/constraint.h"

namespace solver {

// One allowed load: any `size` persons (all of one kind when alike), or one person of each
// slot (each slot the kinds it may be, as the description names it: a label or a role).
struct AllowedLoad {
  int size = 0;
  bool alike = false;
  std::vector<std::vector<std::size_t>> slots;  // empty: by size
  std::vector<std::string> names;               // each slot's name as written
  bool Matches(const Persons& persons, Group load) const;
};

class AllowedLoads final : public LoadRule {
public:
  explicit AllowedLoads(std::vector<AllowedLoad> allowed) : loads(std::move(allowed)) {}
  bool Allows(const Persons& persons, const Step& step) const override;
  std::string Why(const Words& words, const Step& step) const override;
  std::string Statement(const Words& words) const override;

private:
  // The loads in words: "any 1 person; or husband A and wife a".
  std::string Listing(const Words& words) const;
  std::vector<AllowedLoad> loads;
};

}  // namespace solver
