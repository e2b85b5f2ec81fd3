// Legality: the one place that asks a puzzle's constraints whether a crossing, a group or the end
// of a journey is allowed, and, for --check and the tests, which constraint is broken first and
// why in a sentence.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "solver/constraint.h"
#include "solver/definition.h"
#include "solver/rules/capacity.h"
#include "solver/rules/goal.h"
#include "solver/rules/time_limit.h"
#include "solver/words.h"

namespace solver {

class Legality {
public:
  // The definition must outlive the legality and stay where it is (a StateSpace, which holds
  // both, is neither copied nor moved): building one makes no copy of the persons or the rules,
  // for a table of many small puzzles builds a state space for each.
  explicit Legality(const Definition& definition);
  Legality(const Legality&) = delete;
  Legality& operator=(const Legality&) = delete;

  // Words for the persons, valid while the definition lives.
  Words Naming() const { return Words(definition.persons); }

  // --- Deciding (the state space's tables come from these)
  // A group obeys every rule that applies on a bank.
  bool GroupIsSafe(Group group) const;
  // A load may cross whatever came before: its size and every rule of the load alone, and the
  // rules that apply in the boat.
  bool LoadIsLegal(Group load) const;
  // Every rule of the boat looks at the load alone (the state space can table the loads).
  bool LoadsOnly() const;
  // The rules that look further, for a phased search: the length of the crossings' pattern (the
  // least common multiple of the rules' periods), whether some rule looks at the load before
  // and what those rules keep of a load, and a crossing against those rules alone (a load that
  // LoadIsLegal passed).
  int Period() const;
  bool FollowsPrevious() const;
  std::vector<long long> PreviousKeys(Group load) const;
  bool StepIsLegal(const Step& step) const;

  // --- Deciding and explaining: the first constraint broken, as one sentence without the
  // crossing's number; empty when none is. In order: the boat's side, an empty boat, the
  // capacity, the load standing on the boat's bank, the rules of the boat in the definition's
  // order, the rules in the boat, then the bank the boat leaves and the bank it reaches (when
  // the boat's bank counts).
  std::string Broken(const Step& step) const;
  // A crossing after the goal is reached ("everyone is across already after crossing 3"), or
  // empty.
  std::string PastGoal(const Step& step) const;
  // The end: the goal, then the time limit.
  std::string Broken(const Finish& finish) const;

  // The rules of each place, for those that check them one by one (the state space).
  const std::vector<const Rule*>& BankRules() const { return bankRules; }
  const std::vector<const Rule*>& BoatGroupRules() const { return boatGroupRules; }

private:
  const Definition& definition;
  // The capacity, the goal and the time limit are data the search needs as numbers too; their
  // rules are made here from that data.
  Capacity capacity;
  Goal goal;
  std::optional<TimeLimit> timeLimit;
  std::vector<const Rule*> bankRules, boatGroupRules;
  std::vector<const LoadRule*> loadRules;  // the capacity first, then the boat's
};

}  // namespace solver
