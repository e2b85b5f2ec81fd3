// The puzzle description: supported ranges and their messages, loads in listing order, safe
// arrangements and crossings, each compared with the rule worked out from the persons.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/puzzle.h"
#include "rule.h"
#include "solver/state_space.h"

using solver::Description;
using solver::Family;
using solver::StateSpace;

namespace {

const Description smallPuzzles[] = {
    {Family::Couples, 1, 1},      {Family::Couples, 1, 2},      {Family::Couples, 2, 2},
    {Family::Couples, 3, 2},      {Family::Couples, 3, 3},      {Family::Couples, 4, 3},
    {Family::Couples, 4, 5},      {Family::Couples, 5, 4},      {Family::Couples, 5, 6},
    {Family::Couples, 6, 3},      {Family::Couples, 6, 4},      {Family::Missionaries, 1, 2},
    {Family::Missionaries, 3, 2}, {Family::Missionaries, 4, 3}, {Family::Missionaries, 6, 4},
    {Family::Missionaries, 5, 9},
};

std::string Name(const Description& d) {
  return std::string(solver::FamilyName(d.family)) + " " + std::to_string(d.n) + " boat " +
         std::to_string(d.boat);
}

}  // namespace

TEST(VariantsPuzzle, ProblemNamesTheAllowedRange) {
  struct Case {
    Description puzzle;
    const char* problem;  // "" when supported
  };
  const Case cases[] = {
      {{Family::Couples, 3, 2}, ""},
      {{Family::Couples, 10, 6}, ""},
      {{Family::Couples, 11, 2}, "the number of couples must be from 1 to 10 (not 11)"},
      {{Family::Couples, 0, 2}, "the number of couples must be from 1 to 10 (not 0)"},
      {{Family::Couples, 3, 7}, "the boat must hold from 1 to 6 persons (not 7)"},
      {{Family::Missionaries, 1000, 4}, ""},
      {{Family::Missionaries, 1001, 4},
       "the number of missionaries (and of cannibals) must be from 1 to 1000 (not 1001)"},
      {{Family::Missionaries, 5, 0}, "the boat must hold from 1 to 100 persons (not 0)"},
  };
  for (const Case& c : cases) EXPECT_EQ(solver::Problem(c.puzzle), c.problem) << Name(c.puzzle);
  // The message the command line gives, with the value as it shows it.
  EXPECT_EQ(solver::OutOfRange(Family::Missionaries, solver::Size::Boat, "'0100x'"),
            "the boat must hold from 1 to 100 persons (not '0100x')");
  // The stated minimum ranges.
  EXPECT_LE(solver::SupportedLimits(Family::Couples).n.high, 26);  // one letter each
  EXPECT_GE(solver::SupportedLimits(Family::Couples).n.high, 10);
  EXPECT_GE(solver::SupportedLimits(Family::Couples).boat.high, 6);
  EXPECT_GE(solver::SupportedLimits(Family::Missionaries).n.high, 1000);
  EXPECT_THROW(StateSpace({Family::Couples, 11, 2}), std::invalid_argument);
}

TEST(VariantsPuzzle, LoadsOfThreeCouplesAreTheEnginesInItsOrder) {
  BuildLoads();
  const StateSpace puzzle({Family::Couples, 3, 2});
  ASSERT_EQ(puzzle.Loads().size(), std::size_t{loadCount});
  for (std::size_t i = 0; i < puzzle.Loads().size(); ++i)
    EXPECT_EQ(puzzle.Text(puzzle.Loads()[i]), PartyText(loads[i + 1])) << "load " << i;
}

TEST(VariantsPuzzle, LoadsAreEveryLegalGroupInListingOrder) {
  for (const Description& d : smallPuzzles) {
    const StateSpace puzzle(d);
    std::vector<std::string> expected, actual;
    for (const auto& group : rule::LoadsInOrder(d.family, d.n, d.boat))
      expected.push_back(rule::Text(d.family, group));
    for (solver::Group load : puzzle.Loads()) actual.push_back(puzzle.Text(load));
    EXPECT_EQ(actual, expected) << Name(d);
  }
  // Spot checks of the order in words: the largest first, more missionaries first.
  const StateSpace m({Family::Missionaries, 3, 3});
  std::string text;
  for (solver::Group load : m.Loads()) text += m.Text(load) + " ";
  EXPECT_EQ(text, "MMM MMC CCC MM MC CC M C ");
}

