#include "rtl/decimal.h"

#include <gtest/gtest.h>

namespace {

struct DecimalRow {
  rtl::TDecimal In;
  int Kept;
  rtl::TDecimal Out;
};

TEST(Decimal, EighteenSignificantDigitsAreCorrectlyRounded) {
  EXPECT_EQ(rtl::Decimal18(2.675).Digits, "267499999999999982"); // the double lies below the tie
  EXPECT_EQ(rtl::Decimal18(2.675).Exponent, 1);
  EXPECT_EQ(rtl::Decimal18(12345.0L / 1000).Digits, "12345"); // the extended quotient is the tie
  EXPECT_EQ(rtl::Decimal18(-1e30).Digits, "100000000000000002");
  EXPECT_EQ(rtl::Decimal18(-1e30).Exponent, 31);
  EXPECT_EQ(rtl::Decimal18(0.0).Digits, "");
  EXPECT_EQ(rtl::Decimal18(-0.0).Exponent, 0);
}

TEST(Decimal, FixedPlacesDropWhatLiesBelowThem) {
  EXPECT_EQ(rtl::FixedDecimal(0.125, 17).Digits, "125");
  EXPECT_EQ(rtl::FixedDecimal(0.001, 17).Exponent, -2);
  EXPECT_EQ(rtl::FixedDecimal(1e-20, 17).Digits, "");
  EXPECT_EQ(rtl::FixedDecimal(9.5, 0).Digits, "1"); // to_chars rounds the tie to even: 10
  EXPECT_EQ(rtl::FixedDecimal(9.5, 0).Exponent, 2);
}

TEST(Decimal, RoundHalfUpCarries) {
  const DecimalRow Rows[] = {
      {{"125", 0}, 2, {"13", 0}},    // 0.125 -> 0.13
      {{"95", 0}, 1, {"1", 1}},      // 0.95 -> 1
      {{"5", 0}, 0, {"1", 1}},       // 0.5 -> 1
      {{"4", 0}, 0, {"", 0}},        // 0.4 -> 0
      {{"4", -3}, -3, {"", 0}},      // far below the kept digits
      {{"999", 3}, 2, {"1", 4}},     // 999 -> 1000
      {{"1234", 2}, 9, {"1234", 2}}, // nothing to drop
      {{"1205", 1}, 3, {"121", 1}},  // the carry leaves no trailing zero
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.In.Digits + " keep " + std::to_string(R.Kept));
    rtl::TDecimal D = R.In;
    rtl::RoundHalfUp(D, R.Kept);
    EXPECT_EQ(D.Digits, R.Out.Digits);
    EXPECT_EQ(D.Exponent, R.Out.Exponent);
  }
}

} // namespace
