#include "rtl/decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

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

namespace {

TEST(ScaledDecimal, HeaderExamples) {
  struct Row {
    long double X;
    uint64_t Units;
    int Scale;
  };
  const Row Significant[] = {
      {2.675, 267499999999999982u, 17},
      {-1e30, 100000000000000002u, -13},
      {0.125, 125000000000000000u, 18},
  };
  for (const auto& R : Significant) {
    SCOPED_TRACE(static_cast<double>(R.X));
    const rtl::TScaledDecimal D = rtl::ScaledDecimal18(R.X);
    EXPECT_EQ(D.Units, R.Units);
    EXPECT_EQ(D.Scale, R.Scale);
  }
  const Row Fixed[] = {
      {0.125, 12500000000000000u, 17},
      {1.0 / 3, 33333333333333331u, 17},
      {1e-20, 0, 17},
  };
  for (const auto& R : Fixed) {
    SCOPED_TRACE(static_cast<double>(R.X));
    const rtl::TScaledDecimal D = rtl::ScaledFixedDecimal(R.X, 17);
    EXPECT_EQ(D.Units, R.Units);
    EXPECT_EQ(D.Scale, R.Scale);
  }
}

TEST(ScaledDecimal, RoundHalfUpToPlacesDropsPlacesWithCarry) {
  struct Row {
    rtl::TScaledDecimal In;
    int Places;
    rtl::TScaledDecimal Out;
  };
  const Row Rows[] = {
      {{2675, 3}, 2, {268, 2}},                 // 2.675 -> 2.68
      {{995, 3}, 2, {100, 2}},                  // 0.995 -> 1.00
      {{4, 1}, 0, {0, 0}},                      // 0.4 -> 0
      {{125, 2}, 5, {125, 2}},                  // nothing to drop
      {{5, 0}, -1, {1, -1}},                    // 5 -> 10
      {{18446744073709551615u, 19}, 0, {2, 0}}, // 1.8446... -> 2
      {{9999999999999999999u, 40}, 0, {0, 0}},  // far below the places kept
      {{4999999999999999999u, 19}, 0, {0, 0}},  // just below one half
      {{5000000000000000000u, 19}, 0, {1, 0}},  // one half
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.In.Units << "e-" << R.In.Scale << " to " << R.Places);
    rtl::TScaledDecimal D = R.In;
    rtl::RoundHalfUpToPlaces(D, R.Places);
    EXPECT_EQ(D.Units, R.Out.Units);
    EXPECT_EQ(D.Scale, R.Out.Scale);
  }
}

// |X| by printf in the "C" locale, exactly rounded (ties to even): an
// independent computation of the approximations.
std::string Printf(const char* Pattern, long double X) {
  locale_t C = newlocale(LC_ALL_MASK, "C", locale_t(0));
  locale_t Old = uselocale(C);
  char Buf[6000];
  std::snprintf(Buf, sizeof Buf, Pattern, std::fabs(X));
  uselocale(Old);
  freelocale(C);
  return Buf;
}

// The 18 digits and the exponent of "d.ddde+x" as Units and Scale.
rtl::TScaledDecimal FromScientific(const std::string& S) {
  rtl::TScaledDecimal D;
  const size_t E = S.find('e');
  for (size_t I = 0; I < E; ++I)
    if (S[I] != '.') D.Units = D.Units * 10 + static_cast<uint64_t>(S[I] - '0');
  D.Scale = 17 - std::stoi(S.substr(E + 1));
  return D;
}

// "i.ffff" with 17 places as Units.
uint64_t FromFixed17(const std::string& S) {
  uint64_t Units = 0;
  for (const char C : S)
    if (C != '.') Units = Units * 10 + static_cast<uint64_t>(C - '0');
  return Units;
}

// Values that take every path: doubles of every magnitude, extended values
// with 64 significant bits, the edges of the exact integer path (1e-10 and
// 1e18) and values that lie exactly halfway between two approximations.
std::vector<long double> ApproximationSamples() {
  std::mt19937_64 Rng(7);
  std::vector<long double> Out;
  for (int I = 0; I < 40000; ++I) {
    const uint64_t Bits = Rng();
    long double X = 0;
    switch (I % 6) {
    case 0: { // any finite double
      double D;
      std::memcpy(&D, &Bits, 8);
      X = std::isfinite(D) ? D : 1.5;
      break;
    }
    case 1: // doubles around the edges of the integer path
      X = std::ldexp(static_cast<double>(Bits >> 11), static_cast<int>(Rng() % 140) - 100 - 53);
      break;
    case 2: // extended values with a full 64-bit significand
      X = std::ldexp(static_cast<long double>(Bits | 1), static_cast<int>(Rng() % 140) - 100 - 64);
      break;
    case 3: // odd multiples of 2^-k: decimal expansions that end in 5, ties included
      X = std::ldexp(static_cast<long double>((Bits >> 11) | 1), -static_cast<int>(Rng() % 80));
      break;
    case 4: // just around powers of ten
      X = std::nextafter(std::pow(10.0L, static_cast<int>(Rng() % 40) - 15), Bits % 2 ? 0.0L : 1e30L);
      break;
    default: // typed values and quotients
      X = static_cast<long double>(Bits % 100000000) / std::pow(10.0L, static_cast<int>(Rng() % 12));
      break;
    }
    Out.push_back(Bits % 3 == 0 ? -X : X);
  }
  return Out;
}

