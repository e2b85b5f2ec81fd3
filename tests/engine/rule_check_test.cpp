// Every solution the search yields, checked against the puzzle's rule by a validator that
// judges the persons themselves and uses neither the safe table nor the legality of the loads.
#include <gtest/gtest.h>

#include <bitset>
#include <set>
#include <string>
#include <vector>

#include "engine_test_support.h"

namespace {

constexpr TPersonSet startState = 0;
constexpr TPersonSet goalState = rule::everyone;

// The faults of one sequence of crossings (as the sets of persons in the boat), in words;
// empty when the sequence is a solution.
std::vector<std::string> Faults(const std::vector<TPersonSet>& crossings) {
  std::vector<std::string> faults;
  if (crossings.empty() || crossings.size() > MaxCrossings)
    faults.push_back("length " + std::to_string(crossings.size()));
  TPersonSet farBank = startState;
  std::set<TPersonSet> seen = {farBank};
  for (std::size_t k = 1; k <= crossings.size(); ++k) {
    const TPersonSet load = crossings[k - 1];
    const std::string at = "crossing " + std::to_string(k) + ": ";
    if (!rule::LoadIsLegal(load))
      faults.push_back(at + "illegal boat load " + std::bitset<8>(load).to_string());
    // The boat starts on the near bank and every crossing moves it to the other side.
    const bool boatOnNearBank = k % 2 == 1;
    const TPersonSet boatBank = boatOnNearBank ? farBank ^ rule::everyone : farBank;
    if ((load & boatBank) != load)
      faults.push_back(at + "a person in the boat is not on the bank where the boat is");
    farBank ^= load;
    if (!rule::StateIsSafe(farBank))
      faults.push_back(at + "unsafe state " + std::to_string(farBank));
    if (!seen.insert(farBank).second)
      faults.push_back(at + "state " + std::to_string(farBank) + " repeated");
  }
  if (farBank != goalState) faults.push_back("ends in state " + std::to_string(farBank));
  return faults;
}

TEST(RuleCheck, ValidatorRejectsBrokenSolutions) {
  // A first solution that is known to be good, then the same with one fault each.
  const std::vector<TPersonSet> good = {48, 32, 5, 16, 10, 12, 40, 1, 20, 16, 17};
  EXPECT_TRUE(Faults(good).empty());
  struct Case {
    const char* name;
    std::size_t at;  // 0-based crossing to change
    TPersonSet load;
  };
  const Case cases[] = {
      {"A with b in the boat", 0, 36},     {"three in the boat", 0, 56},     {"empty boat", 1, 0},
      {"A is not on the far bank", 3, 32}, {"leaves a with B and C", 0, 32},
  };
  for (const Case& c : cases) {
    std::vector<TPersonSet> broken = good;
    broken[c.at] = c.load;
    EXPECT_FALSE(Faults(broken).empty()) << c.name;
  }
  EXPECT_FALSE(Faults({48, 48, 48, 32, 5, 16, 10, 12, 40, 1, 20, 16, 17}).empty())
      << "state repeated";
  EXPECT_FALSE(Faults(std::vector<TPersonSet>(good.begin(), good.end() - 1)).empty())
      << "goal not reached";
}

TEST(RuleCheck, EverySolutionObeysThePuzzleRule) {
  StartEngine();
  const std::vector<Path> solutions = StepToExhaustion();
  ASSERT_EQ(solutions.size(), 1560u);
  for (std::size_t n = 0; n < solutions.size(); ++n) {
    std::vector<TPersonSet> crossings;
    for (std::uint8_t index : solutions[n]) crossings.push_back(loads[index]);
    const std::vector<std::string> faults = Faults(crossings);
    EXPECT_TRUE(faults.empty()) << "solution " << n + 1 << ": " << testing::PrintToString(faults);
  }
}

}  // namespace
