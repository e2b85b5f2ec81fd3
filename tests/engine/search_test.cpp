// Tests of the search: CanMove, the published enumeration, the state between steps, resets,
// and the work the search does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine_test_support.h"

namespace {

class SearchTest : public testing::Test {
protected:
  void SetUp() override { StartEngine(); }

  // Takes n steps from the current status, as the GO button does.
  static void Step(int n) {
    for (int k = 0; k < n; ++k) {
      searchStatus = NextSolution(searchStatus);
      if (searchStatus == ssFound) ++solutionCount;
    }
  }

  static std::vector<int> VisitedStates() {
    std::vector<int> states;
    for (int s = 0; s < 64; ++s) {
      if (visited[s] != 0) states.push_back(s);
    }
    return states;
  }

  static bool PathIsEmpty() {
    return std::all_of(std::begin(path), std::end(path), [](std::uint8_t p) { return p == 0; });
  }
};

TEST_F(SearchTest, ResetClearsTheSearchAndKeepsTheTables) {
  Step(700);
  const EngineState before = EngineState::Take();
  ResetSearch();
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(bank, 0);
  EXPECT_TRUE(PathIsEmpty());
  EXPECT_EQ(VisitedStates(), std::vector<int>{0});
  EXPECT_EQ(searchStatus, ssStart);
  EXPECT_EQ(solutionCount, 0);
  const EngineState after = EngineState::Take();
  EXPECT_EQ(after.safe, before.safe);
  EXPECT_EQ(after.loads, before.loads);
  EXPECT_EQ(after.loadCount, before.loadCount);
}

TEST_F(SearchTest, CanMoveFromAGivenStateAndCrossing) {
  struct Case {
    const char* name;
    std::vector<int> pathStates;  // visited states, the last one is the current bank
    std::uint8_t crossing;
    std::vector<int> allowed;  // load indices for which CanMove is true
  };
  const Case cases[] = {
      {"first crossing from the start", {0}, 1, {1, 4, 5, 6, 8, 9, 11, 13, 15}},
      {"back from Aa across (0 already visited)", {0, 48}, 2, {10}},
      {"even crossing from the start: nobody on the far bank", {0}, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSearch();
    for (int s : c.pathStates) visited[s] = 1;
    bank = static_cast<TPersonSet>(c.pathStates.back());
    const EngineState before = EngineState::Take();
    std::vector<int> allowed;
    for (std::uint8_t i = 1; i <= loadCount; ++i) {
      if (CanMove(i, c.crossing)) allowed.push_back(i);
    }
    EXPECT_EQ(allowed, c.allowed);
    EXPECT_TRUE(EngineState::Take() == before) << "CanMove changed the engine's state";
  }
}

TEST_F(SearchTest, FirstStepHoldsTheFirstSolutionAndItsStates) {
  EXPECT_EQ(NextSolution(ssStart), ssFound);
  EXPECT_EQ(HeldPath(), (Path{1, 10, 8, 11, 7, 6, 2, 15, 4, 11, 5}));
  EXPECT_EQ(bank, 63);
  EXPECT_EQ(VisitedStates(), (std::vector<int>{0, 3, 5, 15, 16, 21, 42, 43, 46, 48, 62, 63}));
  EXPECT_TRUE(std::all_of(path + depth + 1, std::end(path), [](std::uint8_t p) { return p == 0; }));
  EXPECT_EQ(path[0], 0);
}

TEST_F(SearchTest, StepLeavesStatusAndCountToTheCaller) {
  searchStatus = ssExhausted;
  solutionCount = 1234;
  EXPECT_EQ(NextSolution(ssStart), ssFound);
  EXPECT_EQ(searchStatus, ssExhausted);
  EXPECT_EQ(solutionCount, 1234);
}

// The whole enumeration from a reset, taken once for the known-answer tests.
class EnumerationTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    StartEngine();
    solutions = StepToExhaustion();
  }
  static std::vector<Path> solutions;
};
std::vector<Path> EnumerationTest::solutions;

TEST_F(EnumerationTest, FirstThreeAndLastSolutions) {
  ASSERT_EQ(solutions.size(), 1560u);
  EXPECT_EQ(solutions[0], (Path{1, 10, 8, 11, 7, 6, 2, 15, 4, 11, 5}));
  EXPECT_EQ(solutions[1], (Path{1, 10, 8, 11, 7, 6, 2, 15, 4, 13, 8}));
  EXPECT_EQ(solutions[2], (Path{1, 10, 8, 11, 7, 6, 2, 15, 4, 13, 15, 12, 6}));
  EXPECT_EQ(solutions[1559], (Path{9, 14, 13, 15, 11, 13, 8, 13, 3, 9, 7, 11, 8, 15, 11, 14, 9}));
}