TEST(VariantsPuzzle, TextOfGroups) {
  const StateSpace couples({Family::Couples, 4, 2});
  EXPECT_EQ(couples.Text(couples.Everyone()), "AaBbCcDd");
  EXPECT_EQ(couples.Text(0), "");
  EXPECT_EQ(couples.Size(couples.Everyone()), 8);
  const StateSpace missionaries({Family::Missionaries, 3, 2});
  EXPECT_EQ(missionaries.Text(missionaries.Everyone()), "MMMCCC");
  EXPECT_EQ(missionaries.Size(missionaries.Everyone()), 6);
}

TEST(VariantsPuzzle, StatesAreTheSafeArrangementsReachableOnEachSide) {
  for (const Description& d : smallPuzzles) {
    const StateSpace puzzle(d);
    // The state space holds the states reachable from the start (the only ones any answer can
    // use): breadth first over the rule's own crossings, each state checked safe by the rule.
    const rule::Reference reference(d.family, d.n, d.boat);
    std::multiset<std::string> expected;
    std::set<rule::Reference::State> seen{reference.Start()};
    std::vector<rule::Reference::State> queue{reference.Start()};
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const rule::Reference::State s = queue[head];
      EXPECT_TRUE(rule::GroupIsSafe(d.family, s.bank.far) &&
                  rule::GroupIsSafe(d.family, rule::Near(s.bank)));
      expected.insert(rule::Text(d.family, s.bank.far) + (s.boatFar ? " boat far" : " boat near"));
      for (const auto& [load, t] : reference.Moves(s)) {
        if (seen.insert(t).second) queue.push_back(t);
      }
    }
    std::multiset<std::string> actual;
    for (StateSpace::StateId s = 0; s < puzzle.StateSlots(); ++s) {
      if (puzzle.IsState(s)) {
        actual.insert(puzzle.Text(puzzle.Arrangement(s)) +
                      (StateSpace::BoatFar(s) ? " boat far" : " boat near"));
        EXPECT_EQ(puzzle.StateOf(puzzle.Arrangement(s), StateSpace::BoatFar(s)), s);
      }
    }
    EXPECT_EQ(actual, expected) << Name(d);
  }
}

TEST(VariantsPuzzle, MovesAndDistancesAgreeWithTheRule) {
  for (const Description& d : smallPuzzles) {
    const StateSpace puzzle(d);
    const rule::Reference reference(d.family, d.n, d.boat);
    // Breadth first over the reference from the start, comparing each state's crossings.
    std::map<rule::Reference::State, int> distance{{reference.Start(), 0}};
    std::vector<rule::Reference::State> queue{reference.Start()};
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const rule::Reference::State s = queue[head];
      std::vector<std::string> expected;
      for (const auto& [load, t] : reference.Moves(s)) {
        expected.push_back(rule::Text(d.family, reference.loads[load]) + " -> " +
                           rule::Text(d.family, t.bank.far));
        if (distance.try_emplace(t, distance[s] + 1).second) queue.push_back(t);
      }
      // The same state in the library, found by its text among the states.
      StateSpace::StateId found = StateSpace::noState;
      for (StateSpace::StateId c = 0; c < puzzle.StateSlots(); ++c) {
        if (puzzle.IsState(c) && StateSpace::BoatFar(c) == s.boatFar &&
            puzzle.Text(puzzle.Arrangement(c)) == rule::Text(d.family, s.bank.far))
          found = c;
      }
      ASSERT_NE(found, StateSpace::noState) << Name(d);
      std::vector<std::string> actual;
      for (const StateSpace::Move& move : puzzle.Moves(found)) {
        actual.push_back(puzzle.Text(puzzle.Loads()[move.load]) + " -> " +
                         puzzle.Text(puzzle.Arrangement(move.to)));
      }
      EXPECT_EQ(actual, expected) << Name(d) << " from " << rule::Text(d.family, s.bank.far);
      EXPECT_EQ(puzzle.FromStart(found), static_cast<std::uint32_t>(distance[s])) << Name(d);
    }
    const auto [minimum, count] = reference.Shortest();
    EXPECT_EQ(puzzle.MinimumCrossings().value_or(-1), minimum) << Name(d);
  }
}

