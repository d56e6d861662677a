#include "numtext/engineering.h"

#include "numtext/realtext.h"
#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <string>

namespace {

using numtext::FloorToInt;
using numtext::FormatEngineering;
using numtext::Log10Checked;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct EngRow {
  int P;
  double X;
  std::string Expected;
};

void CheckRows(const EngRow* Begin, const EngRow* End) {
  for (const EngRow* R = Begin; R != End; ++R) {
    SCOPED_TRACE(testing::Message() << "P " << R->P << ", X " << R->X);
    EXPECT_EQ(FormatEngineering(R->P, R->X), R->Expected);
  }
}

TEST(FormatEngineering, HeaderExamples) {
  const EngRow Rows[] = {
      {4, 12345, "12.35k"},    // plain form
      {-2, 4700, "4k7"},       // letter in place of the point
      {-2, 123456, "123k"},    // no point: the letter is appended
      {4, -0.0015, "-1.500m"}, // sign in front
      {4, 999.96, "1000.0"},   // the group stays when the mantissa rounds up
      {4, 0, "0.000"},         // zero
  };
  CheckRows(std::begin(Rows), std::end(Rows));
}

TEST(FormatEngineering, ScalesByPowersOfThousandWithPrefixLetters) {
  const EngRow Rows[] = {
      {4, 47000, "47.00k"},       {4, 12345, "12.35k"}, // the scaled mantissa is a decimal tie and rounds up
      {4, -47000, "-47.00k"},     {3, 4700, "4.70k"},    {2, -1500, "-1.5k"},    {4, -0.0015, "-1.500m"},
      {3, 0.001, "1.00m"}, // an exact power of 1000 falls into its group
      {4, 1000, "1.000k"},        {3, 47, "47.0"},       {3, 470, "470"},        {5, 1, "1.0000"},
      {9, 1.5e-6, "1.50000000u"}, {4, 4.7e-9, "4.700n"}, {4, 4.7e-12, "4.700p"}, {4, 4.7e-15, "4.700f"},
      {4, 4.7e-18, "4.700a"},     {4, 4.7e6, "4.700M"},  {4, 4.7e9, "4.700G"},   {4, 4.7e12, "4.700T"},
  };
  CheckRows(std::begin(Rows), std::end(Rows));
}

TEST(FormatEngineering, PrecisionIsLimitedAndSmallPrecisionsGiveOneDigit) {
  const EngRow Rows[] = {
      {12, 4700, "4.70000000k"}, // limited to 9
      {-12, 4700, "4k70000000"}, // limited to -9
      {0, 12345, "12k"},
      {1, 12345, "12k"},
      {-1, 12345, "12k"}, // -1 does not ask for the letter in place of the point
      {4, 0, "0.000"},
      {-4, 0, "0.000"}, // zero keeps its point and gets no letter
      {0, 0, "0"},
      {4, -0.0, "0.000"}, // nor a sign
  };
  CheckRows(std::begin(Rows), std::end(Rows));
}

TEST(FormatEngineering, VariantPutsTheLetterInPlaceOfThePoint) {
  const EngRow Rows[] = {
      {-2, 4700, "4k7"},          {-2, 0.0047, "4m7"},
      {-2, 4.7, "4.7"},                                 // group 0 has no letter: the point stays
      {-3, 2200000, "2M20"},      {-2, 123456, "123k"}, // no point to replace: the letter is appended
      {-9, 1.5e-6, "1u50000000"}, {-3, -4700, "-4k70"},
  };
  CheckRows(std::begin(Rows), std::end(Rows));
}

TEST(FormatEngineering, GroupIsNotRevisedWhenTheMantissaRoundsUp) {
  const EngRow Rows[] = {
      {4, 999.96, "1000.0"},
      {4, 999999, "1000.0k"},
      {-4, 999999, "1000k0"},
  };
  CheckRows(std::begin(Rows), std::end(Rows));
}

TEST(FormatEngineering, BeyondThePrefixRangeTheOutermostLetterStays) {
  const EngRow Rows[] = {
      {4, 1e20, "100000000T"}, // group limited to 4
      {4, 1e-20, "0.01000a"},  // group limited to -6
      {4, 1e-30, "0.000000000001000a"},
      {-4, 1e20, "100000000T"}, // no point to replace
      // From 2^120 times 10^12 the mantissa takes the exponent form, with its
      // leading blank; kept as it is, since such values read correctly.
      {4, 1e50, " 1.0E+0038T"},
      {4, -1e50, "- 1.0E+0038T"},
      {-4, 1e50, " 1T0E+0038"},
      {4, std::numeric_limits<double>::max(), " 1.8E+0296T"},
      // The smallest double wants 309 decimals; the fixed form writes at most 216.
      {4, std::numeric_limits<double>::denorm_min(), "0." + std::string(216, '0') + "a"},
  };
  CheckRows(std::begin(Rows), std::end(Rows));
}

TEST(FormatEngineering, InfinityGivesTheEmptyText) {
  EXPECT_EQ(FormatEngineering(4, Inf), "");
  EXPECT_EQ(FormatEngineering(-4, -Inf), "");
}

// Steps 4 to 9 as written, with the logarithm for every value, for a
// positive X and P of 2 to 9.
std::string ByTheLogarithm(int P, double X) {
  const double Log = Log10Checked(X);
  const int E = FloorToInt(Log);
  const int G = std::clamp(FloorToInt(static_cast<double>(static_cast<long double>(Log) / 3)), -6, 4);
  const int Decimals = std::max(P - 1 - (E - 3 * G), 0);
  long double Power = 1; // exact up to 10^27
  for (int I = 0; I < 3 * std::abs(G); ++I) Power *= 10;
  const long double Scaled = G >= 0 ? X / Power : X * Power;
  std::string Text = numtext::FormatRealField(1, Decimals, Scaled);
  if (G != 0) Text += "afpnum kMGT"[G + 6];
  return Text;
}

// The exponent and group are taken without a logarithm where X shows them
// plainly; beside a power of ten, and at the powers themselves, the texts
// stay those of the logarithm.
TEST(FormatEngineering, BesideAPowerOfTenTheGroupIsThatOfTheLogarithm) {
  for (int K = -45; K <= 45; ++K) {
    const double Power = std::pow(10.0, K);
    for (const double Offset : {0.0, 1e-16, 1e-14, 1e-13, 9.9e-13, 1e-12, 1.01e-12, 1e-9, 1e-3}) {
      for (const double Side : {-1.0, 1.0}) {
        double X = Power * (1 + Side * Offset);
        for (int Step = 0; Step < 3; ++Step, X = std::nextafter(X, Side * HUGE_VAL)) {
          SCOPED_TRACE(testing::Message() << std::setprecision(17) << X);
          EXPECT_EQ(FormatEngineering(4, X), ByTheLogarithm(4, X));
          EXPECT_EQ(FormatEngineering(9, X), ByTheLogarithm(9, X));
        }
      }
    }
  }
}

TEST(Log10Checked, HeaderExamples) {
  EXPECT_EQ(Log10Checked(1000), 3);
  EXPECT_EQ(Log10Checked(0.001), -3);
  EXPECT_THROW(Log10Checked(0), rtl::EMathError);
}

TEST(Log10Checked, ExactPowersOfTenGiveExactIntegers) {
  // Every power of ten in the normal double range, read from its text.
  for (int K = -307; K <= 308; ++K) {
    const std::string Text = "1e" + std::to_string(K);
    double X = 0;
    std::from_chars(Text.data(), Text.data() + Text.size(), X);
    SCOPED_TRACE(Text);
    EXPECT_EQ(Log10Checked(X), K);
  }
}

TEST(Log10Checked, NonPositiveArgumentRaisesTheMathError) {
  for (double X : {0.0, -0.0, -1.0, -Inf, NaN}) {
    SCOPED_TRACE(X);
    try {
      Log10Checked(X);
      ADD_FAILURE() << "no exception";
    } catch (const rtl::EMathError& E) {
      EXPECT_STREQ(E.what(), "logarithm: invalid argument");
    }
  }
}

TEST(FloorToInt, HeaderExamples) {
  EXPECT_EQ(FloorToInt(2.5), 2);
  EXPECT_EQ(FloorToInt(-2.5), -3);
  EXPECT_EQ(FloorToInt(-3), -3);
  EXPECT_EQ(FloorToInt(2147483647.5), 2147483647);
}

TEST(FloorToInt, GivesTheLargestIntegerNotAbove) {
  const std::pair<double, int32_t> Rows[] = {
      {0, 0},
      {-0.0, 0},
      {3.5, 3}, // the nearest-even neighbour 4 lies above: one down
      {-0.5, -1},
      {1 - 1e-16, 0},
      {-2147483648.0, INT32_MIN},
      {-2147483647.5, INT32_MIN},
  };
  for (const auto& [X, Expected] : Rows) {
    SCOPED_TRACE(X);
    EXPECT_EQ(FloorToInt(X), Expected);
  }
}

TEST(FloorToInt, OutsideTheIntegerRangeRaisesInvalidOp) {
  for (double X : {2147483648.0, -2147483648.5, 1e300, Inf, -Inf, NaN}) {
    SCOPED_TRACE(X);
    EXPECT_THROW(FloorToInt(X), rtl::EInvalidOp);
  }
}

} // namespace
