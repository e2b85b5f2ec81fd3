// Legality: the constraints of a definition in the order they are reported, asked one by one.
#include "solver/legality.h"

#include <numeric>

#include "solver/rules/capacity.h"
#include "solver/rules/goal.h"
#include "solver/rules/time_limit.h"

namespace solver {

Legality::Legality(const Definition& d)
    : persons(d.persons), boatBankCounts(d.boatBankCounts), rules(d.rules) {
  for (const auto& rule : d.rules) {
    if (rule->onBanks) bankRules.push_back(rule.get());
    if (rule->inBoat) boatGroupRules.push_back(rule.get());
  }
  // The capacity, the goal and the time limit are data the search needs as numbers too; their
  // rules are made here from that data.
  loadRules.push_back(std::make_shared<Capacity>(d.boat.capacity));
  loadRules.insert(loadRules.end(), d.boatRules.begin(), d.boatRules.end());
  goal = std::make_shared<Goal>(d.goal, d.goalBoatFar);
  endRules.push_back(goal);
  if (d.timeLimit) endRules.push_back(std::make_shared<TimeLimit>(*d.timeLimit));
}

bool Legality::GroupIsSafe(Group group) const {
  for (const Rule* rule : bankRules) {
    if (!rule->Allows(persons, group)) return false;
  }
  return true;
}

bool Legality::LoadsOnly() const {
  for (const auto& rule : loadRules) {
    if (rule->LooksAt() != LoadRule::Looks::load) return false;
  }
  return true;
}

int Legality::Period() const {
  int period = 1;
  for (const auto& rule : loadRules) {
    if (rule->LooksAt() == LoadRule::Looks::number) period = std::lcm(period, rule->Period());
  }
  return period;
}

bool Legality::FollowsPrevious() const {
  for (const auto& rule : loadRules) {
    if (rule->LooksAt() == LoadRule::Looks::previousLoad) return true;
  }
  return false;
}

std::vector<long long> Legality::PreviousKeys(Group load) const {
  std::vector<long long> keys;
  for (const auto& rule : loadRules) {
    if (rule->LooksAt() == LoadRule::Looks::previousLoad)
      keys.push_back(rule->PreviousKey(persons, load));
  }
  return keys;
}

bool Legality::StepIsLegal(const Step& step) const {
  for (const auto& rule : loadRules) {
    if (rule->LooksAt() != LoadRule::Looks::load && !rule->Allows(persons, step)) return false;
  }
  return true;
}

bool Legality::LoadIsLegal(Group load) const {
  Step step;
  step.load = load;
  for (const auto& rule : loadRules) {
    if (rule->LooksAt() == LoadRule::Looks::load && !rule->Allows(persons, step)) return false;
  }
  for (const Rule* rule : boatGroupRules) {
    if (!rule->Allows(persons, load)) return false;
  }
  return true;
}

namespace {

// Why a load is not all on a bank: "husband A is not on the far bank", "the far bank has 1
// missionary, not 2".
std::string NotOn(const Words& words, Group load, Group bank, const char* bankName) {
  const Persons& persons = words.People();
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
  return std::string("the load is not on ") + bankName;
}

}  // namespace

std::string Legality::Broken(const Step& step) const {
  if (step.over == step.boatFar)
    return std::string("the boat is on the ") + (step.boatFar ? "far" : "near") +
           " bank, so it must go " + (step.boatFar ? "back (<--)" : "over (-->)");
  const Group everyone = persons.Everyone();
  const Group leaving = step.boatFar ? step.farBefore : everyone - step.farBefore;
  // The capacity first (an empty or overfull boat), then whether the load stands on its bank.
  if (!loadRules.front()->Allows(persons, step)) return loadRules.front()->Why(Naming(), step);
  if (!persons.Contains(leaving, step.load))
    return NotOn(Naming(), step.load, leaving, step.boatFar ? "the far bank" : "the near bank");
  for (std::size_t i = 1; i < loadRules.size(); ++i) {
    if (!loadRules[i]->Allows(persons, step)) return loadRules[i]->Why(Naming(), step);
  }
  for (const Rule* rule : boatGroupRules) {
    if (!rule->Allows(persons, step.load)) return rule->Why(Naming(), step.load, Place::boat);
  }
  // The bank the boat leaves first, then the one it reaches (when the boat's bank counts).
  const Group farAfter = step.FarAfter();
  const Group left = step.over ? everyone - farAfter : farAfter;
  const Group reached = everyone - left;
  const Place leftPlace = step.over ? Place::nearBank : Place::farBank;
  const Place reachedPlace = step.over ? Place::farBank : Place::nearBank;
  for (const Rule* rule : bankRules) {
    if (!rule->Allows(persons, left)) return rule->Why(Naming(), left, leftPlace);
  }
  if (boatBankCounts) {
    for (const Rule* rule : bankRules) {
      if (!rule->Allows(persons, reached)) return rule->Why(Naming(), reached, reachedPlace);
    }
  }
  return {};
}

std::string Legality::PastGoal(const Step& step) const {
  const Finish before{step.number - 1, step.farBefore, step.boatFar, 0};
  return goal->Allows(persons, before) ? goal->WhyPast(Naming(), before) : std::string();
}

std::string Legality::Broken(const Finish& finish) const {
  for (const auto& rule : endRules) {
    if (!rule->Allows(persons, finish)) return rule->Why(Naming(), finish);
  }
  return {};
}

}  // namespace solver
