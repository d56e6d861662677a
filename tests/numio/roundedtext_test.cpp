// The Qt face's rounding rule: ties away from zero on the exact binary
// value, and no sign on a text that rounded to zero.
#include "numio/roundedtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace numio;

TEST(RoundedText, FixedRoundsTiesAwayFromZeroAndDropsTheSignOfZero) {
  const struct {
    double X;
    int Decimals;
    const char* Text;
  } Rows[] = {
      {0.125, 2, "0.13"},   {-0.125, 2, "-0.13"}, {2.5, 0, "3"},       {3.5, 0, "4"},
      {-2.5, 0, "-3"},      {0.5, 0, "1"},        {1.005, 2, "1.00"}, // 1.005 lies below its decimal
      {2.675, 2, "2.67"},   {0.375, 2, "0.38"},   {-0.001, 2, "0.00"}, {-0.0, 0, "0"},
      {-0.4, 0, "0"},       {1e21, 0, "1000000000000000000000"},       {0.1, 20, "0.10000000000000000555"},
      {5e-324, 2, "0.00"},  {1.0, 3, "1.000"},    {0.0625, 3, "0.063"}, {1.7976931348623157e308, 0, nullptr},
  };
  for (const auto& R : Rows) {
    if (!R.Text) continue;
    EXPECT_EQ(FixedDigits(R.X, R.Decimals), R.Text) << R.X << " with " << R.Decimals;
  }
  EXPECT_EQ(FixedDigits(1.7976931348623157e308, 0).size(), 309u);
  // Ties where one step between doubles is wider than the last decimal.
  EXPECT_EQ(FixedDigits(-337136915176284.875, 2), "-337136915176284.88");
  EXPECT_EQ(FixedDigits(4503599627370495.5, 0), "4503599627370496");
  EXPECT_EQ(FixedDigits(9.5, 0), "10");
  EXPECT_EQ(FixedDigits(-0.5, 0), "-1");
  EXPECT_EQ(FixedDigits(0.05, 0), "0");
  EXPECT_EQ(FixedDigits(std::nan(""), 2), "nan");
  EXPECT_EQ(FixedDigits(-std::numeric_limits<double>::infinity(), 2), "-inf");
}

TEST(RoundedText, ScientificRoundsTiesAwayFromZero) {
  EXPECT_EQ(ScientificDigits(1.25, 1), "1.3e+00");
  EXPECT_EQ(ScientificDigits(-1250, 1), "-1.3e+03");
  EXPECT_EQ(ScientificDigits(1.35, 1), "1.4e+00"); // 1.35 lies above its decimal
  EXPECT_EQ(ScientificDigits(0.0, 2), "0.00e+00");
  EXPECT_EQ(ScientificDigits(-0.0, 2), "0.00e+00");
  EXPECT_EQ(ScientificDigits(9.5, 0), "1e+01");
  EXPECT_EQ(ScientificDigits(25, 0), "3e+01");
  EXPECT_EQ(ScientificDigits(-337136915176284.875, 16), "-3.3713691517628488e+14");
  EXPECT_EQ(ScientificDigits(9.95, 1), "9.9e+00"); // 9.95 lies below its decimal
  EXPECT_EQ(ScientificDigits(99.5, 1), "1.0e+02");
  EXPECT_EQ(ScientificDigits(-0.0625, 1), "-6.3e-02");
}

TEST(RoundedText, TiesAreExactlyTheHalves) {
  EXPECT_TRUE(IsDecimalTie(0.5, 0));
  EXPECT_TRUE(IsDecimalTie(25, -1));
  EXPECT_TRUE(IsDecimalTie(150, -2));
  EXPECT_FALSE(IsDecimalTie(140, -2));
  EXPECT_FALSE(IsDecimalTie(0.5, 1));
  EXPECT_FALSE(IsDecimalTie(0.1, 0));
  EXPECT_FALSE(IsDecimalTie(0, 0));
}

} // namespace