TEST(ScaledDecimal, ApproximationsEqualPrintfDigitForDigit) {
  for (const long double X : ApproximationSamples()) {
    if (X == 0) continue;
    SCOPED_TRACE(Printf("%.25Le", X));
    const rtl::TScaledDecimal Expected = FromScientific(Printf("%.17Le", X));
    const rtl::TScaledDecimal D = rtl::ScaledDecimal18(X);
    ASSERT_EQ(D.Units, Expected.Units);
    ASSERT_EQ(D.Scale, Expected.Scale);
    if (std::fabs(X) < 10) {
      ASSERT_EQ(rtl::ScaledFixedDecimal(X, 17).Units, FromFixed17(Printf("%.17Lf", X)));
    }
  }
}

TEST(Decimal, DigitStringsEqualPrintfDigitForDigit) {
  // The digit strings come from the same integer path where it applies
  // (places up to 27) and from std::to_chars elsewhere.
  std::mt19937_64 Rng(11);
  for (const long double X : ApproximationSamples()) {
    if (std::fabs(X) > 1e30L) continue;
    const int Places = static_cast<int>(Rng() % 40);
    SCOPED_TRACE(Printf("%.25Le", X) + " places " + std::to_string(Places));
    const std::string Pattern = "%." + std::to_string(Places) + "Lf";
    std::string Exact = Printf(Pattern.c_str(), X);
    // Exact as a TDecimal: digits without the point, leading and trailing zeros dropped.
    const size_t Point = Exact.find('.');
    int Exponent = static_cast<int>(Point == std::string::npos ? Exact.size() : Point);
    Exact.erase(std::remove(Exact.begin(), Exact.end(), '.'), Exact.end());
    const size_t First = Exact.find_first_not_of('0');
    if (First == std::string::npos) {
      Exact.clear();
      Exponent = 0;
    } else {
      Exact.erase(0, First);
      Exponent -= static_cast<int>(First);
      Exact.erase(Exact.find_last_not_of('0') + 1);
    }
    const rtl::TDecimal D = rtl::FixedDecimal(X, Places);
    ASSERT_EQ(D.Digits, Exact);
    ASSERT_EQ(D.Exponent, Exponent);
    const rtl::TDecimal S = rtl::SignificantDecimal(X, 18);
    std::string Scientific = Printf("%.17Le", X);
    ASSERT_EQ(S.Digits + std::string(18 - S.Digits.size(), '0'),
              Scientific.substr(0, 1) + Scientific.substr(2, 17));
  }
}

} // namespace

namespace {

// Units x 10^-Scale read by std::from_chars, which rounds correctly: an
// independent computation of the nearest double (0 and infinity where
// from_chars reports the value out of range).
double FromChars(uint64_t Units, int Scale) {
  const std::string Text = std::to_string(Units) + "e" + std::to_string(-Scale);
  double X = 0;
  const auto Res = std::from_chars(Text.data(), Text.data() + Text.size(), X);
  if (Res.ec == std::errc::result_out_of_range) X = Scale > 0 ? 0.0 : HUGE_VAL;
  return X;
}

TEST(NearestDouble, HeaderExamples) {
  double X = 0;
  EXPECT_TRUE(rtl::NearestDouble({125, 3}, X));
  EXPECT_EQ(X, 0.125);
  EXPECT_TRUE(rtl::NearestDouble({17, -307}, X));
  EXPECT_EQ(X, 1.7e308);
  EXPECT_TRUE(rtl::NearestDouble({1, -400}, X));
  EXPECT_EQ(X, HUGE_VAL);
  X = 5;
  EXPECT_FALSE(rtl::NearestDouble({45035996273704965, 1}, X));
  EXPECT_EQ(X, 5);
}

// The edges of the double range and of the exact powers, and ties: each
// must be decided and agree with from_chars bit for bit.
TEST(NearestDouble, DecidesTheEdgesLikeFromChars) {
  const rtl::TScaledDecimal Rows[] = {
      {9007199254740993u, 0},     // 2^53 + 1: a tie, to the even 2^53
      {9007199254740995u, 0},     // a tie, to the even 2^53 + 4
      {18446744073709551615u, 0}, // 2^64 - 1
      {10000000000000000000u, 0},
      {1, -22},
      {1, 23},
      {3, 1},                     // 0.3: every bit below the kept ones matters
      {17976931348623157u, -292}, // the largest double
      {17976931348623158u, -292}, // below the point halfway to 2^1024
      {17976931348623159u, -292}, // above it: infinity
      {1, -308},
      {1, -309},                 // infinity
      {22250738585072014u, 324}, // the smallest normal number
      {22250738585072011u, 324}, // the largest subnormal
      {22250738585072012u, 324}, // rounds up to the smallest normal number
      {49406564584124654u, 340}, // the smallest subnormal
      {5, 324},
      {3, 324},
      {25, 325},                 // just above half the smallest subnormal
      {1, 343},                  // zero
      {99999999999999999u, 359}, // zero
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.Units << "e" << -R.Scale);
    double X = 0;
    ASSERT_TRUE(rtl::NearestDouble(R, X));
    const double Expected = FromChars(R.Units, R.Scale);
    EXPECT_EQ(std::memcmp(&X, &Expected, sizeof X), 0) << X << " against " << Expected;
  }
}

