// The display text: raw text by display type, decimal mark and plus sign,
// the OnBeforeDisplay handler and the overflow test.
#include "labtesting.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using namespace numlab;
using namespace toolkit;

constexpr double Inf = std::numeric_limits<double>::infinity();
// The indicator a label shows until a test sets another: nine asterisks.
const std::string Overflow = "*********";

// Bits to be combined with |. Comma | Plus is the int 3, which is why TTextRow keeps its flags as
// an int.
enum TFlags { None = 0, Comma = 1, Plus = 2 };

struct TTextRow {
  TDisplay Type;
  int Precision;
  double Value;
  int Flags;
  std::string Expected;
};

// One label serves all rows of a test. TextOf rewrites type, precision, value, comma and plus sign
// for each row, but state text, date format, indicator, width and handler carry over until
// changed.
class DisplayTextTest : public numlab_testing::EnglishSettings {
protected:
  void SetUp() override {
    // This override hides the base SetUp, so the base's preparation runs only through this call.
    EnglishSettings::SetUp();
    Lab.SetLabelWidth(100000); // nothing overflows by width
  }
  // Writes the row's settings and forms the text.
  std::string TextOf(const TTextRow& R) {
    Lab.SetDisplayType(R.Type);
    Lab.SetPrecision(R.Precision);
    Lab.SetValue(R.Value);
    Lab.SetComma((R.Flags & Comma) != 0);
    Lab.SetForcePlusSign((R.Flags & Plus) != 0);
    return Lab.DisplayText(Lab.Canvas());
  }
  void Check(std::initializer_list<TTextRow> Rows) {
    // Rows run in the order given, on the same label.
    for (const TTextRow& R : Rows) {
      SCOPED_TRACE(testing::Message() << "type " << int(R.Type) << ", precision " << R.Precision << ", value "
                                      << R.Value << ", flags " << R.Flags);
      EXPECT_EQ(TextOf(R), R.Expected);
    }
  }
  TNumLab Lab{nullptr};
};

// The real forms round an exact half away from zero: 0.125 gives "0.13" and 2.5 gives "3", where
// the integer forms give 2. A negative value that rounds to zero loses its minus and gains no
// plus.
TEST_F(DisplayTextTest, RealForms) {
  Check({
      {dtFixP, 2, 0.0, None, "0.00"}, // a new label
      {dtFixP, 2, 0.0, Comma, "0,00"},
      {dtFixP, 2, 0.0, Plus, "0.00"}, // no "+" for 0
      {dtFixP, 2, 3.14159, None, "3.14"},
      {dtFixP, 2, 3.14159, Comma, "3,14"},
      {dtFixP, 2, 3.14159, Plus, "+3.14"},
      {dtFixP, 2, -1, Plus, "-1.00"},
      {dtFixP, 2, 0.125, None, "0.13"},
      {dtFixP, 2, 2.675, None, "2.67"}, // stored just below the half
      {dtFixP, 2, -0.001, Plus, "0.00"},
      {dtFixP, 0, 2.5, None, "3"},
      {dtFixP, 2, 1e20, None, "1E20"},
      {dtFloat, 2, 12345.678, None, "1.2E004"},
      {dtFloat, 2, 12345.678, Comma, "1,2E004"},
      {dtFloat, 0, 12345.678, None, "1.2E004"},
      {dtFloat, 1, 12345.678, None, "1.2E004"},
      {dtFloat, 6, 12345.678, None, "12345.7"},
      {dtFloat, 6, 0.00001, None, "1E-005"},
      {dtExp, 3, 12345.678, None, "1.23E+004"},
      {dtExp, 0, 12345.678, Comma | Plus, "+1,2E+004"},
  });
}

