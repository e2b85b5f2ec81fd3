// Group rules: one rule for what would take many pairwise ones: a whole set that may not be
// left together without the rest of it, owned persons who may not be with others unless their
// owner is there, and how many of a set a group may hold.
#pragma once

#include <utility>
#include <vector>

#include "solver/constraint.h"

namespace solver {

// No two or more of the members without all of them, unless a protector is there (four
// neighbours of whom no two may be left alone together without the others).
class NotLeftTogether final : public Rule {
public:
  NotLeftTogether(const Persons& persons, Group members, Group protectors);
  bool Allows(const Persons& persons, Group group) const override;
  std::string Why(const Words& words, Group group, Place where) const override;
  std::string Statement(const Words& words) const override;

private:
  Group members, protectors;
  int all;  // how many persons the members are
};

// Each owned person may not be with any of the threats (itself aside) unless its owner is there
// (robbers and the travellers' bags).
class Owned final : public Rule {
public:
  // owned: (owned kind, its owner's kind); threats: a group of whole kinds.
  Owned(std::vector<std::pair<std::size_t, std::size_t>> owned, Group threats);
  bool Allows(const Persons& persons, Group group) const override;
  std::string Why(const Words& words, Group group, Place where) const override;
  std::string Statement(const Words& words) const override;

private:
  // The first owned kind the group leaves with a threat and without its owner, or -1.
  int Unguarded(const Persons& persons, Group group) const;
  std::vector<std::pair<std::size_t, std::size_t>> owned;
  Group threats;
};

// A group holds at most (or, when it holds anyone, exactly) `number` persons of a set.
class NumberOf final : public Rule {
public:
  NumberOf(Group set, int number, bool exactly);
  bool Allows(const Persons& persons, Group group) const override;
  std::string Why(const Words& words, Group group, Place where) const override;
  std::string Statement(const Words& words) const override;

private:
  Group set;
  int number;
  bool exactly;
};

}  // namespace solver