// Random significands of 1 to 20 digits over the whole range of powers:
// what NearestDouble decides agrees with from_chars, and it decides nearly
// everything.
TEST(NearestDouble, AgreesWithFromChars) {
  std::mt19937_64 Rng(5);
  int Undecided = 0;
  const int Count = 200000;
  for (int I = 0; I < Count; ++I) {
    uint64_t Units = Rng() >> (Rng() % 64);
    if (Units == 0) Units = 1;
    const int Scale = static_cast<int>(Rng() % 720) - 360;
    double X = 0;
    if (!rtl::NearestDouble({Units, Scale}, X)) {
      ++Undecided;
      continue;
    }
    const double Expected = FromChars(Units, Scale);
    ASSERT_EQ(std::memcmp(&X, &Expected, sizeof X), 0) << Units << "e" << -Scale;
  }
  EXPECT_LT(Undecided, Count / 1000);
}

// The approximation beyond the 64-bit integer path (about 1e-10 .. 1e18)
// at its edges: powers of ten and their neighbours over the whole range of
// doubles, integers whose scaled value is an integer (the approximation then
// lies just below it), the ends of the range, and extended values, ties at
// the 19th digit among them.
TEST(ScaledDecimal, WideRangeEdgesEqualPrintf) {
  std::vector<long double> Values;
  for (int K = -323; K <= 308; ++K) {
    double P = std::strtod(("1e" + std::to_string(K)).c_str(), nullptr);
    Values.push_back(P);
    double Lo = P, Hi = P;
    for (int J = 0; J < 2; ++J) {
      Lo = std::nextafter(Lo, 0.0);
      Hi = std::nextafter(Hi, HUGE_VAL);
      Values.insert(Values.end(), {Lo, Hi});
    }
    const long double Extended = std::strtold(("1e" + std::to_string(K)).c_str(), nullptr);
    Values.insert(Values.end(), {std::nextafter(Extended, 0.0L), std::nextafter(Extended, HUGE_VALL)});
  }
  for (const double M : {1.0, 3.0, 18.0, 1234.0, 999999.0, 123456789.0, 4503599627370495.0})
    for (int K = 18; K <= 30; ++K) Values.push_back(M * std::pow(10.0, K)); // exact where M x 5^K fits
  Values.insert(Values.end(), {DBL_MAX, DBL_MIN, std::nextafter(DBL_MIN, 0.0), std::nextafter(DBL_MIN, 1.0),
                               std::numeric_limits<double>::denorm_min(), 0x1p-1060});
  std::mt19937_64 Rng(3);
  for (int I = 0; I < 1000; ++I) { // 19-digit extended integers ending in 5: ties
    const uint64_t N = (1000000000000000000u + Rng() % 9000000000000000000u) / 10 * 10 + 5;
    Values.push_back(static_cast<long double>(N));
  }
  for (const long double X : Values) {
    if (X == 0) continue; // below the smallest subnormal
    SCOPED_TRACE(Printf("%.25Le", X));
    const rtl::TScaledDecimal Expected = FromScientific(Printf("%.17Le", X));
    const rtl::TScaledDecimal D = rtl::ScaledDecimal18(X);
    ASSERT_EQ(D.Units, Expected.Units);
    ASSERT_EQ(D.Scale, Expected.Scale);
    const rtl::TScaledDecimal Negative = rtl::ScaledDecimal18(-X);
    ASSERT_EQ(Negative.Units, Expected.Units);
    ASSERT_EQ(Negative.Scale, Expected.Scale);
  }
}

} // namespace
