#include "rtl/errors.h"
#include "rtl/format.h"
#include "rtl/formatsettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// The texts below are written with '.' unless a test sets another separator.
class FormatTest : public ::testing::Test {
protected:
  void SetUp() override { rtl::FormatSettings().DecimalSeparator = '.'; }
  void TearDown() override { rtl::FormatSettings().DecimalSeparator = Saved; }

private:
  char Saved = rtl::FormatSettings().DecimalSeparator;
};

// One real through "%*.*<Conversion>" with width 1, as the display label calls it.
struct RealRow {
  int Precision;
  long double Value;
  const char* Expected;
};

void ExpectRealRows(const char* Pattern, std::initializer_list<RealRow> Rows) {
  for (const auto& R : Rows) {
    SCOPED_TRACE(::testing::Message()
                 << Pattern << " precision " << R.Precision << " value " << static_cast<double>(R.Value));
    EXPECT_EQ(rtl::Format(Pattern, {1, R.Precision, R.Value}), R.Expected);
  }
}

TEST_F(FormatTest, HeaderExamples) {
  EXPECT_EQ(rtl::Format("%*.*f", {1, 2, 0.125}), "0.13");
  EXPECT_EQ(rtl::Format("%*.*g", {1, 2, 12345.678}), "1.2E004");
  EXPECT_EQ(rtl::Format("%*.*e", {1, 3, 12345.678}), "1.23E+004");
  EXPECT_EQ(rtl::Format("%*.*d", {1, 5, -42}), "-00042");
  EXPECT_EQ(rtl::Format("%*.*x", {1, 4, 300}), "012C");
  EXPECT_EQ(rtl::Format("[%-4s|%3d]", {"ab", 7}), "[ab  |  7]");
}

TEST_F(FormatTest, GeneralFormIsPlainFromEMinus3ToPrecision) {
  ExpectRealRows("%*.*g", {
                              {2, 12345.678, "1.2E004"},
                              {2, 9.99, "10"},   // rounds up to two digits, E becomes 2
                              {2, 100, "1E002"}, // E = 3 > 2
                              {6, 12345.678, "12345.7"},
                              {6, 0.0001, "0.0001"},  // E = -3
                              {6, 0.00001, "1E-005"}, // E = -4
                              {2, 0.00099, "0.00099"},
                              {2, 0.000999, "0.001"}, // rounding lifts E from -3 to -2
                              {2, 0.000099, "9.9E-005"},
                              {3, 999.5, "1E003"}, // rounding lifts E past the precision
                              {3, 2.675, "2.67"},  // the double lies below 2.675
                              {2, 0.125, "0.13"},
                              {15, 123456789012345.0, "123456789012345"},
                              {15, 1e15, "1E015"},
                              {15, 1.0L / 3, "0.333333333333333"},
                              {2, -12345.678, "-1.2E004"},
                              {2, -0.001, "-0.001"}, // does not round to zero: keeps its sign
                              {2, 0.0, "0"},
                              {2, -0.0, "0"},
                              {2, 1e300, "1E300"},
                              {2, 1.5e-300, "1.5E-300"},
                              {2, 1.5e4000L, "1.5E4000"},
                          });
}

TEST_F(FormatTest, PrecisionBelowTwoCountsAsTwoInGeneralAndExponentForms) {
  for (int P : {0, 1, 2}) {
    SCOPED_TRACE(P);
    EXPECT_EQ(rtl::Format("%*.*g", {1, P, 12345.678}), "1.2E004");
    EXPECT_EQ(rtl::Format("%*.*e", {1, P, 12345.678}), "1.2E+004");
  }
}

TEST_F(FormatTest, FixedFormRoundsHalfUpFromEighteenDigits) {
  ExpectRealRows("%*.*f", {
                              {2, 3.14159, "3.14"},
                              {2, 0.0, "0.00"},
                              {2, -0.001, "0.00"}, // rounds to zero: no sign
                              {2, -0.0, "0.00"},
                              {0, 2.5, "3"},
                              {0, -2.5, "-3"},
                              {0, 0.4, "0"},
                              {2, 0.125, "0.13"},
                              {2, 2.675, "2.67"}, // 2.67499999999999982
                              {2, 1.005, "1.00"}, // 1.00499999999999989
                              {2, 0.005, "0.01"},
                              {2, 0.0049, "0.00"},
                              {1, 123.456, "123.5"},
                              {2, -1, "-1.00"},
                              {2, 0.995, "0.99"},    // 0.994999999999999996
                              {2, 9.995, "9.99"},    // 9.99499999999999922
                              {2, 99.995, "100.00"}, // 99.9950000000000045: the carry adds a digit
                              {20, 0.1, "0.10000000000000000600"}, // 18 digits, then zeros
                              {2, 1e17, "100000000000000000.00"},
                              {0, 999999999999999999.0L, "999999999999999999"},
                          });
}

