// The input field's settings, its value, copying and life cycle.
#include "fieldfixture.h"

#include "numtext/scanners.h"
#include "rtl/errors.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace numio;
using namespace numio_test;

// A field made by program code starts with the range [0, 0], so the program has to set a range
// before the field takes a number such as 5.
TEST(NumIOCreation, ProgramCodeGivesTheInitialSettingsAndTheRangeZero) {
  SeparatorGuard Separator;
  toolkit::TForm Form(nullptr);
  auto* Field = new TNumIO(&Form);
  EXPECT_EQ(Field->ClassName(), "TNumIO");
  EXPECT_EQ(Field->InputFormat(), itDynamic);
  EXPECT_EQ(Field->FixPointDecPlaces(), 2);
  EXPECT_EQ(Field->DecPlaceSep(), dsSystem);
  EXPECT_FALSE(Field->Beep());
  EXPECT_EQ(Field->RangeLow(), 0);
  EXPECT_EQ(Field->RangeHigh(), 0);
  EXPECT_EQ(Field->Text(), "");
  EXPECT_EQ(Field->LastValidText(), "");
  // [0, 0]: only what counts as 0 passes
  Field->SetText("5");
  // The refused "5" gives way to the last valid text, which is still empty.
  EXPECT_EQ(Field->Text(), "");
  Field->SetText("-");
  // A lone minus counts as 0 and so passes even in this range.
  EXPECT_EQ(Field->Text(), "-");
}

TEST(NumIOCreation, DesignModeGivesTheWidestRangeAndChecksNothing) {
  toolkit::TForm Form(nullptr);
  // The form is in design mode before the field is made, because the field picks its first range
  // while it is created.
  Form.SetDesigning(true);
  auto* Field = new TNumIO(&Form);
  EXPECT_EQ(Field->RangeLow(), -MaxRange);
  EXPECT_EQ(Field->RangeHigh(), MaxRange);
  int Changes = 0;
  Field->SetOnChange([&](toolkit::TObject*) { ++Changes; });
  Field->SetText("no number");
  Field->SetRangeLow(5); // the writes call the check, which does nothing
  EXPECT_EQ(Field->Text(), "no number");
  // The text was neither accepted nor refused, so the last valid text stays empty, while the field
  // keeps showing "no number".
  EXPECT_EQ(Field->LastValidText(), "");
  EXPECT_EQ(Changes, 0);
}

using NumIOSettings = FieldTest;

// A bound written past the other one does not fail: the two change roles. With [0, 20], writing 50
// as the low bound gives [20, 50]. This makes the order of writes matter: from [0, 0], low -10 and
// then high -5 gives [-10, -5], but high -5 and then low -10 gives [-10, 0].
TEST_F(NumIOSettings, RangeRuleHeaderExamples) {
  struct Write {
    bool Low; // RangeLow, else RangeHigh
    double X;
  };
  struct Row {
    double Low, High; // the range to start from
    std::vector<Write> Writes;
    double ExpectedLow, ExpectedHigh;
  };
  const Row Rows[] = {
      {0, 20, {{true, 50}}, 20, 50},
      {0, 0, {{false, -5}}, -5, 0},
      {0, 0, {{false, -5}, {true, -10}}, -10, 0},
      {0, 0, {{true, -10}, {false, -5}}, -10, -5},
      {0, 20, {{true, 20}}, 20, 20}, // a bound equal to the other one
      {5, 20, {{false, 5}}, 5, 5},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << "[" << R.Low << ", " << R.High << "] first write " << R.Writes[0].X);
    Start(itExp, R.Low, R.High, "", 0);
    // Fatal, because the expected results say nothing if the field starts from another range.
    ASSERT_EQ(Field->RangeLow(), R.Low);
    ASSERT_EQ(Field->RangeHigh(), R.High);
    for (const Write& W : R.Writes) {
      if (W.Low)
        Field->SetRangeLow(W.X);
      else
        Field->SetRangeHigh(W.X);
    }
    EXPECT_EQ(Field->RangeLow(), R.ExpectedLow);
    EXPECT_EQ(Field->RangeHigh(), R.ExpectedHigh);
  }
}

