// Shortest answers: minimum crossings and counts against a search written from the rule, the
// published figures of the family, and the first shortest sequence replayed from the rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rule.h"
#include "solver/lister.h"
#include "solver/shortest.h"

using solver::Description;
using solver::Family;
using solver::StateSpace;
using solver::ShortestAnswer;

namespace {

std::string Name(const Description& d) {
  return std::string(solver::FamilyName(d.family)) + " " + std::to_string(d.n) + " boat " +
         std::to_string(d.boat);
}

std::vector<std::string> Texts(const StateSpace& puzzle, const std::vector<std::uint32_t>& path) {
  std::vector<std::string> texts;
  for (std::uint32_t load : path) texts.push_back(puzzle.Text(puzzle.Loads()[load]));
  return texts;
}

}  // namespace

// Minimum crossings as published: missionaries and cannibals with the smallest boat that works
// (n = 1..10), jealous couples (the largest number a boat carries, and the crossings it takes).
TEST(VariantsShortest, PublishedMinimumCrossings) {
  struct Case {
    Description puzzle;
    int minimum;  // -1: no solution
  };
  const Case cases[] = {
      {{Family::Missionaries, 1, 2}, 1},  {{Family::Missionaries, 2, 2}, 5},
      {{Family::Missionaries, 3, 2}, 11}, {{Family::Missionaries, 4, 2}, -1},
      {{Family::Missionaries, 4, 3}, 9},  {{Family::Missionaries, 5, 3}, 11},
      {{Family::Missionaries, 6, 3}, -1}, {{Family::Missionaries, 6, 4}, 9},
      {{Family::Missionaries, 7, 4}, 11}, {{Family::Missionaries, 8, 4}, 13},
      {{Family::Missionaries, 9, 4}, 15}, {{Family::Missionaries, 10, 4}, 17},
      {{Family::Couples, 2, 2}, 5},       {{Family::Couples, 3, 2}, 11},
      {{Family::Couples, 4, 2}, -1},      {{Family::Couples, 4, 3}, 9},
      {{Family::Couples, 5, 3}, 11},      {{Family::Couples, 6, 3}, -1},
  };
  for (const Case& c : cases) {
    const StateSpace puzzle(c.puzzle);
    EXPECT_EQ(puzzle.MinimumCrossings().value_or(-1), c.minimum) << Name(c.puzzle);
    const ShortestAnswer answer = solver::Shortest(puzzle);
    EXPECT_EQ(answer.minimumCrossings.value_or(-1), c.minimum) << Name(c.puzzle);
  }
  // A boat of 4 carries any number of couples tried; a boat of 1 never crosses back.
  for (int n = 1; n <= 10; ++n) {
    EXPECT_TRUE(StateSpace({Family::Couples, n, 4}).MinimumCrossings()) << n << " couples";
    EXPECT_FALSE(StateSpace({Family::Couples, n, 1}).MinimumCrossings()) << n << " couples";
  }
}

TEST(VariantsShortest, PublishedCounts) {
  const ShortestAnswer m3 = solver::Shortest(StateSpace({Family::Missionaries, 3, 2}));
  EXPECT_EQ(m3.shortestSolutions, solver::BigCount(4));
  // Each of the four comes back to an arrangement it had with the boat on the other side.
  EXPECT_EQ(m3.withoutRepeats, 0u);
  EXPECT_TRUE(m3.firstRepeats);

  const ShortestAnswer c6 = solver::Shortest(StateSpace({Family::Couples, 6, 4}));
  EXPECT_EQ(c6.shortestSolutions.ToString(), "8733240");  // "8.7 million"
  ASSERT_TRUE(c6.withoutRepeats);

  const ShortestAnswer c8 = solver::Shortest(StateSpace({Family::Couples, 8, 4}));
  EXPECT_GT(c8.shortestSolutions, solver::BigCount(1'000'000'000'000));
  EXPECT_FALSE(c8.withoutRepeats) << "more than 10^8 shortest sequences: not counted";
  EXPECT_FALSE(c8.first.empty());

  const ShortestAnswer none = solver::Shortest(StateSpace({Family::Couples, 4, 2}));
  EXPECT_FALSE(none.minimumCrossings);
  EXPECT_TRUE(none.shortestSolutions.IsZero());
  EXPECT_TRUE(none.first.empty());
}

// Exact counts against the search from the rule; the sequences without repeats against the
// listing of the same length; the first against the first listed of that length.
TEST(VariantsShortest, CountsAgreeWithTheRuleAndTheListing) {
  const Description cases[] = {
      {Family::Couples, 2, 2},      {Family::Couples, 3, 2},      {Family::Couples, 3, 3},
      {Family::Couples, 4, 3},      {Family::Couples, 5, 3},      {Family::Couples, 4, 4},
      {Family::Couples, 5, 4},      {Family::Missionaries, 2, 2}, {Family::Missionaries, 3, 2},
      {Family::Missionaries, 5, 3}, {Family::Missionaries, 6, 4}, {Family::Missionaries, 12, 5},
  };
  for (const Description& d : cases) {
    const StateSpace puzzle(d);
    const ShortestAnswer answer = solver::Shortest(puzzle);
    const auto [minimum, count] = rule::Reference(d.family, d.n, d.boat).Shortest();
    ASSERT_EQ(answer.minimumCrossings.value_or(-1), minimum) << Name(d);
    EXPECT_EQ(answer.shortestSolutions, solver::BigCount(count)) << Name(d);

    solver::Lister lister(puzzle, minimum);
    std::uint64_t listed = 0;
    std::vector<std::string> firstListed;
    while (lister.Next() == solver::Lister::Status::Found) {
      if (lister.Depth() != minimum) continue;
      if (listed++ == 0) firstListed = Texts(puzzle, {lister.Path().begin(), lister.Path().end()});
    }
    ASSERT_TRUE(answer.withoutRepeats) << Name(d);
    EXPECT_EQ(*answer.withoutRepeats, listed) << Name(d);
    EXPECT_EQ(answer.firstRepeats, listed == 0) << Name(d);
    const std::vector<std::string> first = Texts(puzzle, answer.first);
    if (listed != 0) {
      EXPECT_EQ(first, firstListed) << Name(d);
    }
    EXPECT_EQ(first.size(), static_cast<std::size_t>(minimum)) << Name(d);
    EXPECT_EQ(rule::Faults(d.family, d.n, d.boat, first, answer.firstRepeats),
              std::vector<std::string>{})
        << Name(d);
  }
}