TEST_F(FormatTest, FixedFormSwitchesToExponentNotationFrom1E18) {
  ExpectRealRows("%*.*f",
                 {
                     {2, 1e20, "1E20"},
                     {2, 1e18, "1E18"},
                     {0, 999999999999999999.5L, "1E18"}, // the rounded magnitude decides
                     {0, 1e20, "1E20"},
                     {1, 1e20, "1E20"},
                     {3, 1e20, "1E020"}, // at least D exponent digits for D = 1 .. 4
                     {4, 1e20, "1E0020"},
                     {5, 1e20, "1E20"},
                     {2, -1.5e20, "-1.5E20"},
                     {2, 1.2345678901234567e25, "1.23456789012345661E25"}, // 12345678901234566097272832
                     {2, 1e300, "1.00000000000000005E300"},                // all 18 digits of the double
                 });
}

TEST_F(FormatTest, ExponentFormAlwaysShowsPrecisionDigitsAndASignedExponent) {
  ExpectRealRows("%*.*e", {
                              {3, 12345.678, "1.23E+004"},
                              {2, 0.0, "0.0E+000"},
                              {3, -0.0, "0.00E+000"},
                              {2, -0.001, "-1.0E-003"},
                              {2, 9.96, "1.0E+001"}, // the carry moves the exponent
                              {2, 0.125, "1.3E-001"},
                              {15, 1, "1.00000000000000E+000"},
                              {20, 0.1, "1.0000000000000000600E-001"},
                              {2, 1e300, "1.0E+300"},
                              {2, 1e-4000L, "1.0E-4000"},
                          });
}

TEST_F(FormatTest, InfinitiesAndNaNAreWords) {
  const long double Inf = std::numeric_limits<long double>::infinity();
  for (const char* Pattern : {"%*.*g", "%*.*f", "%*.*e"}) {
    SCOPED_TRACE(Pattern);
    EXPECT_EQ(rtl::Format(Pattern, {1, 2, Inf}), "INF");
    EXPECT_EQ(rtl::Format(Pattern, {1, 2, -Inf}), "-INF");
    EXPECT_EQ(rtl::Format(Pattern, {1, 2, std::numeric_limits<long double>::quiet_NaN()}), "NAN");
  }
  EXPECT_EQ(rtl::Format("%6f|", {-Inf}), "  -INF|");
}

TEST_F(FormatTest, RealsUseTheDecimalSeparatorOfTheSettings) {
  rtl::FormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(rtl::Format("%*.*f", {1, 2, 3.14159}), "3,14");
  EXPECT_EQ(rtl::Format("%*.*g", {1, 2, 12345.678}), "1,2E004");
  EXPECT_EQ(rtl::Format("%*.*e", {1, 3, 12345.678}), "1,23E+004");
  EXPECT_EQ(rtl::Format("%*.*f", {1, 2, 1.5e20}), "1,5E20");
  EXPECT_EQ(rtl::Format("%.1f.", {2.0}), "2,0."); // only the separator of the number changes
}

TEST_F(FormatTest, FormatRealHeaderExamples) {
  EXPECT_EQ(rtl::FormatReal('f', 0.125, 2, '.'), "0.13");
  EXPECT_EQ(rtl::FormatReal('g', 12345.678, 2, ','), "1,2E004");
  EXPECT_EQ(rtl::FormatReal('e', -0.0, 3, '.'), "0.00E+000");
  EXPECT_EQ(rtl::FormatReal('f', 1e20, 2, '.'), "1E20");
}

// Precisions beyond what a label passes make texts longer than the stack
// buffer they are usually put together in.
TEST_F(FormatTest, LongRealTexts) {
  EXPECT_EQ(rtl::Format("%.60f", {0.1}), "0.100000000000000006" + std::string(42, '0'));
  EXPECT_EQ(rtl::Format("%.60e", {-0.1}), "-1.00000000000000006" + std::string(42, '0') + "E-001");
  EXPECT_EQ(rtl::Format("%.200g", {1e150}), "999999999999999981" + std::string(132, '0'));
  EXPECT_EQ(rtl::Format("%.*f", {150, 1e-140}), "0." + std::string(139, '0') + "1" + std::string(10, '0'));
}