TEST_F(NumIOSettings, FixPointDecPlacesIsClampedAndChecksNothing) {
  Start(itFixPoint, -100, 100, "1.5", 3);
  ASSERT_EQ(Field->Text(), "1.50");
  // Pairs of the number written and the number stored. The stored one stays within 1 to 8, so 0
  // and -3 become 1 and 12 becomes 8.
  const std::pair<int, int> Rows[] = {{0, 1}, {-3, 1}, {12, 8}, {5, 5}, {1, 1}, {8, 8}};
  for (const auto& [Written, Stored] : Rows) {
    SCOPED_TRACE(Written);
    Field->SetFixPointDecPlaces(Written);
    EXPECT_EQ(Field->FixPointDecPlaces(), Stored);
  }
  EXPECT_EQ(Field->Text(), "1.50"); // neither re-formatted
  EXPECT_EQ(Field->LastValidText(), "1.5");
  EXPECT_TRUE(Changes.empty()); // nor checked
}

// A format or separator equal to the current one is ignored, but a range write checks the text
// even when the bound stays the same. That makes it a way to check a text that was set without a
// check.
TEST_F(NumIOSettings, UnchangedFormatOrSeparatorDoesNothingButEveryRangeWriteChecks) {
  Start(itExp, -100, 100, "23.777", 0);
  Field->SetInputFormat(itExp);
  Field->SetDecPlaceSep(dsDot);
  EXPECT_TRUE(Changes.empty());
  EXPECT_EQ(Field->LastValidText(), "23.777");

  // The field now shows "42" while its last valid text is still "23.777"; the check started by the
  // next line brings the two together.
  Field->SetTextUnchecked("42"); // a text that is not LastValidText
  Field->SetRangeLow(-100);      // the current value: checks all the same
  EXPECT_EQ(Changes, std::vector<std::string>{"42"});
  EXPECT_EQ(Field->LastValidText(), "42");
  // The text is already the last valid one, yet the check runs again and OnChange fires a second
  // time.
  Field->SetRangeHigh(100);
  EXPECT_EQ(Changes, (std::vector<std::string>{"42", "42"}));
  EXPECT_EQ(Beeps, 0);
}

// When the text does not pass under the new setting, the field is emptied. Falling back on the
// last valid text, as after a refused key, would not help: here it is the same "23.777", which
// fails too.
TEST_F(NumIOSettings, SettingsWritesRecheckTheTextAndEmptyTheFieldWhenItFails) {
  struct Row {
    const char* Name;
    void (*Write)(TNumIO&);
    const char* Text; // afterwards
    // Passing the new check counts as a change and fires OnChange even if the text stays the same;
    // failing beeps instead.
    bool Fired;       // OnChange
  };
  const Row Rows[] = {
      {"itExp to itHex", [](TNumIO& F) { F.SetInputFormat(itHex); }, "", false},
      {"itExp to itFloat", [](TNumIO& F) { F.SetInputFormat(itFloat); }, "23.777", true},
      {"itExp to itFixPoint", [](TNumIO& F) { F.SetInputFormat(itFixPoint); }, "23.78", true},
      {"dot to comma", [](TNumIO& F) { F.SetDecPlaceSep(dsComma); }, "", false},
      {"dot to both", [](TNumIO& F) { F.SetDecPlaceSep(dsBoth); }, "23.777", true},
      {"high below the text", [](TNumIO& F) { F.SetRangeHigh(20); }, "", false},
      {"low above the text", [](TNumIO& F) { F.SetRangeLow(30); }, "", false},
      {"high still above it", [](TNumIO& F) { F.SetRangeHigh(50); }, "23.777", true},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    Start(itExp, -100, 100, "23.777", 6);
    R.Write(*Field);
    EXPECT_EQ(Field->Text(), R.Text);
    // After a failure the last valid text is empty too, so a later refusal cannot bring back a
    // text that the new settings reject.
    EXPECT_EQ(Field->LastValidText(), R.Fired ? "23.777" : "");
    // OnChange sees the text before the re-format, "23.777", also where itFixPoint then shows
    // "23.78".
    EXPECT_EQ(Changes, R.Fired ? std::vector<std::string>{"23.777"} : std::vector<std::string>{});
    EXPECT_EQ(Beeps, R.Fired ? 0 : 1);
  }
}