// By the state rule every shortest sequence counts (none comes back to a state), whatever their
// number, and the first is the first in load order; an unsolvable puzzle counts 0, not "unknown".
TEST(VariantsShortest, StateRuleCountsEveryShortestSequence) {
  const ShortestAnswer m3 = solver::Shortest(
      StateSpace({Family::Missionaries, 3, 2}), solver::defaultCountLimit, solver::NoRepeat::State);
  EXPECT_EQ(m3.withoutRepeats, 4u);
  EXPECT_FALSE(m3.firstRepeats);
  EXPECT_EQ(rule::Faults(Family::Missionaries, 3, 2,
                         Texts(StateSpace({Family::Missionaries, 3, 2}), m3.first), false, true),
            std::vector<std::string>{});
  const ShortestAnswer c8 = solver::Shortest(
      StateSpace({Family::Couples, 8, 4}), solver::defaultCountLimit, solver::NoRepeat::State);
  ASSERT_TRUE(c8.withoutRepeats);
  EXPECT_EQ(*c8.withoutRepeats, c8.shortestSolutions);
  for (const solver::NoRepeat rule : {solver::NoRepeat::Arrangement, solver::NoRepeat::State})
    EXPECT_EQ(solver::Shortest(StateSpace({Family::Couples, 4, 2}), 100, rule).withoutRepeats, 0u);
}

TEST(VariantsShortest, CountLimitLeavesRepeatsUncounted) {
  const StateSpace puzzle({Family::Couples, 3, 2});
  EXPECT_TRUE(solver::Shortest(puzzle, 486).withoutRepeats);
  EXPECT_FALSE(solver::Shortest(puzzle, 485).withoutRepeats);
  EXPECT_EQ(solver::Shortest(puzzle, 485).first, solver::Shortest(puzzle).first);
}

// Long sequences: 1000 missionaries with a boat of 4 take 2n - 3 crossings, as the published
// figures for a boat of 4 do from 6 missionaries on; the first shortest sequence obeys the rule.
TEST(VariantsShortest, ThousandMissionaries) {
  const Description d{Family::Missionaries, 1000, 4};
  const StateSpace puzzle(d);
  const ShortestAnswer answer = solver::Shortest(puzzle);
  ASSERT_TRUE(answer.minimumCrossings);
  EXPECT_EQ(*answer.minimumCrossings, 1997);
  EXPECT_EQ(answer.first.size(), 1997u);
  EXPECT_EQ(answer.withoutRepeats.has_value(),
            answer.shortestSolutions <= solver::BigCount(100'000'000));
  EXPECT_EQ(rule::Faults(d.family, d.n, d.boat, Texts(puzzle, answer.first), answer.firstRepeats),
            std::vector<std::string>{});
}

// The memo that counts the sequences without repeats against the listing of all 9-crossing
// solutions of 6 couples with a boat of 4, one by one (about a second).
TEST(VariantsShortest, SixCouplesWithoutRepeatsMatchTheListing) {
  const StateSpace puzzle({Family::Couples, 6, 4});
  const ShortestAnswer answer = solver::Shortest(puzzle);
  ASSERT_EQ(answer.minimumCrossings, 9);
  solver::Lister lister(puzzle, 9);
  std::uint64_t listed = 0;
  while (lister.Next() == solver::Lister::Status::Found) ++listed;
  EXPECT_EQ(answer.withoutRepeats, listed);
  EXPECT_LT(listed, answer.shortestSolutions.Low64());
}

// n persons, no rule, a boat of 2: every shortest way takes 2n - 3 crossings, each trip over
// two of the k on the near bank, each trip back one of the n - k + 2 then across, so the count
// is the product of C(k, 2) (n - k + 2) for k = n down to 3. For 11 persons it fits in 64 bits,
// for 12 (372,664,863,825,408,000,000) it does not, and must still be exact.
TEST(VariantsShortest, CountsPast64Bits) {
  for (const int n : {11, 12}) {
    std::vector<solver::Kind> kinds;
    for (int i = 0; i < n; ++i)
      kinds.push_back({"p", std::string(1, static_cast<char>('a' + i)), 1, 0, 0, true, ""});
    solver::Definition d;
    d.persons = solver::Persons(kinds);
    d.goal = d.persons.Everyone();
    solver::BigCount expected = 1;
    for (int k = n; k >= 3; --k) {
      const solver::BigCount factor = expected;
      for (int times = k * (k - 1) / 2 * (n - k + 2); times > 1; --times) expected += factor;
    }
    const ShortestAnswer answer = solver::Shortest(StateSpace(d));
    EXPECT_EQ(answer.minimumCrossings.value_or(-1), 2 * n - 3) << n;
    EXPECT_EQ(answer.shortestSolutions, expected) << n;
    EXPECT_EQ(answer.shortestSolutions.FitsIn64(), n == 11) << n;
    if (n == 12) {
      EXPECT_EQ(answer.shortestSolutions.ToString(), "372664863825408000000");
    }
  }
}
