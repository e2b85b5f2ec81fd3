// BigCount: carries across limbs, decimal text of values past 64 bits, comparisons.
#include <gtest/gtest.h>

#include <cstdint>

#include "solver/big_count.h"

using solver::BigCount;

TEST(BigCount, DecimalTextAcrossLimbs) {
  struct Case {
    BigCount value;
    const char* text;
  };
  BigCount twoTo64 = UINT64_MAX;
  twoTo64 += 1;
  BigCount big = UINT64_MAX;
  big += BigCount(UINT64_MAX);  // 2^65 - 2
  BigCount billion = 999'999'999;
  billion += 1;
  // 2^65 - 2 plus 2, each way round: the carry out of the one-limb operand runs through the
  // two limbs of the longer one that the shorter does not reach.
  BigCount carriedPast = big;
  carriedPast += BigCount(2);
  BigCount carriedInto = 2;
  carriedInto += big;
  const Case cases[] = {
      {BigCount(), "0"},
      {BigCount(7), "7"},
      {billion, "1000000000"},  // a zero chunk inside the text
      {BigCount(UINT64_MAX), "18446744073709551615"},
      {twoTo64, "18446744073709551616"},
      {big, "36893488147419103230"},
      {carriedPast, "36893488147419103232"},
      {carriedInto, "36893488147419103232"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.ToString(), c.text) << c.text;
  EXPECT_FALSE(twoTo64.FitsIn64());
  EXPECT_EQ(twoTo64.Low64(), 0u);
}

TEST(BigCount, DoublingMatchesPowersOfTwo) {
  // 2^200 by repeated doubling: every limb carries into the next.
  BigCount x = 1;
  for (int i = 0; i < 200; ++i) x += BigCount(x);
  EXPECT_EQ(x.ToString(), "1606938044258990275541962092341162602522202993782792835301376");
  BigCount y = x;
  y += 1;
  EXPECT_LT(x, y);
  EXPECT_GT(y, x);
  EXPECT_LE(x, x);
  EXPECT_NE(x, y);
  EXPECT_LT(BigCount(UINT64_MAX), x);
  EXPECT_FALSE(x < BigCount(5));
}
