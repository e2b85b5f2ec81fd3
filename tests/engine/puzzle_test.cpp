// Tests of the puzzle model: the safe-state table, the boat-load table and PartyText.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_test_support.h"

namespace {

class PuzzleTest : public testing::Test {
protected:
  void SetUp() override { StartEngine(); }
};

std::vector<int> SafeStates() {
  std::vector<int> states;
  for (int s = 0; s < 64; ++s) {
    if (safe[s] != 0) states.push_back(s);
  }
  return states;
}

TEST_F(PuzzleTest, SafeTableFollowsTheRuleForEveryState) {
  std::fill(std::begin(safe), std::end(safe), std::uint8_t{7});  // the build must write every entry
  BuildSafeTable();
  for (int s = 0; s < 64; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(safe[s], rule::StateIsSafe(static_cast<TPersonSet>(s)) ? 1 : 0);
    EXPECT_EQ(safe[s], safe[63 - s]) << "the two banks play the same part";
  }
}

TEST_F(PuzzleTest, SafeStatesAreThoseWithHusbandsTogetherOrCouplesTogether) {
  const std::vector<int> expected = {
      0,  1,  4,  5,  16, 17, 20, 21,  // all husbands on the near bank
      42, 43, 46, 47, 58, 59, 62, 63,  // all husbands on the far bank
      3,  12, 15, 48, 51, 60,          // husbands split, every wife with her husband
  };
  std::vector<int> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(SafeStates(), sorted);
  EXPECT_EQ(SafeStates().size(), 22u);
}

TEST_F(PuzzleTest, NamedUnsafeStates) {
  struct Case {
    int state;
    const char* why;
  };
  const Case cases[] = {
      {32, "A alone across: a is left with B and C"},
      {8, "B alone across"},
      {2, "C alone across"},
      {31, "A left behind: a across with B and C"},
      {55, "B left behind"},
      {61, "C left behind"},
      {36, "A across with b"},
  };
  for (const Case& c : cases) EXPECT_EQ(safe[c.state], 0) << c.state << ": " << c.why;
}

TEST_F(PuzzleTest, LoadTableHoldsNinePairsThenSixSinglesAndSurvivesARebuild) {
  // Aa AB AC ab ac Bb BC bc Cc, then A a B b C c; entry 0 is the empty load.
  const std::vector<TPersonSet> expected = {0, 48, 40, 34, 20, 17, 12, 10,
                                            5, 3,  32, 16, 8,  4,  2,  1};
  for (int build = 1; build <= 2; ++build) {
    SCOPED_TRACE(build == 1 ? "first build" : "second build");
    EXPECT_EQ(loadCount, 15);
    EXPECT_EQ(std::vector<TPersonSet>(loads, loads + 16), expected);
    EXPECT_TRUE(std::all_of(loads + 16, std::end(loads), [](TPersonSet l) { return l == 0; }));
    BuildLoads();
  }
}

TEST(PartyText, LettersInPersonOrder) {
  struct Case {
    int set;
    const char* text;
  };
  const Case cases[] = {
      {0, ""},   {63, "AaBbCc"},  {42, "ABC"}, {21, "abc"},  {48, "Aa"},
      {32, "A"}, {16, "a"},       {8, "B"},    {4, "b"},     {2, "C"},
      {1, "c"},  {36, "Ab"},      {9, "Bc"},   {46, "ABbC"}, {128 + 64 + 48, "Aa"},
      {64, ""},  {255, "AaBbCc"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PartyText(static_cast<TPersonSet>(c.set)), c.text) << "set " << c.set;
}

}  // namespace
