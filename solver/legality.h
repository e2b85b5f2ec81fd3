// Legality: the one place that asks a puzzle's constraints whether a crossing, a group or the end
// of a journey is allowed, and, for --check and the tests, which constraint is broken first and
// why in a sentence.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "solver/constraint.h"
#include "solver/definition.h"
#include "solver/words.h"

namespace solver {

class Goal;

class Legality {
public:
  // Keeps what it needs of the definition (the rules are shared, not copied): copies and moves
  // of a Legality stand on their own.
  explicit Legality(const Definition& definition);

  // Words for the persons, valid while this Legality lives.
  Words Naming() const { return Words(persons); }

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
  Persons persons;
  bool boatBankCounts = true;
  std::vector<std::shared_ptr<const Rule>> rules;  // keeps the rules of the two lists below
  std::vector<const Rule*> bankRules, boatGroupRules;
  std::vector<std::shared_ptr<const LoadRule>> loadRules;  // capacity first, then the boat's
  std::vector<std::shared_ptr<const EndRule>> endRules;    // goal, time limit
  std::shared_ptr<const Goal> goal;
};

}  // namespace solver
