// The counter against the lister it stands in for (totals, by crossings, by first load, both
// rules), and the bound that answers impossible solution numbers at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/counter.h"
#include "solver/lister.h"

using solver::BigCount;
using solver::Description;
using solver::Family;
using solver::NoRepeat;
using solver::StateSpace;

namespace {

struct Case {
  Description puzzle;
  int limit;
};

std::string Name(const Case& c, NoRepeat rule) {
  return std::string(solver::FamilyName(c.puzzle.family)) + " " + std::to_string(c.puzzle.n) +
         " boat " + std::to_string(c.puzzle.boat) + " L " + std::to_string(c.limit) + " " +
         solver::NoRepeatName(rule);
}

// Puzzles with solutions of several lengths and first loads, one without any, one whose start
// cannot reach the goal within the limit, one where the first crossing may end it.
const Case cases[] = {
    {{Family::Couples, 3, 2}, 20},      {{Family::Couples, 3, 3}, 9},
    {{Family::Couples, 4, 3}, 11},      {{Family::Couples, 4, 2}, 20},
    {{Family::Couples, 3, 2}, 10},      {{Family::Couples, 1, 2}, 5},
    {{Family::Couples, 1, 2}, 1},       {{Family::Couples, 2, 3}, 2},
    {{Family::Couples, 2, 2}, 3},       {{Family::Missionaries, 60, 4}, 130},
    {{Family::Missionaries, 3, 2}, 20}, {{Family::Missionaries, 5, 3}, 17},
};

}  // namespace

TEST(VariantsCounter, CountsWhatTheListerLists) {
  for (const Case& c : cases) {
    for (const NoRepeat rule : {NoRepeat::Arrangement, NoRepeat::State}) {
      const StateSpace puzzle(c.puzzle);
      solver::Lister lister(puzzle, c.limit, rule);
      std::vector<std::uint64_t> byLength(static_cast<std::size_t>(c.limit) + 1, 0);
      std::vector<std::uint64_t> byFirst(puzzle.Loads().size(), 0);
      std::uint64_t total = 0;
      while (lister.Next() == solver::Lister::Status::Found) {
        ++total;
        ++byLength[lister.Path().size()];
        ++byFirst[lister.Path()[0]];
      }
      solver::Counter counter(puzzle, c.limit, rule);
      counter.Run();
      EXPECT_EQ(counter.Total(), BigCount(total)) << Name(c, rule);
      for (int length = 1; length <= c.limit; ++length)
        EXPECT_EQ(counter.WithCrossings(length), BigCount(byLength[length]))
            << Name(c, rule) << " length " << length;
      for (std::size_t load = 0; load < byFirst.size(); ++load)
        EXPECT_EQ(counter.WithFirstLoad(load), BigCount(byFirst[load]))
            << Name(c, rule) << " first load " << load;
      // Every sequence counted is a walk the bound counts too; repeats make the bound larger.
      const std::uint64_t bound = solver::SolutionBound(puzzle, c.limit, UINT64_MAX);
      EXPECT_GE(bound, total) << Name(c, rule);
      // A shortest walk repeats no state: by that rule, no solution only where no walk.
      if (rule == NoRepeat::State) {
        EXPECT_EQ(bound == 0, total == 0) << Name(c, rule);
      }
    }
  }
}

TEST(VariantsCounter, ReportsProgressOnLongRuns) {
  const StateSpace puzzle({Family::Couples, 3, 4});
  solver::Counter counter(puzzle, 13);
  std::vector<double> shares;
  BigCount last;
  counter.Run([&](const BigCount& found, double share) {
    EXPECT_LE(last, found);
    last = found;
    shares.push_back(share);
  });
  ASSERT_FALSE(shares.empty()) << "a run of millions of move tests reports";
  for (std::size_t i = 0; i < shares.size(); ++i) {
    EXPECT_GE(shares[i], 0.0);
    EXPECT_LE(shares[i], 1.0);
    if (i > 0) {
      EXPECT_GE(shares[i], shares[i - 1]);
    }
  }
  EXPECT_LE(last, counter.Total());
}

// The bound counts walks that reach the goal only at their end, repeats allowed.
TEST(VariantsCounter, BoundCountsWalksAndStopsAtItsCap) {
  const StateSpace one({Family::Couples, 1, 2});
  // 1 crossing: Aa. 3 crossings: A or a over, back, Aa over (2); Aa over is the goal already.
  // A over, A back, Aa over; a over, a back, Aa over: 2. So 1 + 2 = 3 within 3 crossings.
  EXPECT_EQ(solver::SolutionBound(one, 1, UINT64_MAX), 1u);
  EXPECT_EQ(solver::SolutionBound(one, 3, UINT64_MAX), 3u);
  EXPECT_EQ(solver::SolutionBound(one, 3, 2), 2u) << "saturates at the cap";
  EXPECT_EQ(solver::SolutionBound(StateSpace({Family::Couples, 4, 2}), 1000, UINT64_MAX), 0u);
  EXPECT_EQ(solver::SolutionBound(StateSpace({Family::Couples, 3, 2}), 10, UINT64_MAX), 0u)
      << "the minimum is 11";
  const StateSpace big({Family::Couples, 10, 6});
  EXPECT_EQ(solver::SolutionBound(big, 1000, UINT64_MAX), UINT64_MAX);
}
