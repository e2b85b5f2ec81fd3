// Legality: the constraints of a definition in the order they are reported, asked one by one.
#include "solver/legality.h"

#include <numeric>

namespace solver {

// Sorts a definition's constraints into lists once, then answers each question by walking a list
// in order and stopping at the first constraint that decides it. The bank and boat lists hold
// plain pointers to rules the definition owns, and a rule with both flags set stands in both.
// LooksAt divides the load rules between LoadIsLegal, which takes those of the load alone, and
// StepIsLegal, which takes the rest. The Broken overloads ask about a whole step or finish and
// turn the first failure into a sentence.
Legality::Legality(const Definition& d)
    : definition(d), capacity(d.boat.capacity), goal(d.goal, d.goalBoatFar) {
  if (d.timeLimit) timeLimit.emplace(*d.timeLimit);
  for (const auto& rule : d.rules) {
    if (rule->onBanks) bankRules.push_back(rule.get());
    if (rule->inBoat) boatGroupRules.push_back(rule.get());
  }
  loadRules.reserve(1 + d.boatRules.size());
  loadRules.push_back(&capacity);
  for (const auto& rule : d.boatRules) loadRules.push_back(rule.get());
}

bool Legality::GroupIsSafe(Group group) const {
  for (const Rule* rule : bankRules) {
    if (!rule->Allows(definition.persons, group)) return false;
  }
  return true;
}

bool Legality::LoadsOnly() const {
  for (const LoadRule* rule : loadRules) {
    if (rule->LooksAt() != LoadRule::Looks::load) return false;
  }
  return true;
}

int Legality::Period() const {
  // Stays 1 when no rule depends on the crossing's number; periods of 4 and 6 give 12, the
  // shortest pattern that fits both.
  int period = 1;
  for (const LoadRule* rule : loadRules) {
    if (rule->LooksAt() == LoadRule::Looks::number) period = std::lcm(period, rule->Period());
  }
  return period;
}

bool Legality::FollowsPrevious() const {
  for (const LoadRule* rule : loadRules) {
    if (rule->LooksAt() == LoadRule::Looks::previousLoad) return true;
  }
  return false;
}

std::vector<long long> Legality::PreviousKeys(Group load) const {
  // One key a rule, in the order of loadRules, so the keys of two loads compare position by
  // position; empty when FollowsPrevious is false.
  std::vector<long long> keys;
  for (const LoadRule* rule : loadRules) {
    if (rule->LooksAt() == LoadRule::Looks::previousLoad)
      keys.push_back(rule->PreviousKey(definition.persons, load));
  }
  return keys;
}

bool Legality::StepIsLegal(const Step& step) const {
  for (const LoadRule* rule : loadRules) {
    if (rule->LooksAt() != LoadRule::Looks::load && !rule->Allows(definition.persons, step))
      return false;
  }
  return true;
}

bool Legality::LoadIsLegal(Group load) const {
  // Only the load is filled in: the rules asked here look at nothing else, so the other fields
  // keep their defaults.
  Step step;
  step.load = load;
  for (const LoadRule* rule : loadRules) {
    if (rule->LooksAt() == LoadRule::Looks::load && !rule->Allows(definition.persons, step))
      return false;
  }
  for (const Rule* rule : boatGroupRules) {
    if (!rule->Allows(definition.persons, load)) return false;
  }
  return true;
}

namespace {

// Why a load is not all on a bank: "husband A is not on the far bank", "the far bank has 1
// missionary, not 2".
std::string NotOn(const Words& words, Group load, Group bank, const char* bankName) {
  const Persons& persons = words.People();
  // The first kind the bank is short of decides the sentence.
  for (std::size_t k = 0; k < persons.KindCount(); ++k) {
    const int wanted = persons.Count(load, k), there = persons.Count(bank, k);
    if (wanted <= there) continue;
    if (persons.Kinds()[k].count == 1) {
      // Every missing person of a kind of one, in one line.
      Group missing = 0;
      for (std::size_t j = 0; j < persons.KindCount(); ++j) {
        if (persons.Kinds()[j].count == 1 && persons.Count(load, j) > persons.Count(bank, j))
          missing += persons.Unit(j);
      }
      return words.List(missing) + (persons.Size(missing) == 1 ? " is" : " are") + " not on " +
             bankName;
    }
    return std::string(bankName) + " has " + CountOf(there, persons.Kinds()[k].name) + ", not " +
           std::to_string(wanted);
  }
  // Broken calls this only after Contains has failed, so this is the fallback for when no single
  // kind's count comes out short.
  return std::string("the load is not on ") + bankName;
}

}  // namespace

std::string Legality::Broken(const Step& step) const {
  if (step.over == step.boatFar)
    return std::string("the boat is on the ") + (step.boatFar ? "far" : "near") +
           " bank, so it must go " + (step.boatFar ? "back (<--)" : "over (-->)");
  const Group everyone = definition.persons.Everyone();
  // The persons on the boat's bank: with 3 M and 3 C in all and 1 M and 1 C on the far bank, a
  // boat on the near side leaves from 2 M and 2 C.
  const Group leaving = step.boatFar ? step.farBefore : everyone - step.farBefore;
  // The capacity first (an empty or overfull boat), then whether the load stands on its bank.
  if (!loadRules.front()->Allows(definition.persons, step))
    return loadRules.front()->Why(Naming(), step);
  // Must come before the banks after the crossing are worked out: group arithmetic is exact only
  // for persons who are there, and otherwise carries or borrows between the kinds' fields.
  if (!definition.persons.Contains(leaving, step.load))
    return NotOn(Naming(), step.load, leaving, step.boatFar ? "the far bank" : "the near bank");
  for (std::size_t i = 1; i < loadRules.size(); ++i) {
    if (!loadRules[i]->Allows(definition.persons, step)) return loadRules[i]->Why(Naming(), step);
  }
  for (const Rule* rule : boatGroupRules) {
    if (!rule->Allows(definition.persons, step.load))
      return rule->Why(Naming(), step.load, Place::boat);
  }
  // The bank the boat leaves first, then the one it reaches (when the boat's bank counts).
  const Group farAfter = step.FarAfter();
  // If 2 C of 3 M and 3 C cross over to an empty far bank, farAfter is 2 C, left is 3 M and 1 C,
  // and reached is 2 C.
  const Group left = step.over ? everyone - farAfter : farAfter;
  const Group reached = everyone - left;
  const Place leftPlace = step.over ? Place::nearBank : Place::farBank;
  const Place reachedPlace = step.over ? Place::farBank : Place::nearBank;
  for (const Rule* rule : bankRules) {
    if (!rule->Allows(definition.persons, left)) return rule->Why(Naming(), left, leftPlace);
  }
  if (definition.boatBankCounts) {
    for (const Rule* rule : bankRules) {
      if (!rule->Allows(definition.persons, reached))
        return rule->Why(Naming(), reached, reachedPlace);
    }
  }
  return {};
}

std::string Legality::PastGoal(const Step& step) const {
  // The position before this crossing, taken as a finish: for crossing 4 it carries number 3. Here
  // a goal that allows it is the failure, since the journey had already ended.
  const Finish before{step.number - 1, step.farBefore, step.boatFar, 0};
  return goal.Allows(definition.persons, before) ? goal.WhyPast(Naming(), before) : std::string();
}

std::string Legality::Broken(const Finish& finish) const {
  if (!goal.Allows(definition.persons, finish)) return goal.Why(Naming(), finish);
  // Without a time limit in the definition timeLimit is empty, and the goal alone decides.
  if (timeLimit && !timeLimit->Allows(definition.persons, finish))
    return timeLimit->Why(Naming(), finish);
  return {};
}

}  // namespace solver
