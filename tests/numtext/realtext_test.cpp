#include "numtext/realtext.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

using numtext::FormatRealField;
using numtext::RealToText;

struct RealRow {
  long double X;
  int Width;
  int Decimals;
  std::string Expected;
};

void CheckRealToText(const RealRow* Begin, const RealRow* End) {
  for (const RealRow* R = Begin; R != End; ++R) {
    SCOPED_TRACE(testing::Message() << static_cast<double>(R->X) << " width " << R->Width << " decimals "
                                    << R->Decimals);
    EXPECT_EQ(RealToText(R->X, R->Width, R->Decimals), R->Expected);
  }
}

void CheckFormatRealField(const RealRow* Begin, const RealRow* End) {
  for (const RealRow* R = Begin; R != End; ++R) {
    SCOPED_TRACE(testing::Message() << static_cast<double>(R->X) << " width " << R->Width << " decimals "
                                    << R->Decimals);
    EXPECT_EQ(FormatRealField(R->Width, R->Decimals, R->X), R->Expected);
  }
}

TEST(RealToText, HeaderExamples) {
  const RealRow Rows[] = {
      {2.5, 1, 0, "3"},
      {2.675, 1, 2, "2.67"},
      {12345.0L / 1000, 1, 2, "12.35"},
      {-0.001, 1, 2, "-0.00"},
      {-1234.5678, 14, -1, "-1.23457E+0003"},
      {1.5e37, 1, 1, " 1.5E+0037"},
  };
  CheckRealToText(std::begin(Rows), std::end(Rows));
}

TEST(FormatRealField, HeaderExamples) {
  const RealRow Rows[] = {
      {0.1, 1, 8, "0.10000000"},   {2.5e-7, 12, -2, " 2.50000E-07"}, {1e100, 12, -2, "************"},
      {-3.14159, -6, 2, "-03.14"}, {1.5, -12, -2, "01.50000E+00"},
  };
  CheckFormatRealField(std::begin(Rows), std::end(Rows));
}

TEST(RealToText, FixedFormRoundsItsApproximationHalfAwayFromZero) {
  const RealRow Rows[] = {
      {0.1, 1, 8, "0.10000000"},
      {-2.0 / 3, 1, 8, "-0.66666667"},
      {0.125, 1, 2, "0.13"},   // an exact tie goes up
      {-0.125, 1, 2, "-0.13"}, // ... away from zero
      {0.5, 1, 0, "1"},
      {2.675, 1, 2, "2.67"},  // the double lies below the tie: 2.67499999999999982
      {1.005, 1, 2, "1.00"},  // 1.00499999999999989
      {0.95, 1, 1, "0.9"},    // 0.94999999999999996 at 17 places
      {99.95, 1, 1, "100.0"}, // 99.9500000000000028 at 18 digits; the carry adds a digit
      {9.9999, 1, 2, "10.00"},
      {123456789.5, 1, 0, "123456790"},
      {12345.0L / 1000, 1, 2, "12.35"}, // the extended quotient is within the last place of the tie
      {1.5, 1, 3, "1.500"},
      {0.001, 1, 5, "0.00100"},
      {1e-20, 1, 3, "0.000"}, // below the 17th place
      {123456789012345678.0, 1, 0, "123456789012345680"},
      {1e30, 1, 0, "1000000000000000020000000000000"}, // 18 digits, then zeros
      {0.1, 1, 20, "0.10000000000000001000"},          // places past the approximation are '0'
  };
  CheckRealToText(std::begin(Rows), std::end(Rows));
}

TEST(RealToText, FixedFormKeepsTheSignBit) {
  const RealRow Rows[] = {
      {-0.4, 1, 0, "-0"},      // rounds to zero, keeps its '-'
      {-0.001, 1, 2, "-0.00"}, // likewise with decimals
      {-0.0, 1, 1, "-0.0"},    // negative zero
      {0.0, 1, 1, "0.0"},      // positive zero: no sign
      {-1.5, 1, 3, "-1.500"},  // no blank between sign and digits
      {-1e-20, 1, 0, "-0"},    // below the 17th place
  };
  CheckRealToText(std::begin(Rows), std::end(Rows));
}

TEST(RealToText, WidthPadsWithBlanksAndNeverCuts) {
  const RealRow Rows[] = {
      {-1.5, 4, 1, "-1.5"},
      {-1.5, 8, 2, "   -1.50"},
      {-1.5, 3, 2, "-1.50"},
      {-1.5, -5, 1, "-1.5"},                     // a negative width asks for nothing
      {1, 300, 0, std::string(254, ' ') + "1"},  // at most 255
      {1, 1, 300, "1." + std::string(216, '0')}, // at most 216 decimals
  };
  CheckRealToText(std::begin(Rows), std::end(Rows));
}

