#include "rtl/decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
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