// An empty text does not pass the check, so each of the four writes beeps once, although there is
// nothing to take back.
TEST_F(NumIOSettings, EverySettingsWriteRefusesAnEmptyTextAgain) {
  Start(itExp, -100, 100, "", 0);
  Field->SetRangeLow(-10);
  Field->SetRangeHigh(10);
  Field->SetInputFormat(itFloat);
  Field->SetDecPlaceSep(dsBoth);
  EXPECT_EQ(Beeps, 4);
  Field->SetBeep(false);
  // The check still refuses the text, only without a sound.
  Field->SetRangeLow(-5);
  EXPECT_EQ(Beeps, 4);
  EXPECT_TRUE(Changes.empty());
  EXPECT_EQ(Field->Text(), "");
}

TEST_F(NumIOSettings, WrittenRangeBoundsDecideAtOnceAndZeroAlwaysPasses) {
  Start(itExp, 5, 10, "7", 1);
  // Puts in a text that has not been checked, so that the range write has something new to decide
  // on.
  Field->SetTextUnchecked("0");
  Field->SetRangeLow(6); // 0 passes whatever the range
  EXPECT_EQ(Field->Text(), "0");
  EXPECT_EQ(Field->LastValidText(), "0");
  Field->SetTextUnchecked("-0"); // so does -0
  // The low bound is already 6; the write still checks, which is how "-0" becomes the last valid
  // text.
  Field->SetRangeLow(6);
  EXPECT_EQ(Field->LastValidText(), "-0");
  EXPECT_EQ(Beeps, 0);
}

// --- Value

using NumIOValue = FieldTest;

// One write: the format to set, the value, and the text the field should then show.
struct WriteRow {
  TInFormat Format;
  double X;
  const char* Text;
};

// Runs the rows one after the other on the same field, keeping the separator and the decimals that
// the caller has set.
void CheckWrites(TNumIO& Field, const std::vector<WriteRow>& Rows) {
  for (const WriteRow& R : Rows) {
    SCOPED_TRACE(testing::Message() << "format " << int{R.Format} << " value " << R.X);
    // The format comes first, as it decides how the value is written. Changing it checks the text
    // of the row before and may empty the field, which does no harm because SetValue replaces the
    // text.
    Field.SetInputFormat(R.Format);
    Field.SetValue(R.X);
    EXPECT_EQ(Field.Text(), R.Text);
  }
}

// Radix texts have eight digits and lose what lies above them: 300 is 100101100 in binary, nine
// digits, so itBin shows "00101100". In itExp a positive number gets a blank where the minus would
// stand.
TEST_F(NumIOValue, WritingHeaderExamples) {
  Start(itExp, -1e300, 1e300, "5", 1);
  CheckWrites(*Field, {
                          {itExp, 20000, " 2.00000E+04"},
                          {itFixPoint, 1.5, "1.50"},
                          {itBin, 300, "00101100"},
                          {itHex, -1, "FFFFFFFF"},
                          {itHex, 2.5, "00000002"},
                      });
  Field->SetInputFormat(itExp);
  // 1e200 lies within the range of this field, so it is not the range that makes the write throw.
  EXPECT_THROW(Field->SetValue(1e200), rtl::EInvalidOp);
  Field->SetDecPlaceSep(dsComma);
  CheckWrites(*Field, {{itFixPoint, 1.5, "1,50"}});
}

// Two rules of rounding meet here: 2.5 becomes "3" in itInt, where halves go away from zero, but 2
// in itHex, where they go to the even neighbour.
TEST_F(NumIOValue, WritingGivesTheTextOfEachFormat) {
  Start(itExp, -1e300, 1e300, "5", 1);
  // clang-format off
  CheckWrites(*Field, {
      {itExp,      -20000,     "-2.00000E+04"},
      {itDynamic,  0.5,        " 5.00000E-01"},
      {itFloat,    1.5,        "1.50000000"},
      {itFloat,    -0.001,     "-0.00100000"},
      {itInt,      2.5,        "3"},          // the fixed form rounds halves away from zero
      {itInt,      -7.2,       "-7"},
      {itHex,      255,        "000000FF"},
      {itOct,      255,        "00000377"},
      {itBin,      255,        "11111111"},
      {itHex,      3.5,        "00000004"},   // halves to even
      {itHex,      -2.5,       "FFFFFFFE"},
      {itHex,      4294967296.0 + 17, "00000011"}, // the low 32 bits
      {itOct,      16777216.0 + 8,    "00000010"}, // eight octal digits: the low 24 bits
      {itHex,      -9223372036854775808.0, "00000000"}, // the smallest 64-bit integer fits
  });
  // clang-format on
  Field->SetFixPointDecPlaces(3);
  // 2.0625 lies exactly between 2.062 and 2.063, so the result shows that halves go away from zero
  // here too.
  CheckWrites(*Field, {{itFixPoint, 2.0625, "2.063"}, {itFixPoint, -3, "-3.000"}});
}