TEST(RealToText, FixedFormGivesWayToExponentFormFrom2To120) {
  const long double Limit = std::ldexp(1.0L, 120);
  const RealRow Rows[] = {
      {Limit, 1, 0, " 1.3E+0036"},
      {-Limit, 14, 2, "-1.32923E+0036"}, // the width decides the digits, the decimals do not count
      {std::nextafter(Limit, 0.0L), 1, 0, "1329227995784915870000000000000000000"},
      {1.5e37, 1, 1, " 1.5E+0037"},
  };
  CheckRealToText(std::begin(Rows), std::end(Rows));
}

TEST(RealToText, ExponentFormRoundsToWidthMinusEightDigits) {
  const RealRow Rows[] = {
      {1, 14, -1, " 1.00000E+0000"},
      {0.5, 14, -1, " 5.00000E-0001"},
      {-1234.5678, 14, -1, "-1.23457E+0003"},
      {6.02e23, 14, -1, " 6.02000E+0023"},
      {0, 14, -1, " 0.00000E+0000"},
      {9.999996, 14, -1, " 1.00000E+0001"},          // the carry to 10 moves the exponent
      {0.125, 10, -1, " 1.3E-0001"},                 // ties away from zero
      {2.675, 26, -1, " 2.67499999999999982E+0000"}, // 18 digits at most
      {2.675, 30, -1, "     2.67499999999999982E+0000"},
      {2.675, 0, -1, " 2.7E+0000"}, // 2 digits at least
      {1e-4000L, 10, -1, " 1.0E-4000"},
      {INT_MIN, INT_MIN, -1, "-2.1E+0009"},
  };
  CheckRealToText(std::begin(Rows), std::end(Rows));
}

TEST(RealToText, ExponentFormWritesMinusForNegativeZero) {
  // As the fixed form does: the sign bit decides, so -0 reads the same in both.
  EXPECT_EQ(RealToText(-0.0, 14, -1), "-0.00000E+0000");
  EXPECT_EQ(RealToText(0.0, 14, -1), " 0.00000E+0000");
  EXPECT_EQ(FormatRealField(12, -2, -0.0), "-0.00000E+00");
}

TEST(RealToText, NonFiniteValuesAreWrittenAsWords) {
  EXPECT_EQ(RealToText(INFINITY, 5, 2), "  INF");
  EXPECT_EQ(RealToText(-INFINITY, 1, -1), "-INF");
  EXPECT_EQ(RealToText(NAN, 1, 0), "NAN");
}

TEST(FormatRealField, ExponentFormKeepsTwoExponentDigits) {
  const RealRow Rows[] = {
      {1, 12, -2, " 1.00000E+00"},
      {-1234.5678, 12, -2, "-1.23457E+03"},
      {2.5e-7, 12, -2, " 2.50000E-07"},
      {0, 12, -2, " 0.00000E+00"},
      {0.5, 1, -2, " 5.0E-01"}, // 2 digits at least
      {1.5, 24, -2, " 1.50000000000000000E+00"},
      {1.5, 30, -2, "       1.50000000000000000E+00"}, // 18 digits at most, then blanks
      {1, 12, -1, " 1.000E+0000"},                     // another negative Decimals keeps the four digits
  };
  CheckFormatRealField(std::begin(Rows), std::end(Rows));
}

TEST(FormatRealField, ThreeDigitExponentTurnsTheTextIntoAsterisks) {
  const RealRow Rows[] = {
      {1e100, 12, -2, "************"},       {-1e-100, 12, -2, "************"}, {1e100, 1, -2, "********"},
      {1e308, -12, -2, "************"},      // nothing left to pad
      {9.999999e99, 12, -2, "************"}, // rounds up into the third digit
      {9.99999e99, 12, -2, " 9.99999E+99"},
      {-2.5e-300, 12, -2, "************"},
      {1e-4000L, 12, -2, "************"},    // beyond the doubles
      {1e100, 40, -2, std::string(40, '*')}, // as long as the padded text
      {1e-99, 12, -2, " 1.00000E-99"},
  };
  CheckFormatRealField(std::begin(Rows), std::end(Rows));
}

TEST(FormatRealField, NegativeWidthPadsWithZerosBehindTheSign) {
  const RealRow Rows[] = {
      {-3.14159, -6, 2, "-03.14"},
      {42, -6, 0, "000042"},
      {-1.5, -8, 1, "-00001.5"},
      {1.5, -12, -2, "01.50000E+00"},
      {-1.5, -12, -2, "-1.50000E+00"},
      {-1.5, -4, 1, "-1.5"},
      {-1.5, -30, -2, "-0000001.50000000000000000E+00"},
      {42, 6, 0, "    42"},
      {42, INT_MIN, 0, std::string(253, '0') + "42"}, // the field is at most 255 wide
  };
  CheckFormatRealField(std::begin(Rows), std::end(Rows));
}

} // namespace