TEST_F(FormatTest, IntegersInDecimalAndHexadecimal) {
  struct Row {
    const char* Pattern;
    int Precision;
    int64_t Value;
    const char* Expected;
  };
  const Row Rows[] = {
      {"%*.*d", 5, -42, "-00042"}, // the sign does not count
      {"%*.*d", 0, 0, "0"},
      {"%*.*d", 3, 7, "007"},
      {"%*.*d", 2, 12345, "12345"},
      {"%*.*d", 0, std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
      {"%*.*d", 0, 10000000000, "10000000000"},
      {"%*.*x", 4, 300, "012C"},
      {"%*.*x", 8, -1, "FFFFFFFFFFFFFFFF"}, // two's complement, 16 digits
      {"%*.*x", 8, -2147483648, "FFFFFFFF80000000"},
      {"%*.*x", 0, 0, "0"},
      {"%*.*x", 1, 255, "FF"},
      {"%*.*x", 0, std::numeric_limits<int64_t>::min(), "8000000000000000"},
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(::testing::Message() << R.Pattern << " " << R.Precision << " " << R.Value);
    EXPECT_EQ(rtl::Format(R.Pattern, {1, R.Precision, R.Value}), R.Expected);
  }
  EXPECT_EQ(rtl::Format("%x", {18446744073709551615ull}), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(rtl::Format("%X %D", {171, 5}), "AB 5"); // conversions in either case
}

TEST_F(FormatTest, WidthPrecisionAndJustification) {
  struct Row {
    const char* Pattern;
    std::initializer_list<rtl::FormatArg> Args;
    const char* Expected;
  };
  const Row Rows[] = {
      {"%5d|", {42}, "   42|"},
      {"%-5d|", {42}, "42   |"},
      {"%*d|", {-5, 42}, "42   |"}, // a negative '*' width justifies left
      {"%-*d|", {5, 42}, "42   |"},
      {"%1d", {12345}, "12345"}, // a width never cuts
      {"%*s|", {1, ""}, " |"},   // width 1 pads an empty text
      {"%3s|", {"abcd"}, "abcd|"},
      {"%.2s|", {"abcd"}, "ab|"},
      {"%*.*s|", {4, 1, "xyz"}, "   x|"},
      {"%5.1f|", {3.14159}, "  3.1|"},
      {"%.f", {2.5}, "3"},                          // a '.' without digits is precision 0
      {"%*.*f", {1, -1, 3.14159}, "3.14"},          // a negative '*' precision counts as none
      {"%f", {12345.678}, "12345.68"},              // default: two decimals
      {"%e", {12345.678}, "1.23456780000000E+004"}, // default: 15 digits
      {"%g", {12345.678}, "12345.678"},
      {"%s and %s", {"one", std::string("two")}, "one and two"},
      {"100%% %d%%", {5}, "100% 5%"},
      {"no specifier", {1, 2.0}, "no specifier"}, // extra arguments are ignored
      {"%d %f", {3u, 2.5f}, "3 2.50"},
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.Pattern);
    EXPECT_EQ(rtl::Format(R.Pattern, R.Args), R.Expected);
  }
}

TEST_F(FormatTest, BadPatternsAndArgumentsRaiseConvertError) {
  struct Row {
    const char* Pattern;
    std::initializer_list<rtl::FormatArg> Args;
  };
  const Row Rows[] = {
      {"%d", {}},           // missing argument
      {"%d %d", {1}},       // the second is missing
      {"%d", {1.5}},        // a real for an integer
      {"%x", {"a"}},        // a string for an integer
      {"%f", {1}},          // an integer for a real
      {"%g", {"1.5"}},      // a string for a real
      {"%s", {1}},          // an integer for a string
      {"%*d", {2.0, 1}},    // a real for '*'
      {"%.*f", {"2", 1.0}}, // a string for '*'
      {"%", {1}},           // a '%' at the end
      {"%5", {1}},          // no conversion after the width
      {"%-", {1}},
      {"%q", {1}}, // an unknown conversion
      {"%u", {1}},
      {"%0:d", {1}},                   // no argument indexes
      {"%99999999999999999999d", {1}}, // a width beyond all sense
      {"%*d", {1 << 30, 1}},
      {"%.*f", {1 << 30, 1.0}},
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.Pattern);
    EXPECT_THROW(rtl::Format(R.Pattern, R.Args), rtl::EConvertError);
  }
  try {
    rtl::Format("%d", {1.5});
    FAIL();
  } catch (const rtl::EConvertError& E) {
    EXPECT_STREQ(E.what(), "Format '%d' invalid or incompatible with argument");
  }
}

} // namespace
