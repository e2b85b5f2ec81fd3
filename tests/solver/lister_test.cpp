// The lister: the program's own 1560 solutions in its order, listings of other puzzles against
// a search written from the rule, every solution replayed, resuming after any budget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/puzzle.h"
#include "engine/search.h"
#include "rule.h"
#include "solver/lister.h"

using solver::Description;
using solver::Family;
using solver::Lister;
using solver::StateSpace;

namespace {

using Solution = std::vector<std::string>;  // the loads' texts

std::string Name(const Description& d, int limit) {
  return std::string(solver::FamilyName(d.family)) + " " + std::to_string(d.n) + " boat " +
         std::to_string(d.boat) + " L " + std::to_string(limit);
}

Solution Held(const StateSpace& puzzle, const Lister& lister) {
  Solution loadsText;
  for (std::uint32_t load : lister.Path()) loadsText.push_back(puzzle.Text(puzzle.Loads()[load]));
  return loadsText;
}

// Every solution, each checked as it is held: its banks are the replay of its loads and it obeys
// the rule with no arrangement (or, by the other rule, no state) twice.
std::vector<Solution> ListAll(const Description& d, int limit, std::uint64_t budget = UINT64_MAX,
                              solver::NoRepeat rule = solver::NoRepeat::Arrangement) {
  const StateSpace puzzle(d);
  const bool byState = rule == solver::NoRepeat::State;
  Lister lister(puzzle, limit, rule);
  std::vector<Solution> found;
  for (;;) {
    const Lister::Status status = lister.Next(budget);
    if (status == Lister::Status::Exhausted) break;
    if (status == Lister::Status::Paused) continue;
    const Solution solution = Held(puzzle, lister);
    EXPECT_LE(solution.size(), static_cast<std::size_t>(limit));
    EXPECT_EQ(rule::Faults(d.family, d.n, d.boat, solution, false, byState),
              std::vector<std::string>{})
        << Name(d, limit) << " solution " << found.size() + 1;
    solver::Group far = 0;
    EXPECT_EQ(lister.Banks()[0], 0u);
    for (std::size_t k = 0; k < solution.size(); ++k) {
      const solver::Group load = puzzle.Loads()[lister.Path()[k]];
      far = k % 2 == 0 ? far + load : far - load;
      EXPECT_EQ(lister.Banks()[k + 1], far);
    }
    EXPECT_EQ(far, puzzle.Everyone());
    found.push_back(solution);
  }
  EXPECT_EQ(lister.Next(), Lister::Status::Exhausted) << "exhaustion is final";
  EXPECT_EQ(lister.Progress(), 1.0);
  return found;
}

}  // namespace

TEST(VariantsLister, ThreeCouplesListTheEnginesSolutionsInItsOrder) {
  ResetSearch();
  BuildSafeTable();
  BuildLoads();
  std::vector<Solution> engineSolutions;
  TSearchStatus status = ssStart;
  while ((status = NextSolution(status)) == ssFound) {
    Solution s;
    for (std::uint8_t k = 1; k <= depth; ++k) s.push_back(PartyText(loads[path[k]]));
    engineSolutions.push_back(s);
  }
  ASSERT_EQ(engineSolutions.size(), 1560u);
  const std::vector<Solution> ours = ListAll({Family::Couples, 3, 2}, MaxCrossings);
  ASSERT_EQ(ours.size(), engineSolutions.size());
  for (std::size_t i = 0; i < ours.size(); ++i)
    ASSERT_EQ(ours[i], engineSolutions[i]) << "solution " << i + 1;
}

