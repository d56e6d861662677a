#include "rtl/decimal.h"
#include "rtl/halfway.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

TEST(CompareWithHalfway, HeaderExamples) {
  EXPECT_EQ(rtl::CompareWithHalfway("9007199254740993", 0, 9007199254740992.0), 0);
  EXPECT_EQ(rtl::CompareWithHalfway("9007199254740993", 0, 9007199254740994.0), -1);
  EXPECT_EQ(rtl::CompareWithHalfway("25", -325, 0.0), 1);
  EXPECT_EQ(rtl::CompareWithHalfway("24703282292062327", -340, 0.0), -1);

  double X = 5, Below = 0;
  EXPECT_FALSE(rtl::NearestDouble({45035996273704965, 1}, X, Below));
  EXPECT_EQ(X, 5);
  EXPECT_EQ(Below, 4503599627370496.0);
}

// The digits of the halfway point above X, exactly ("%.800Le" of a long
// double, which holds it), as an integer and the power of ten of its last
// digit.
struct TDigits {
  std::string Digits;
  int64_t Exponent;
};

TDigits HalfwayDigits(double X) {
  const long double Half = (static_cast<long double>(X) + std::nextafter(X, HUGE_VAL)) / 2;
  static char Buf[1000];
  std::snprintf(Buf, sizeof Buf, "%.800Le", Half);
  const std::string Text = Buf;
  const size_t E = Text.find('e');
  std::string Digits = Text.substr(0, 1) + Text.substr(2, E - 2);
  int64_t Exponent = std::stoll(Text.substr(E + 1)) - static_cast<int64_t>(Digits.size() - 1);
  while (Digits.size() > 1 && Digits.back() == '0') {
    Digits.pop_back();
    ++Exponent;
  }
  return {Digits, Exponent};
}

// At every kind of double, from the smallest subnormal to the one below the
// largest: its halfway point compares equal, and a unit of its last digit
// (or of one more digit) lower or higher puts it below or above, also with
// zeros in front and behind.
TEST(CompareWithHalfway, DecidesTheSideExactly) {
  const double Rows[] = {
      0.0,                                       // halfway 2^-1075: 768 significant digits
      std::numeric_limits<double>::denorm_min(), //
      2.2250738585072009e-308,                   // the largest subnormal
      std::numeric_limits<double>::min(),        // the smallest normal
      1e-300,
      0.1,
      1.0,
      9007199254740992.0,
      1e23,
      1.7e308,
      std::nextafter(std::numeric_limits<double>::max(), 0.0),
  };
  for (const double X : Rows) {
    SCOPED_TRACE(testing::Message() << X);
    const TDigits H = HalfwayDigits(X);
    ASSERT_LE(H.Digits.size(), size_t{rtl::MaxHalfwayDigits});
    EXPECT_EQ(rtl::CompareWithHalfway(H.Digits, H.Exponent, X), 0);
    EXPECT_EQ(rtl::CompareWithHalfway("0" + H.Digits, H.Exponent, X), 0);
    EXPECT_EQ(rtl::CompareWithHalfway(H.Digits + "0", H.Exponent - 1, X), 0);
    std::string Lower = H.Digits;
    --Lower.back(); // the last digit is not 0
    EXPECT_EQ(rtl::CompareWithHalfway(Lower, H.Exponent, X), -1);
    EXPECT_EQ(rtl::CompareWithHalfway(Lower + "9", H.Exponent - 1, X), -1);
    EXPECT_EQ(rtl::CompareWithHalfway(H.Digits + "1", H.Exponent - 1, X), 1);
    if (X > 0) {
      EXPECT_EQ(rtl::CompareWithHalfway(H.Digits, H.Exponent, std::nextafter(X, 0.0)), 1);
    }
    EXPECT_EQ(rtl::CompareWithHalfway(H.Digits, H.Exponent, std::nextafter(X, HUGE_VAL)), -1);
  }
  // Far from every halfway point, by the number of digits alone.
  EXPECT_EQ(rtl::CompareWithHalfway("1", 400, 1.0), 1);
  EXPECT_EQ(rtl::CompareWithHalfway("1", -400, 1.0), -1);
  EXPECT_EQ(rtl::CompareWithHalfway("000", 5, 0.0), -1);
}

} // namespace