// SetValue writes the text past the check, so the field can show a number outside its range, and
// LastValidText then differs from what is shown.
TEST_F(NumIOValue, WritingChecksNothingAndKeepsLastValidText) {
  Start(itExp, -100, 100, "12", 2);
  Field->SetValue(5000); // out of the range: written all the same
  EXPECT_EQ(Field->Text(), " 5.00000E+03");
  EXPECT_EQ(Field->LastValidText(), "12");
  EXPECT_TRUE(Changes.empty());
  EXPECT_EQ(Beeps, 0);
  // the next refused edit brings back the last valid text, not the written one
  Field->SetText(" 5.00000E+0x");
  EXPECT_EQ(Field->Text(), "12");
}

// The value has to fit a signed 64-bit integer before its low digits are taken. 2^63 is one too
// large; -2^63 would fit, so the second row is the next double below it.
TEST_F(NumIOValue, RadixValuesBeyondSigned64BitsOrNaNThrowAndLeaveTheText) {
  const double Rows[] = {9223372036854775808.0,
                         -9223372036854777856.0,
                         1e300,
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()};
  for (TInFormat Format : {itHex, itOct, itBin}) {
    // "11" is a valid text in all three formats and within 0 to 100 in each: 17, 9 and 3.
    Start(Format, 0, 100, "11", 2);
    for (double X : Rows) {
      SCOPED_TRACE(testing::Message() << "format " << int{Format} << " value " << X);
      EXPECT_THROW(Field->SetValue(X), rtl::EInvalidOp);
      // The exception comes before the field is touched, so the old text is still there.
      EXPECT_EQ(Field->Text(), "11");
    }
  }
  // the largest double below 2^63 fits: 0x7FFFFFFFFFFFFC00, whose low 8 bits are 0
  Field->SetValue(9223372036854774784.0);
  // The loop ended with itBin, so the eight digits shown are the low eight bits.
  EXPECT_EQ(Field->Text(), "00000000");
}

// Reading is more lenient than typing: "1,5" reads as 1.5 in dot mode, where the check would
// refuse the comma. A text that is no number, or none yet, reads as 0 and does not throw.
TEST_F(NumIOValue, ReadingHeaderExamples) {
  struct Row {
    const char* Text;
    TInFormat Format;
    TDecPSep Sep;
    double Expected;
  };
  const Row Rows[] = {
      {"1,5", itFloat, dsDot, 1.5}, {"1.5", itFloat, dsComma, 1.5}, {"ff", itHex, dsDot, 255},
      {"-", itExp, dsDot, 0},       {"", itExp, dsDot, 0},          {"abc", itExp, dsDot, 0},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Text);
    Start(R.Format, -100, 300, "", 0, R.Sep);
    // Set without a check, since several of these texts would be refused and would not be there to
    // be read.
    Field->SetTextUnchecked(R.Text);
    EXPECT_EQ(Field->Value(), R.Expected);
  }
}