// A bank rule that the start itself breaks (at most two persons together on a bank, three
// persons, the goal two of them across): no crossing comes back to the start, so the crossings
// into a state are not all reverses of those out of it. The distances to the goal, in crossings
// and in minutes, must still be the least over the crossings that exist: zero at the goal, one
// crossing (or its minutes) more than the best state it leads to elsewhere.
TEST(VariantsPuzzle, DistancesToTheGoalWhenTheStartBreaksABankRule) {
  class AtMostTwo final : public solver::Rule {
  public:
    AtMostTwo() { inBoat = false; }
    bool Allows(const solver::Persons& persons, solver::Group group) const override {
      return persons.Size(group) <= 2;
    }
    std::string Why(const solver::Words&, solver::Group, solver::Place) const override {
      return "more than two together";
    }
  };
  solver::Definition d;
  d.persons = solver::Persons({{"x", "X", 1, 0, 1, true, ""},
                               {"y", "Y", 1, 0, 3, true, ""},
                               {"z", "Z", 1, 0, 4, true, ""}});
  d.rules.push_back(std::make_shared<AtMostTwo>());
  d.goal = d.persons.Unit(0) + d.persons.Unit(1);
  const StateSpace puzzle(d);
  ASSERT_FALSE(puzzle.ArrangementIsSafe(0, false));
  ASSERT_NE(puzzle.Goal(), StateSpace::noState);
  EXPECT_EQ(puzzle.ToGoal(puzzle.Start()),
            static_cast<std::uint32_t>(puzzle.MinimumCrossings().value_or(-1)));
  EXPECT_EQ(puzzle.TimeToGoal(puzzle.Start()),
            static_cast<std::uint32_t>(puzzle.MinimumTime().value_or(-1)));
  for (StateSpace::StateId s = 0; s < puzzle.StateSlots(); ++s) {
    if (!puzzle.IsState(s)) continue;
    std::uint32_t crossings = StateSpace::unreachable, minutes = StateSpace::unreachable;
    if (s == puzzle.Goal()) crossings = minutes = 0;
    for (const StateSpace::Move& move : puzzle.Moves(s)) {
      if (s == puzzle.Goal() || puzzle.ToGoal(move.to) == StateSpace::unreachable) continue;
      crossings = std::min(crossings, puzzle.ToGoal(move.to) + 1);
      minutes = std::min(minutes, puzzle.TimeToGoal(move.to) + puzzle.LoadTime(move.load));
    }
    EXPECT_EQ(puzzle.ToGoal(s), crossings) << puzzle.Text(puzzle.Arrangement(s));
    EXPECT_EQ(puzzle.TimeToGoal(s), minutes) << puzzle.Text(puzzle.Arrangement(s));
  }
}

// A StateSpace for the minimum alone (what a table builds) stops its search at the goal: its minimum
// is the full StateSpace's, solvable or not, for both families, boats too small and large enough.
TEST(VariantsPuzzle, MinimumOnlyAgreesWithTheFullStateSpace) {
  for (const Family family : {Family::Couples, Family::Missionaries}) {
    for (int n = 1; n <= 7; ++n) {
      for (int boat = 1; boat <= 5; ++boat) {
        const Description d{family, n, boat};
        const StateSpace full(d), minimum(d, StateSpace::Scope::minimumOnly);
        EXPECT_EQ(minimum.MinimumCrossings(), full.MinimumCrossings()) << Name(d);
        EXPECT_EQ(minimum.Loads().size(), full.Loads().size()) << Name(d);
      }
    }
  }
}