TEST(VariantsLister, ListingsAgreeWithTheRule) {
  struct Case {
    Description puzzle;
    int limit;
  };
  // Kept small: the search from the rule tries every group at every crossing, with no pruning.
  const Case cases[] = {
      {{Family::Couples, 1, 2}, 20},      {{Family::Couples, 2, 2}, 20},
      {{Family::Couples, 2, 3}, 20},      {{Family::Couples, 3, 2}, 20},
      {{Family::Couples, 3, 3}, 9},       {{Family::Couples, 4, 2}, 10},
      {{Family::Missionaries, 2, 2}, 20}, {{Family::Missionaries, 3, 2}, 20},
      {{Family::Missionaries, 4, 3}, 15}, {{Family::Missionaries, 5, 3}, 15},
      {{Family::Missionaries, 6, 4}, 13}, {{Family::Missionaries, 7, 4}, 15},
  };
  for (const Case& c : cases) {
    const std::vector<Solution> expected =
        rule::Reference(c.puzzle.family, c.puzzle.n, c.puzzle.boat).Listing(c.limit);
    const std::vector<Solution> actual = ListAll(c.puzzle, c.limit);
    EXPECT_EQ(actual.size(), expected.size()) << Name(c.puzzle, c.limit);
    EXPECT_TRUE(actual == expected) << Name(c.puzzle, c.limit);
  }
}

// The other rule: an arrangement may come back with the boat on the other side, never a state.
// The classic missionaries puzzle has no solution by the first rule and its 4 shortest by this.
TEST(VariantsLister, ListingsByStateAgreeWithTheRule) {
  struct Case {
    Description puzzle;
    int limit;
    std::size_t count;  // as the search from the rule finds it, pinned
  };
  const Case cases[] = {
      {{Family::Missionaries, 3, 2}, 20, 4},   {{Family::Missionaries, 2, 2}, 20, 4},
      {{Family::Couples, 2, 2}, 20, 18},       {{Family::Couples, 2, 3}, 20, 46},
      {{Family::Missionaries, 4, 3}, 15, 200}, {{Family::Couples, 3, 2}, 11, 486},
  };
  for (const Case& c : cases) {
    const std::vector<Solution> expected =
        rule::Reference(c.puzzle.family, c.puzzle.n, c.puzzle.boat).Listing(c.limit, true);
    const std::vector<Solution> actual =
        ListAll(c.puzzle, c.limit, 1000, solver::NoRepeat::State);
    EXPECT_EQ(actual.size(), c.count) << Name(c.puzzle, c.limit);
    EXPECT_TRUE(actual == expected) << Name(c.puzzle, c.limit);
  }
}

TEST(VariantsLister, ResumesAfterAnyBudget) {
  const Description d{Family::Couples, 3, 2};
  const std::vector<Solution> whole = ListAll(d, 15);
  for (std::uint64_t budget : {1u, 2u, 7u, 100u})
    EXPECT_TRUE(ListAll(d, 15, budget) == whole) << "budget " << budget;

  const StateSpace puzzle(d);
  Lister lister(puzzle, 20);
  EXPECT_EQ(lister.Next(5), Lister::Status::Paused);
  EXPECT_EQ(lister.Work(), 5u);
  double last = lister.Progress();
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(lister.Next(), Lister::Status::Found);
    EXPECT_GE(lister.Progress(), last);
    last = lister.Progress();
  }
  EXPECT_LT(last, 1.0);
}

TEST(VariantsLister, LimitsAndHopelessRuns) {
  const StateSpace puzzle({Family::Couples, 3, 2});
  EXPECT_THROW(Lister(puzzle, 0), std::invalid_argument);
  EXPECT_THROW(Lister(puzzle, 1001), std::invalid_argument);
  // Too few crossings to get across: over at once, without searching.
  Lister tooShort(puzzle, 10);
  EXPECT_EQ(tooShort.Next(), Lister::Status::Exhausted);
  EXPECT_EQ(tooShort.Work(), 0u);
  // No solution at all, however many crossings: the search sees at once that none can finish.
  const StateSpace unsolvable({Family::Couples, 10, 2});
  Lister none(unsolvable, 1000);
  EXPECT_EQ(none.Next(), Lister::Status::Exhausted);
  // One couple, boat of two: a single crossing.
  const StateSpace one({Family::Couples, 1, 2});
  Lister single(one, 1);
  ASSERT_EQ(single.Next(), Lister::Status::Found);
  EXPECT_EQ(Held(one, single), Solution{"Aa"});
  EXPECT_EQ(single.Next(), Lister::Status::Exhausted);
}