// Only the separator is treated leniently; the rest of the format still counts. "1e5" is no
// itFloat, "1,5" no itInt, and "$1.5" fails because a hex number has no fraction, so they read as
// 0.
TEST_F(NumIOValue, ReadingTakesEitherSeparatorInEveryMode) {
  struct Row {
    const char* Text;
    TInFormat Format;
    double Dot, Comma, Both; // the value read in each mode
  };
  // clang-format off
  const Row Rows[] = {
      {"1.5",          itFloat,    1.5,   1.5,   1.5},
      {"1,5",          itFloat,    1.5,   1.5,   1.5},
      {"-,25",         itFixPoint, -0.25, -0.25, -0.25},
      {" 2.00000E+04", itExp,      20000, 20000, 20000},
      {" 2,00000E+04", itDynamic,  20000, 20000, 20000},
      {"1.5,",         itFloat,    0,     0,     0},  // two separators: no number
      {"1,5.",         itFloat,    0,     0,     0},
      {"1.2.3",        itExp,      0,     0,     0},
      {"1,5",          itInt,      0,     0,     0},
      {"$1.5",         itDynamic,  0,     0,     0},
      {"1e5",          itFloat,    0,     0,     0},
      {"7",            itInt,      7,     7,     7},
  };
  // clang-format on
  for (const Row& R : Rows) {
    // Goes through the three modes with one column each, so that a mode that began to differ would
    // fail by itself.
    const std::pair<TDecPSep, double> Modes[] = {{dsDot, R.Dot}, {dsComma, R.Comma}, {dsBoth, R.Both}};
    for (auto [Sep, Expected] : Modes) {
      SCOPED_TRACE(testing::Message() << "'" << R.Text << "' sep " << int{Sep});
      Start(R.Format, -1e6, 1e6, "", 0, Sep);
      Field->SetTextUnchecked(R.Text);
      EXPECT_EQ(Field->Value(), Expected);
      // the same as recognising with both separators allowed
      double X = 0;
      // The call decides the condition before X is read, so X already holds the recognised value;
      // if the text is not recognised, 0 stands in for it.
      EXPECT_EQ(Expected, RecognizeText(R.Text, R.Format, dsBoth, X) ? X : 0);
    }
  }
}

// In comma mode the field writes ',' as its decimal point, so that it can
// accept what it wrote: a settings write keeps the text and the user can go
// on editing it. Dot and both mode write '.'.
TEST_F(NumIOValue, CommaModeWritesACommaAndAcceptsItsOwnText) {
  struct Row {
    TInFormat Format;
    TDecPSep Sep;
    // The system's separator for this row. It shows in the text only with dsSystem: the rows with
    // dsDot and dsBoth write a point although the system has a comma.
    char System;
    double X;
    const char* Text;
  };
  // clang-format off
  const Row Rows[] = {
      {itFloat,    dsComma,  '.', 1.5,    "1,50000000"},
      {itFixPoint, dsComma,  '.', -2.25,  "-2,25"},
      {itExp,      dsComma,  '.', 20000,  " 2,00000E+04"},
      {itDynamic,  dsSystem, ',', 0.5,    " 5,00000E-01"},
      {itFloat,    dsSystem, ',', 1.5,    "1,50000000"},
      {itFloat,    dsSystem, '.', 1.5,    "1.50000000"},
      {itFloat,    dsBoth,   ',', 1.5,    "1.50000000"},
      {itFloat,    dsDot,    ',', 1.5,    "1.50000000"},
      {itInt,      dsComma,  '.', 12,     "12"},
  };
  // clang-format on
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << "format " << int{R.Format} << " sep " << int{R.Sep} << " system '"
                                    << R.System << "'");
    // Set before the field is started and written to, so that dsSystem finds this row's separator.
    rtl::FormatSettings().DecimalSeparator = R.System;
    Start(R.Format, -1e6, 1e6, "", 0, R.Sep);
    Field->SetValue(R.X);
    EXPECT_EQ(Field->Text(), R.Text);
    // The text goes back to the same number: 20000 is written as " 2,00000E+04" and read again
    // without loss.
    EXPECT_EQ(Field->Value(), R.X);
    Field->SetRangeLow(-1e5); // re-checks the written text: it passes
    // The single entry comes from the range write, as SetValue fires no OnChange.
    EXPECT_EQ(Changes, std::vector<std::string>{R.Text});
    EXPECT_EQ(Field->LastValidText(), R.Text);
  }
}

// --- Copying

using NumIOAssign = FieldTest;

