// Goal: the journey ends with exactly the goal's persons on the far bank, the boat on its bank.
#pragma once

#include "solver/constraint.h"

namespace solver {

class Goal final : public EndRule {
public:
  Goal(Group wanted, bool boatEndsFar) : goal(wanted), boatFar(boatEndsFar) {}
  bool Allows(const Persons& persons, const Finish& finish) const override;
  std::string Why(const Words& words, const Finish& finish) const override;
  // A crossing made after the goal was reached, in crossings (finish: the state before it).
  std::string WhyPast(const Words& words, const Finish& finish) const;

private:
  Group goal;
  bool boatFar;
};

}  // namespace solver