TEST_F(EnumerationTest, CountsByNumberOfCrossingsAndFirstOfEachLength) {
  std::map<std::size_t, int> byLength;
  std::map<std::size_t, std::size_t> firstOfLength;  // length -> 1-based solution number
  for (std::size_t n = 0; n < solutions.size(); ++n) {
    ++byLength[solutions[n].size()];
    firstOfLength.try_emplace(solutions[n].size(), n + 1);
  }
  EXPECT_EQ(byLength,
            (std::map<std::size_t, int>{{11, 216}, {13, 510}, {15, 498}, {17, 270}, {19, 66}}));
  EXPECT_EQ(firstOfLength,
            (std::map<std::size_t, std::size_t>{{11, 1}, {13, 3}, {15, 11}, {17, 45}, {19, 111}}));
}

TEST_F(EnumerationTest, SolutionsComeInRunsByFirstCrossing) {
  std::vector<std::pair<int, int>> runs;  // (first load index, solutions in a row)
  for (const Path& p : solutions) {
    if (runs.empty() || runs.back().first != p.front()) runs.emplace_back(p.front(), 0);
    ++runs.back().second;
  }
  // Aa, ab, ac, Bb, bc, Cc
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{
                      {1, 196}, {4, 324}, {5, 324}, {6, 196}, {8, 324}, {9, 196}}));
}

TEST_F(EnumerationTest, SolutionsComeInIncreasingOrderOfTheirLoadIndices) {
  for (std::size_t n = 1; n < solutions.size(); ++n)
    ASSERT_LT(solutions[n - 1], solutions[n]) << "solutions " << n << " and " << n + 1;
}

TEST_F(SearchTest, EveryFoundStepHoldsExactlyItsPath) {
  while ((searchStatus = NextSolution(searchStatus)) == ssFound) {
    SCOPED_TRACE(testing::Message() << "solution with path " << testing::PrintToString(HeldPath()));
    std::vector<int> states = {0};
    for (std::uint8_t k = 1; k <= depth; ++k) states.push_back(states.back() ^ loads[path[k]]);
    ASSERT_EQ(bank, states.back());
    ASSERT_EQ(bank, 63);
    std::sort(states.begin(), states.end());
    ASSERT_EQ(VisitedStates(), states);
    ASSERT_EQ(path[0], 0);
    ASSERT_TRUE(
        std::all_of(path + depth + 1, std::end(path), [](std::uint8_t p) { return p == 0; }));
  }
}

TEST_F(SearchTest, ExhaustionLeavesAnEmptyPathAndFurtherStepsChangeNothing) {
  Step(1560);
  ASSERT_EQ(searchStatus, ssFound);
  EXPECT_EQ(NextSolution(ssFound), ssExhausted);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(bank, 0);
  EXPECT_TRUE(PathIsEmpty());
  EXPECT_EQ(VisitedStates(), std::vector<int>{0});

  searchStatus = ssExhausted;
  const EngineState before = EngineState::Take();
  const std::uint32_t testsBefore = moveTests;
  EXPECT_EQ(NextSolution(ssExhausted), ssExhausted);
  EXPECT_TRUE(EngineState::Take() == before);
  EXPECT_EQ(moveTests, testsBefore);
}

TEST_F(SearchTest, ResetGivesTheSameSequenceAgain) {
  const std::vector<Path> reference = StepToExhaustion();
  struct Case {
    const char* name;
    int stepsBefore;
  };
  const Case cases[] = {{"reset in the middle", 700}, {"reset after exhaustion", 1565}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSearch();
    Step(c.stepsBefore);
    ResetSearch();
    const std::vector<Path> again = StepToExhaustion();
    EXPECT_EQ(solutionCount, 1560);
    EXPECT_TRUE(again == reference);
  }
}

// Built with the counting engine: the work figures a step must stay within.
TEST_F(SearchTest, WorkFromResetToExhaustion) {
  const std::uint32_t testsAtStart = moveTests;
  const std::uint32_t deepAtStart = deepCrossings;
  std::uint32_t mostInOneStep = 0;
  int steps = 0;
  do {
    const std::uint32_t before = moveTests;
    searchStatus = NextSolution(searchStatus);
    mostInOneStep = std::max(mostInOneStep, moveTests - before);
    ++steps;
  } while (searchStatus == ssFound);
  EXPECT_EQ(steps, 1561);
  EXPECT_EQ(moveTests - testsAtStart, 75'030u);
  EXPECT_EQ(mostInOneStep, 670u);
  EXPECT_EQ(deepCrossings - deepAtStart, 6u);
}

}  // namespace