// The number of decimals, the text and the last valid text stay with the destination. Assign also
// runs no check, so afterwards the field may show a text that its new settings would refuse.
TEST_F(NumIOAssign, CopiesFormatBeepRangeAndSeparatorOnly) {
  Start(itFixPoint, -100, 100, "1.5", 0);
  Field->SetFixPointDecPlaces(4);
  Field->SetBeep(false);
  Forget();
  // Made without an owner, as it lives on the stack and is destroyed at the end of the test.
  TNumIO Other(nullptr);
  Other.SetInputFormat(itHex);
  Other.SetBeep(true);
  Other.SetRangeLow(-1);
  // From [0, 0] the low bound -1 gives [-1, 0]; the high bound -7 then lies below -1, so the two
  // change roles.
  Other.SetRangeHigh(-7); // [-7, -1]
  Other.SetDecPlaceSep(dsComma);
  Other.SetFixPointDecPlaces(8);
  Forget(); // the beeps of Other's own checks
  Field->Assign(&Other);
  EXPECT_EQ(Field->InputFormat(), itHex);
  EXPECT_TRUE(Field->Beep());
  EXPECT_EQ(Field->RangeLow(), -7);
  EXPECT_EQ(Field->RangeHigh(), -1);
  EXPECT_EQ(Field->DecPlaceSep(), dsComma);
  // Still the field's own 4, not the 8 of the source.
  EXPECT_EQ(Field->FixPointDecPlaces(), 4);
  EXPECT_EQ(Field->Text(), "1.50"); // no check ran: the text would not pass now
  EXPECT_EQ(Field->LastValidText(), "1.5");
  EXPECT_TRUE(Changes.empty());
  EXPECT_EQ(Beeps, 0);

  // AssignTo copies the same way
  TNumIO Third(nullptr);
  // Gives the field a format that Third does not have yet, so that the copy can be seen.
  Field->SetInputFormat(itOct);
  Field->AssignTo(&Third);
  EXPECT_EQ(Third.InputFormat(), itOct);
  EXPECT_EQ(Third.RangeLow(), -7);
}

// The message names the source first and the destination second, whichever of the two methods was
// called, so the two texts below are mirror images.
TEST_F(NumIOAssign, OtherPartnersEndInTheAssignmentError) {
  toolkit::TFont Font;
  try {
    Field->Assign(&Font);
    ADD_FAILURE() << "no error";
  } catch (const rtl::EConvertError& E) {
    EXPECT_STREQ(E.what(), "Cannot assign a TFont to a TNumIO");
  }
  try {
    Field->AssignTo(&Font);
    ADD_FAILURE() << "no error";
  } catch (const rtl::EConvertError& E) {
    EXPECT_STREQ(E.what(), "Cannot assign a TNumIO to a TFont");
  }
  // Null is refused with the same kind of exception instead of being dereferenced.
  EXPECT_THROW(Field->Assign(nullptr), rtl::EConvertError);
}

// A field class derived from TNumIO: a plain TNumIO is not of its class.
class TDerivedNumIO : public TNumIO {
public:
  using TNumIO::TNumIO;
  // The assignment error takes its class names from here; without the override it would speak of a
  // TNumIO on both sides.
  std::string ClassName() const override { return "TDerivedNumIO"; }
};

// AssignTo asks whether this field is of the destination's class, so a derived field can be copied
// to a plain one but not the other way round. Assign has no such condition on its destination: the
// same pair that fails through AssignTo works through Assign.
TEST(NumIOAssignTo, NeedsThisFieldToBeOfTheDestinationsClass) {
  TNumIO Plain(nullptr);
  TDerivedNumIO Derived(nullptr);
  Derived.SetInputFormat(itBin);
  Derived.AssignTo(&Plain); // a TDerivedNumIO is a TNumIO
  EXPECT_EQ(Plain.InputFormat(), itBin);
  try {
    Plain.AssignTo(&Derived);
    ADD_FAILURE() << "no error";
  } catch (const rtl::EConvertError& E) {
    EXPECT_STREQ(E.what(), "Cannot assign a TNumIO to a TDerivedNumIO");
  }
  // Derived still has itBin, so finding itInt there afterwards proves that the format was copied.
  Plain.SetInputFormat(itInt);
  Derived.Assign(&Plain); // Assign itself takes any TNumIO
  EXPECT_EQ(Derived.InputFormat(), itInt);
}

} // namespace