// The range is tested before rounding. 4294967294.6 passes and rounds to FFFFFFFF, whereas
// 4294967295.4 would round to the same number but already lies above the limit. A precision too
// small for the number keeps the low digits, so 300, which is 12C, shows as "2C". Of these three
// forms only dtOct takes the plus sign.
TEST_F(DisplayTextTest, RadixFormsTestTheirRangeOnTheUnroundedValue) {
  Check({
      {dtHex, 4, 300, None, "012C"},
      {dtHex, 2, 300, None, "2C"},
      {dtHex, 15, 300, None, "0000012C"}, // at most 8 digits
      {dtHex, 8, -1, None, "FFFFFFFF"},
      {dtHex, 8, -2147483648.0, None, "80000000"},
      {dtHex, 8, 4294967294.6, None, "FFFFFFFF"},
      {dtHex, 8, 4294967295.4, None, Overflow},
      {dtHex, 8, -2147483648.5, None, Overflow},
      {dtHex, 0, 300, None, ""},
      {dtHex, 4, 300, Plus | Comma, "012C"}, // no mark, no sign
      {dtHex, 4, 1e10, Plus, Overflow},      // not even on the indicator
      {dtBin, 8, 5, None, "00000101"},
      {dtBin, 8, -1, None, "11111111"},
      {dtBin, 15, -1, None, std::string(15, '1')},
      {dtBin, 15, 2.5, None, "000000000000010"}, // a half to even
      {dtBin, 0, 5, None, ""},
      {dtBin, 8, 5, Plus, "00000101"},
      {dtBin, 8, 4294967295.4, Plus, Overflow},
      {dtOct, 15, 8, None, "00000000010"}, // 11 digits at most
      {dtOct, 3, 8, None, "010"},
      {dtOct, 3, 8, Plus, "+010"},
      {dtOct, 0, 8, None, ""},
      {dtOct, 0, 8, Plus, "+"},                  // the sign goes on an empty text too
      {dtOct, 3, -2147483648.5, Plus, Overflow}, // -: no sign
      {dtOct, 3, 4294967296.0, Plus, "+" + Overflow},
  });
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. dtZeroInt is bound to the
// signed 32-bit range and dtInt to the 64-bit one, so 1e10 overflows only the first. The minus
// does not count towards the zero-padded width.
TEST_F(DisplayTextTest, IntegerForms) {
  Check({
      {dtZeroInt, 5, -42, None, "-00042"},
      {dtZeroInt, 5, 2.5, None, "00002"},
      {dtZeroInt, 5, 3.5, None, "00004"},
      {dtZeroInt, 0, 2147483647.0, None, "2147483647"},
      {dtZeroInt, 0, -2147483648.0, None, "-2147483648"},
      {dtZeroInt, 5, 2147483647.5, None, Overflow},
      {dtZeroInt, 5, 3e9, Plus, "+" + Overflow},
      {dtInt, 9, 2.5, None, "2"}, // no zeros, whatever the precision
      {dtInt, 2, -2.5, None, "-2"},
      {dtInt, 2, 1e10, None, "10000000000"},
      {dtInt, 2, 0.4, Plus, "+0"},
      {dtInt, 2, -9223372036854775808.0, None, "-9223372036854775808"},
      {dtInt, 2, 9223372036854774784.0, None, "9223372036854774784"}, // the last double below 2^63
      {dtInt, 2, 9223372036854775808.0, None, Overflow},              // 2^63
      {dtInt, 2, 1e19, Plus, "+" + Overflow},
  });
}

// 12.5125 degrees is 12 degrees and 30.75 minutes, and the 0.75 minute becomes 45 seconds. In
// dtEEngNoDP the unit letter stands where the mark would be, so 4700 reads "4k7".
TEST_F(DisplayTextTest, AnglesAndEngineering) {
  Check({
      {dtDeg, 2, 12.5, None, "12.50\xB0"},
      {dtDeg, 2, 12.5, Comma | Plus, "+12,50\xB0"},
      {dtDegMin, 0, 12.5, None, "12\xB0  30'"},
      {dtDegMinSec, 0, 12.5125, None, "12\xB0 30'  45\""},
      {dtEEng, 4, 12345, None, "12.35k"},
      {dtEEng, 4, 12345, Comma, "12,35k"},
      {dtEEng, 4, -0.0015, Plus, "-1.500m"},
      {dtEEngNoDP, 2, 4700, Plus, "+4k7"},
  });
}

// The date texts contain a comma and the state text both marks, so a replacement of marks applied
// to them by mistake would show.
TEST_F(DisplayTextTest, DateTimeAndStateKeepTheirText) {
  Check({
      {dtDateTime, 2, 0.0, None, "Dec-30, 1899"},
      {dtDateTime, 2, 0.0, Comma, "Dec-30, 1899"},
      {dtDateTime, 2, 45000.75, Plus, "Mar-15, 2023"},
  });
  Lab.SetStateText("a.b,c");
  Check({
      {dtState, 2, 3.5, Comma | Plus, "a.b,c"},
      {dtState, 2, -Inf, None, "a.b,c"},
  });
}

// What a user sees for values that a form cannot write.
TEST_F(DisplayTextTest, InfiniteValuesShowINFInTheRealFormsAndTheIndicatorElsewhere) {
  // The plus sign follows the value, not the text: +Inf puts it before "INF" and, in forms that
  // take a sign, before the indicator as well.
  Check({
      {dtFloat, 2, Inf, None, "INF"},
      {dtFixP, 2, -Inf, None, "-INF"},
      {dtExp, 2, Inf, Plus, "+INF"},
      {dtHex, 8, Inf, None, Overflow},
      {dtZeroInt, 8, -Inf, None, Overflow},
      {dtInt, 0, Inf, Plus, "+" + Overflow},
      {dtInt, 0, -Inf, None, Overflow},
      {dtDateTime, 0, Inf, None, Overflow},
      {dtBin, 8, -Inf, None, Overflow},
      {dtOct, 8, Inf, None, Overflow},
      {dtDeg, 2, Inf, None, Overflow},
      {dtDegMin, 2, -Inf, None, Overflow},
      {dtDegMinSec, 2, Inf, None, Overflow},
      {dtEEng, 2, -Inf, None, Overflow},
      {dtEEngNoDP, 2, Inf, Plus, "+" + Overflow},
  });
}

TEST_F(DisplayTextTest, DatesOutsideTheYears1To9999ShowTheIndicator) {
  // Day 0 is Dec-30, 1899. The last day counts up to its end, so 2958465.5 is still shown and
  // 2958466 is not.
  Check({
      {dtDateTime, 0, -693593.0, None, "Jan-01, 0001"},
      {dtDateTime, 0, -693594.0, None, Overflow},
      {dtDateTime, 0, 2958465.5, None, "Dec-31, 9999"},
      {dtDateTime, 0, 2958466.0, None, Overflow},
      {dtDateTime, 0, 1e300, Plus, Overflow},
  });
  // An empty result from the pattern is a valid text and must not turn into the indicator.
  Lab.SetDTFormat("''"); // a pattern that writes nothing
  Check({{dtDateTime, 0, 0.0, None, ""}});
}

TEST_F(DisplayTextTest, TheMarkFollowsCommaWhateverTheSystemSeparator) {
  rtl::FormatSettings().DecimalSeparator = ',';
  Check({
      {dtFixP, 2, 3.14159, None, "3.14"},
      {dtFixP, 2, 3.14159, Comma, "3,14"},
      {dtFloat, 6, 12345.678, None, "12345.7"},
  });
}

// A system separator that is neither '.' nor ',' is not a mark that Comma
// chooses: it stays, in every real form.
TEST_F(DisplayTextTest, AnotherSystemSeparatorStays) {
  // The expected literals are split after \xB7 because a hex escape takes in all hex digits that
  // follow, so "\xB714" would not be the mark and then "14".
  rtl::FormatSettings().DecimalSeparator = '\xB7';
  Check({
      {dtFixP, 2, 3.14159, None,
       "3\xB7"
       "14"},
      {dtFixP, 2, 3.14159, Comma | Plus,
       "+3\xB7"
       "14"},
      {dtFloat, 6, 12345.678, Comma,
       "12345\xB7"
       "7"},
      {dtExp, 3, -12345.678, None,
       "-1\xB7"
       "23E+004"},
      {dtEEng, 3, 4700, Comma, "4,70k"}, // written with '.' whatever the system
  });
}

TEST_F(DisplayTextTest, MarkAndSignApplyToAnIndicatorPlacedByTheForm) {
  // An indicator holding both marks reveals whether it was converted: both become ',' with Comma
  // and '.' without, while dtHex leaves them as they are.
  Lab.SetOverflowIndicator("..,");
  Check({
      {dtZeroInt, 2, 1e10, Comma | Plus, "+,,,"},
      {dtZeroInt, 2, 1e10, None, "..."},
      {dtHex, 2, 1e10, Comma, "..,"},
  });
}

TEST_F(DisplayTextTest, TheHandlerSeesTheFinishedTextAndItsReplacementStands) {
  std::vector<std::string> Seen;
  Lab.SetOnBeforeDisplay([&](TObject* Sender, std::string& Text) {
    EXPECT_EQ(Sender, &Lab);
    Seen.push_back(Text);
    Text = "1.5";
  });
  // The replacement keeps its '.' although Comma is on and gains no plus sign, so the handler runs
  // after both steps.
  EXPECT_EQ(TextOf({dtFixP, 2, 3.14159, Comma | Plus, ""}), "1.5"); // no second step 2
  ASSERT_FALSE(Seen.empty());
  EXPECT_EQ(Seen.back(), "+3,14");
  // Writing the properties may have formed the text too, so the record is cleared to count a
  // single DisplayText call.
  Seen.clear();
  Lab.DisplayText(Lab.Canvas());
  EXPECT_EQ(Seen.size(), 1u); // once a formation
}

TEST_F(DisplayTextTest, AnEmptyLabelFormsNoTextAndCallsNoHandler) {
  int Calls = 0;
  Lab.SetOnBeforeDisplay([&](TObject*, std::string&) { ++Calls; });
  Lab.SetEmpty(true);
  // Reset here so that calls made while the properties were being set do not count.
  Calls = 0;
  EXPECT_EQ(Lab.DisplayText(Lab.Canvas()), "");
  EXPECT_EQ(Calls, 0);
}

TEST_F(DisplayTextTest, ATextWiderThanTheBoxLessSixBecomesTheIndicatorUnaltered) {
  TCanvas& C = Lab.Canvas();
  Lab.SetOverflowIndicator("#.#");
  Lab.SetComma(true);
  const int W = C.TextWidth("3,14");
  // With a text width of 0 the two box widths below would prove nothing.
  ASSERT_GT(W, 0);
  Lab.SetValue(3.14159);
  // W + 6 is the exact fit. One pixel less overflows, and a converted indicator would then read
  // "#,#".
  Lab.SetLabelWidth(W + 6);
  EXPECT_EQ(Lab.DisplayText(C), "3,14");
  Lab.SetLabelWidth(W + 5);
  EXPECT_EQ(Lab.DisplayText(C), "#.#"); // no step 2 for it, and no second test
  // An empty text overflows a box of 5 (0 > -1), not one of 6.
  Lab.SetOnBeforeDisplay([](TObject*, std::string& Text) { Text.clear(); });
  Lab.SetLabelWidth(6);
  EXPECT_EQ(Lab.DisplayText(C), "");
  Lab.SetLabelWidth(5);
  EXPECT_EQ(Lab.DisplayText(C), "#.#");
  // A huge negative width does not wrap round to a huge positive one.
  Lab.SetLabelWidth(std::numeric_limits<int>::min());
  // Subtracting 6 from the smallest int does not fit in an int, so the available width needs a
  // wider type or an earlier bound.
  EXPECT_EQ(Lab.DisplayText(C), "#.#");
}

// The width test measures what the handler returns, not the text it was given. dtState is exempt,
// so the same 200 letters stay.
TEST_F(DisplayTextTest, AHandlersLongTextOverflowsExceptAStateText) {
  const std::string Long(200, 'W');
  Lab.SetOnBeforeDisplay([&](TObject*, std::string& Text) { Text = Long; });
  Lab.SetLabelWidth(80);
  EXPECT_EQ(Lab.DisplayText(Lab.Canvas()), Overflow);
  Lab.SetDisplayType(dtState);
  EXPECT_EQ(Lab.DisplayText(Lab.Canvas()), Long);
}

TEST_F(DisplayTextTest, DisplayTypesOutsideTheEnumerationShowNothing) {
  // The form yields an empty text for the unknown type, and the sign step still adds "+" because
  // 1.5 is positive.
  EXPECT_EQ(TextOf({static_cast<TDisplay>(15), 2, 1.5, Plus, ""}), "+");
}

// The worked examples of TNumLab::DisplayText in numlab.h.
TEST_F(DisplayTextTest, HeaderExamples) {
  // These rows repeat examples documented in the header, so a change to either belongs in both.
  Check({
      {dtFixP, 2, 3.14159, Comma, "3,14"},
      {dtFixP, 2, 3.14159, Plus, "+3.14"},
      {dtHex, 8, -1, None, "FFFFFFFF"},
      {dtZeroInt, 5, 3e9, Plus, "+*********"},
      {dtOct, 15, 8, None, "00000000010"},
      {dtInt, 2, 1e19, None, "*********"},
  });
}

} // namespace
