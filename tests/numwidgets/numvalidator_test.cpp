// NumValidator: the field's check as a QValidator, alone and in a QLineEdit.
#include "numwidgets/numvalidator.h"
#include "numwidgets/numvalidator_p.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

using numwidgets::NumValidator;
using State = QValidator::State;

// The bound the range itself stops at: a later test sets an infinite range and reads back exactly
// -Max and Max. Tables use the pair where the range should play no part.
constexpr double Max = 1.7e308;

// Each row judges one text under its own format, separator and range. Intermediate covers both a
// text that more keys can complete and one that is kept although it holds no valid value; Invalid
// means the key would be refused. "100" in Hex with 0 to 255 is 256 and so Intermediate, while
// "fg" holds a character no hex text can contain and is Invalid.
TEST(NumValidator, DecidesEachTextAsTheFieldsCheck) {
  struct Row {
    NumValidator::Format Format;
    NumValidator::Separator Separator;
    double Minimum, Maximum;
    const char* Text;
    State Expected;
  };
  const auto A = QValidator::Acceptable;
  const auto M = QValidator::Intermediate;
  const auto I = QValidator::Invalid;
  // The sign depends on the range and not on the format: "-" is Intermediate with -100 to 100, but
  // Invalid as soon as the minimum is 0 or more. "ffffffff" is 4294967295, which taken as 32 bits
  // in two's complement is -1, so it is accepted only because this row's range reaches below zero.
  const Row Rows[] = {
      {NumValidator::Exp, NumValidator::Dot, -100, 100, "-1.5e1", A},
      {NumValidator::Exp, NumValidator::Dot, -100, 100, "1.5e3", M}, // out of the range: kept, no value
      {NumValidator::Exp, NumValidator::Dot, -100, 100, "-", M},     // unfinished
      {NumValidator::Exp, NumValidator::Dot, -100, 100, "1e", M},
      {NumValidator::Exp, NumValidator::Dot, -100, 100, "1,5", M}, // the other separator: kept as no number, never 15
      {NumValidator::Exp, NumValidator::Dot, -100, 100, "1,5x", I},
      {NumValidator::Exp, NumValidator::Comma, -100, 100, "1,5", A},
      {NumValidator::Exp, NumValidator::Both, -100, 100, "1,5", A},
      {NumValidator::Exp, NumValidator::Both, -100, 100, "1.5", A},
      {NumValidator::Exp, NumValidator::Dot, 5, 10, "0", M},         // "05" is in the range
      {NumValidator::Float, NumValidator::Dot, 5, 10, "-", I},       // no negative value is
      {NumValidator::Exp, NumValidator::Dot, 5, 10, "4", M},         // 4.99999999999999999 reads as 5
      {NumValidator::Exp, NumValidator::Dot, 5, 10, "3", M},         // 3..., 0.3..., 30... all miss: kept
      {NumValidator::Exp, NumValidator::Dot, 0, 10, "-", I},         // no negative value, "-0" neither
      {NumValidator::Exp, NumValidator::Dot, 5, 10, "75", M},        // 75e-1
      {NumValidator::Float, NumValidator::Dot, -Max, Max, "1e3", I}, // no exponent in Float
      {NumValidator::Int, NumValidator::Dot, 0, 100, "42", A},
      {NumValidator::Int, NumValidator::Dot, 0, 100, "420", M},
      {NumValidator::Int, NumValidator::Dot, 0, 100, "-", I},
      {NumValidator::Int, NumValidator::Dot, 0, 100, "4a", I},
      {NumValidator::Int, NumValidator::Dot, 0, 100, "4.2", M}, // kept as no number, never 42
      {NumValidator::Int, NumValidator::Dot, 0, 100, ".2", I},
      {NumValidator::Int, NumValidator::Dot, 0, 100, "1 2", I},
      {NumValidator::Hex, NumValidator::Dot, 0, 255, "ff", A},
      {NumValidator::Hex, NumValidator::Dot, 0, 255, "$FF", A},
      {NumValidator::Hex, NumValidator::Dot, 0, 255, "100", M},
      {NumValidator::Hex, NumValidator::Dot, 0, 255, "fg", I},
      {NumValidator::Hex, NumValidator::Dot, -Max, Max, "ffffffff", A}, // beyond int32: 32 bits, -1
      {NumValidator::Oct, NumValidator::Dot, -Max, Max, "8", I},
      {NumValidator::Bin, NumValidator::Dot, -Max, Max, "%1012", I},
      {NumValidator::Dynamic, NumValidator::Dot, -Max, Max, "$1f", A},
      {NumValidator::Dynamic, NumValidator::Dot, -Max, Max, "%102", I},
      {NumValidator::Dynamic, NumValidator::Dot, -Max, Max, "&17", A},
      {NumValidator::Dynamic, NumValidator::Dot, -Max, Max, "0x1F", A},
      {NumValidator::Dynamic, NumValidator::Dot, -Max, Max, "0b102", I},
      {NumValidator::FixPoint, NumValidator::Dot, -Max, Max, "1.5", A},
      {NumValidator::Exp, NumValidator::Dot, -Max, Max, "1\u22122", I}, // a minus sign is no '-'
      {NumValidator::Exp, NumValidator::Dot, -Max, Max, "\u0661", I},   // nor an Arabic-Indic digit a digit
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Text);
    // A new validator for each row, so that no setting of one row carries over into the next.
    NumValidator V(R.Format, R.Minimum, R.Maximum);
    // Set explicitly, or the verdicts on "1.5" and "1,5" would depend on the locale of the machine
    // that runs the test.
    V.setDecimalSeparator(R.Separator);
    QString Text = QString::fromUtf8(R.Text);
    int Pos = static_cast<int>(Text.size());
    EXPECT_EQ(V.validate(Text, Pos), R.Expected);
  }
}

TEST(NumValidator, EmptyTextAsAcceptsEmptySays) {
  NumValidator V;
  QString Empty;
  int Pos = 0;
  EXPECT_EQ(V.validate(Empty, Pos), QValidator::Acceptable);
  V.setAcceptsEmpty(false);
  EXPECT_EQ(V.validate(Empty, Pos), QValidator::Intermediate); // a field can be cleared to type anew
}

TEST(NumValidator, SystemTakesTheSeparatorOfItsLocale) {
  NumValidator V;
  // No separator is set here, so the validator's own locale decides what the point is, for reading
  // and for writing alike.
  V.setLocale(QLocale(QLocale::German, QLocale::Germany));
  QString Text = "1,5";
  int Pos = 3;
  EXPECT_EQ(V.validate(Text, Pos), QValidator::Acceptable);
  EXPECT_EQ(V.valueFromText("1,5"), 1.5);
  EXPECT_EQ(V.textFromValue(2.25), "2,25");
  V.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  // Assigned anew because validate() takes the text by reference and may change it.
  Text = "1,5"; // the German point in an English field: kept as no number, never 15
  EXPECT_EQ(V.validate(Text, Pos), QValidator::Intermediate);
  // Intermediate alone does not tell an unfinished text from one that is no number; problem()
  // gives the reason.
  EXPECT_EQ(V.problem(Text), NumValidator::NotANumber);
  EXPECT_EQ(V.textFromValue(2.25), "2.25");
}

// Splits the work between two calls: validate() leaves the text as typed, and only fixup()
// rewrites it. Re-formatting in validate() would move digits under the cursor while the user is
// still typing.
TEST(NumValidator, FixupCompletesFixPointAndUnfinishedTextsOnly) {
  NumValidator V(NumValidator::FixPoint, -100, 100);
  V.setDecimalSeparator(NumValidator::Dot);
  V.setDecimals(3);
  QString Text = "1.5";
  int Pos = 3;
  EXPECT_EQ(V.validate(Text, Pos), QValidator::Acceptable);
  EXPECT_EQ(Text, "1.5"); // no re-format while typing
  V.fixup(Text);
  EXPECT_EQ(Text, "1.500");
  V.setFormat(NumValidator::Exp);
  // "1." loses its bare point and "1e-" the exponent it began, since both still have a whole
  // number in front. "-" has no digit to build on and stays as it is. std::pair turns the literals
  // into pointers, so texts of different lengths can share one list.
  for (const auto& [Before, After] : {std::pair{"1.", "1"}, std::pair{"1e-", "1"}, std::pair{"-", "-"}}) {
    Text = Before;
    V.fixup(Text);
    EXPECT_EQ(Text, After);
  }
}

// The range asked for is kept apart from the range in force. 1e300 reads as 9007199254740991 in
// Int and as 2147483647 in Hex, yet comes back whole in Exp, so switching formats must not
// overwrite the stored bounds.
TEST(NumValidator, FormatsHoldTheirOwnRange) {
  NumValidator V(NumValidator::Int, -1e300, 1e300);
  // 2^53 - 1: up to here a double holds every integer exactly, so neighbouring Int values stay
  // distinct.
  EXPECT_EQ(V.maximum(), 9007199254740991.0);
  V.setFormat(NumValidator::Hex);
  // The 32-bit signed limits, -2^31 and 2^31 - 1, which fit the reading of "ffffffff" as -1.
  EXPECT_EQ(V.minimum(), -2147483648.0);
  EXPECT_EQ(V.maximum(), 2147483647.0);
  V.setFormat(NumValidator::Exp);
  EXPECT_EQ(V.maximum(), 1e300);
  // Beyond the largest double, which is about 1.8e308, so a plain conversion would overflow to
  // infinity.
  QString Text = "1e309";
  int Pos = 5;
  EXPECT_EQ(V.validate(Text, Pos), QValidator::Intermediate); // not read as the limit, but kept
  EXPECT_EQ(V.problem(Text), NumValidator::OutOfRange);
  // Both bounds move within the format's limit: never a minimum above the maximum.
  const double Inf = std::numeric_limits<double>::infinity();
  // Ranges that lie wholly outside a format's limits. If only the maximum were limited, 1e300 to
  // 1e301 in Int would leave a minimum of 1e300 above a maximum of 9007199254740991.
  for (const auto& [Minimum, Maximum] :
       {std::pair{Inf, Inf}, std::pair{-Inf, -Inf}, std::pair{1e300, 1e301}}) {
    for (const auto Format : {NumValidator::Int, NumValidator::Hex, NumValidator::Bin}) {
      NumValidator W(Format, Minimum, Maximum);
      EXPECT_LE(W.minimum(), W.maximum()) << Minimum << ' ' << Format;
    }
  }
  // Both bounds fall on the upper limit, which leaves a range of one value. textFromValue(0) then
  // writes that value, because it brings its argument into the range before formatting.
  NumValidator W(NumValidator::Int, Inf, Inf);
  EXPECT_EQ(W.minimum(), 9007199254740991.0);
  EXPECT_EQ(W.maximum(), 9007199254740991.0);
  EXPECT_EQ(W.textFromValue(0), "9007199254740991");
}

TEST(NumValidator, RangeFollowsQtsRangeRulesAndRefusesNaN) {
  NumValidator V(NumValidator::Exp, 0, 10);
  // Created after the constructor has set the range, so it counts only the changes made below.
  QSignalSpy Changed(&V, &QValidator::changed);
  V.setMinimum(20); // moves the maximum up with it
  EXPECT_EQ(V.minimum(), 20);
  EXPECT_EQ(V.maximum(), 20);
  V.setMaximum(5); // moves the minimum down
  EXPECT_EQ(V.minimum(), 5);
  EXPECT_EQ(V.maximum(), 5);
  // Moves both bounds but adds one signal: with setMinimum(20) and setMaximum(5) before it, the
  // count is 3.
  V.setRange(-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(V.minimum(), -Max);
  EXPECT_EQ(V.maximum(), Max);
  EXPECT_EQ(Changed.count(), 3);
  // NaN compares false with every number, so checks such as "below the minimum" would let it
  // through. The old minimum has to stay, and no signal may be sent.
  V.setMinimum(std::nan(""));
  EXPECT_EQ(V.minimum(), -Max);
  EXPECT_EQ(Changed.count(), 3);
  // Out-of-range decimals are not refused but moved to the nearest end of 0 to 8.
  V.setDecimals(40);
  EXPECT_EQ(V.decimals(), 8);
  V.setDecimals(-1);
  EXPECT_EQ(V.decimals(), 0); // as QDoubleSpinBox, FixPoint takes no decimals
}

// Runs the validator through real key events. On Invalid the line edit drops the key and emits
// inputRejected; on Intermediate it keeps the text, but hasAcceptableInput() is false.
TEST(NumValidator, InALineEditRefusedKeysLeaveThePreviousTextAndEmitInputRejected) {
  QLineEdit Edit;
  NumValidator V(NumValidator::Int, 0, 100);
  Edit.setValidator(&V);
  Edit.show();
  QSignalSpy Rejected(&Edit, &QLineEdit::inputRejected);
  QTest::keyClicks(&Edit, "42");
  EXPECT_EQ(Edit.text(), "42");
  QTest::keyClicks(&Edit, "a"); // a letter can never belong in Int
  EXPECT_EQ(Edit.text(), "42");
  EXPECT_EQ(Rejected.count(), 1);
  EXPECT_TRUE(Edit.hasAcceptableInput());
  // A digit is never refused for its magnitude: 427 is kept, and no value.
  QTest::keyClicks(&Edit, "7");
  EXPECT_EQ(Edit.text(), "427");
  EXPECT_FALSE(Edit.hasAcceptableInput());
  EXPECT_EQ(Rejected.count(), 1);
  // The strict range refuses it, as the older check did.
  V.setStrictRange(true);
  // Starts again from the text before the 7. With the strict range, 427 against a maximum of 100
  // is now Invalid instead of Intermediate, so the same key is dropped and the rejections rise to
  // 2.
  Edit.setText("42");
  QTest::keyClicks(&Edit, "7");
  EXPECT_EQ(Edit.text(), "42");
  EXPECT_EQ(Rejected.count(), 2);
  // Return completes an unfinished text through fixup before returnPressed.
  Edit.clear();
  QSignalSpy Returned(&Edit, &QLineEdit::returnPressed);
  V.setFormat(NumValidator::FixPoint);
  V.setDecimalSeparator(NumValidator::Dot);
  // "4." has to be Intermediate for this to work: QLineEdit calls fixup() on Return only when the
  // text is not acceptable yet. The result has two digits because the decimals were never changed
  // from their default of 2.
  QTest::keyClicks(&Edit, "4.");
  QTest::keyClick(&Edit, Qt::Key_Return);
  EXPECT_EQ(Edit.text(), "4.00");
  EXPECT_EQ(Returned.count(), 1);
}

// An editable combo box inserts its text when the line edit emits returnPressed, and that signal
// needs an acceptable text. The item count therefore shows whether the validator let the text
// through.
TEST(NumValidator, WorksInAnEditableComboBoxThatNeverInsertsATextThatIsNoValue) {
  QComboBox Box;
  Box.setEditable(true);
  NumValidator V(NumValidator::Hex, 0, 255);
  Box.setValidator(&V);
  Box.show();
  QTest::keyClicks(Box.lineEdit(), "fg"); // g is no hex digit
  EXPECT_EQ(Box.currentText(), "f");
  // "f" is 15 and in the range, so it becomes the first item. The count must stay at 1 from here
  // on.
  QTest::keyClick(Box.lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Box.count(), 1);
  // Without clearing, the next keys would be appended to the text already there.
  Box.lineEdit()->clear();
  QTest::keyClicks(Box.lineEdit(), "fff"); // 4095: kept, out of the range
  EXPECT_EQ(Box.currentText(), "fff");
  QTest::keyClick(Box.lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Box.count(), 1);
  Box.lineEdit()->clear();
  V.setFormat(NumValidator::Exp);
  // The minimum must be negative, or "-" would be refused as it is typed and Return would be tried
  // on an empty field.
  V.setRange(-255, 255);
  QTest::keyClicks(Box.lineEdit(), "-");
  QTest::keyClick(Box.lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Box.count(), 1); // "-" is no number: not inserted
  Box.lineEdit()->clear();
  V.setRange(5, 255);
  QTest::keyClicks(Box.lineEdit(), "1e-");
  QTest::keyClick(Box.lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Box.count(), 1); // nor "1e-", whose completion 1 is out of the range
}

// validate() of Text (UTF-8), and for an Acceptable text its number.
std::pair<State, double> Judged(const NumValidator& V, const char* Text) {
  QString T = QString::fromUtf8(Text);
  int Pos = static_cast<int>(T.size());
  // The state comes from a local copy, which validate() is free to change.
  const State S = V.validate(T, Pos);
  // Reads the original text and not T, so a change made by validate() cannot hide a reading error.
  // The number is read whatever the state: "4.7 k" is Intermediate and still gives 4700.
  return {S, V.valueFromText(QString::fromUtf8(Text))};
}

// Ranges and values are in the bare unit, so "1.6MHz" is compared as 1.6e6. A prefix between
// digits also stands for the point: "4k7" is 4.7 times 1000. EXPECT_EQ allows no tolerance, so
// "4700 mV" has to give the very double that 4.7 does, and a scaling that rounds twice could miss
// it.
TEST(NumValidator, EngineeringReadsPrefixesAndUnitsExactly) {
  const auto A = QValidator::Acceptable;
  const auto M = QValidator::Intermediate;
  const auto I = QValidator::Invalid;
  struct Row {
    const char* Unit;
    double Minimum, Maximum;
    const char* Text;
    State Expected;
    double Value;
  } const Rows[] = {
      {"V", -1e6, 1e6, "4.7k", A, 4700},
      {"V", -1e6, 1e6, "4k7", A, 4700},
      {"V", -1e6, 1e6, "4.7 kV", A, 4700},
      {"V", -1e6, 1e6, "4700 mV", A, 4.7},
      {"V", -1e6, 1e6, "1.5e3", A, 1500},
      {"V", -1e6, 1e6, "4.7 k", M, 4700}, // the unit follows the prefix after a blank
      {"V", -1e6, 1e6, "4.7 q", M, 0},    // a foreign unit: kept, no value
      {"V", -1e6, 1e6, "4.7kX", M, 0},
      {"V", -1e6, 1e6, "4.7k.", I, 0},
      {"Hz", 0, 1e9, "1.6MHz", A, 1.6e6},
      {"A", -1, 1, "-12.5 µA", A, -12.5e-6},
      {"A", -1, 1, "-12.5 uA", A, -12.5e-6},
      {"", 1e-9, 1e-6, "4.7", M, 4.7}, // on the way to "4.7n"
      {"", 1e-9, 1e-6, "4.7n", A, 4.7e-9},
      {"", 1e-9, 1e-6, "4.7u", M, 4.7e-6}, // just beyond 1e-6
      {"m", -Max, Max, "5m", A, 5},        // the whole unit wins
      {"m", -Max, Max, "5mm", A, 0.005},
      {"Pa", -Max, Max, "5P", A, 5e15},
      {"Pa", -Max, Max, "5Pa", A, 5},
      {"Pa", 0, 100, "5P", M, 5e15}, // on the way to "5Pa"
      {"T", -Max, Max, "5T", A, 5},
      {"psi", -Max, Max, "5ps", M, 5}, // the unit begun is completed
      {"min", -Max, Max, "5min", A, 5},
      {"Ω", 0, 1e7, "12.35 kΩ", A, 12350},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Text);
    NumValidator V(NumValidator::Engineering, R.Minimum, R.Maximum);
    V.setDecimalSeparator(NumValidator::Dot);
    V.setUnit(QString::fromUtf8(R.Unit));
    const auto [S, Value] = Judged(V, R.Text);
    EXPECT_EQ(S, R.Expected);
    // An Invalid text never gets into the field, so the value in its row is a filler and is not
    // compared.
    if (S != QValidator::Invalid) {
      EXPECT_EQ(Value, R.Value);
    }
  }
  NumValidator V(NumValidator::Engineering, -Max, Max);
  V.setUnit("Ω");
  // The prefix is chosen to bring the mantissa into 1 to 1000: 12350 is 12.35 times 10^3, hence k.
  EXPECT_EQ(V.textFromValue(12350), "12.35 kΩ");
  EXPECT_EQ(V.textFromValue(-12.5e-6), "-12.5 µΩ");
  EXPECT_EQ(V.textFromValue(1.0 / 3), "333.3333333333333 mΩ"); // the shortest that reads back
  // The mantissa stays in [1, 1000); beyond the prefixes the exponent form.
  for (const auto& [Value, Text] :
       {std::pair{1e17, "100 PΩ"}, std::pair{999.9999999999999, "999.9999999999999 Ω"},
        std::pair{1e18, "1e+18 Ω"}, std::pair{1e-30, "1e-30 Ω"}, std::pair{-1e-100, "-1e-100 Ω"}}) {
    // Checked both ways: the value gives the text, and the text gives back the same double. P is
    // 10^15, so 1e17 is 100 P, but 1e18 would need a mantissa of 1000 and takes the exponent form.
    EXPECT_EQ(V.textFromValue(Value), QString::fromUtf8(Text)) << Value;
    EXPECT_EQ(Judged(V, Text), std::pair(QValidator::Acceptable, Value)) << Text;
  }
  // A blank and a prefix with no unit count as unfinished, and fixup() adds the unit that was set.
  QString Text = "4.7 k";
  V.fixup(Text);
  EXPECT_EQ(Text, "4.7 kΩ");
  V.setDecimalSeparator(NumValidator::Comma);
  EXPECT_EQ(V.textFromValue(4700), "4,7 kΩ");
  EXPECT_EQ(Judged(V, "4,7 kΩ"), std::pair(QValidator::Acceptable, 4700.0));
}

// The separators between the parts may be signs, blanks or colons, and minutes and seconds must
// stay below 60. The minus belongs to the whole angle: "-0°30'" is -0.5, although its degrees are
// zero. "12:59:59" is 12 * 3600 + 59 * 60 + 59 = 46799 seconds, and dividing once by 3600 gives
// the nearest double; adding up rounded parts might not.
TEST(NumValidator, AngleReadsEveryFormAndWritesTheChosenOne) {
  const auto A = QValidator::Acceptable;
  const auto M = QValidator::Intermediate;
  const auto I = QValidator::Invalid;
  struct Row {
    double Minimum, Maximum;
    const char* Text;
    State Expected;
    double Value;
  } const Rows[] = {
      {0, 360, "12.5", A, 12.5},
      {0, 360, "12.5°", A, 12.5},
      {0, 360, "12°30'15.5\"", A, 12.5 + 15.5 / 3600},
      {0, 360, "12°30′15.5″", A, 12.5 + 15.5 / 3600},
      {0, 360, "12 30 15.5", A, 12.5 + 15.5 / 3600},
      {0, 360, "12:30:15.5", A, 12.5 + 15.5 / 3600},
      {0, 360, "12:59", A, 779.0 / 60},
      {0, 360, "12:6", A, 12.1}, // six minutes
      {0, 360, "12:60", I, 0},
      {0, 360, "12:59:59", A, 46799.0 / 3600}, // the double nearest to the angle
      {0, 360, "12:59:60", I, 0},
      {0, 360, "12:", M, 12},
      {-90, 90, "-12°30'", A, -12.5},
      {-90, 90, "-0°30'", A, -0.5},
      {0, 90, "-0°30'", I, 0},
      {12.9, 13, "12:5", M, 12 + 5.0 / 60}, // 12:54
      {12.9, 13, "12:4", M, 12 + 4.0 / 60}, // out of the range: kept
      {0, 360, "12:4a", I, 0},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Text);
    NumValidator V(NumValidator::Angle, R.Minimum, R.Maximum);
    V.setDecimalSeparator(NumValidator::Dot);
    const auto [S, Value] = Judged(V, R.Text);
    EXPECT_EQ(S, R.Expected);
    if (S != QValidator::Invalid) {
      EXPECT_EQ(Value, R.Value);
    }
  }
  NumValidator V(NumValidator::Angle, -360, 360);
  V.setDecimalSeparator(NumValidator::Dot);
  // With no angle decimals set, whole degrees are written and the quarter is rounded away.
  EXPECT_EQ(V.textFromValue(12.25), "12°");
  V.setAngleDecimals(2);
  EXPECT_EQ(V.textFromValue(12.5), "12.50°");
  V.setAngleForm(NumValidator::DegMin);
  V.setAngleDecimals(0);
  // The decimals belong to the last part of the chosen form, here the minutes: 0.5 * 60 gives 30′
  // without a fraction.
  EXPECT_EQ(V.textFromValue(-12.5), "-12°30′");
  V.setAngleForm(NumValidator::DegMinSec);
  V.setAngleDecimals(1);
  EXPECT_EQ(V.textFromValue(12.5 + 15.5 / 3600), "12°30′15.5″");
  EXPECT_EQ(V.textFromValue(12 + 5.0 / 60 + 3.5 / 3600), "12°05′03.5″"); // two digits of minutes and seconds
  // Rounding has to come before the split into parts, or has to carry: 59.9994 at one decimal is
  // 60.0, which makes 60 minutes and then a full degree.
  EXPECT_EQ(V.textFromValue(59.99999 / 60), "1°00′00.0″"); // 0°59′59.9994″ rounds up: no 60
  EXPECT_EQ(Judged(V, "12°05′03.5″"), std::pair(QValidator::Acceptable, 12 + 5.0 / 60 + 3.5 / 3600));
}

TEST(NumValidator, GroupSeparatorsFollowTheLocaleWhereTheyCannotBeTakenForThePoint) {
  NumValidator V(NumValidator::Float, -1e12, 1e12);
  V.setGroupSeparators(true);
  V.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  // In this locale the comma groups and the dot is the point. Blanks and thin spaces group as
  // well, whatever the locale's own sign is.
  EXPECT_EQ(Judged(V, "1,234.5"), std::pair(QValidator::Acceptable, 1234.5));
  EXPECT_EQ(Judged(V, "1 234 567.5"), std::pair(QValidator::Acceptable, 1234567.5));
  EXPECT_EQ(Judged(V, "1\u2009234"), std::pair(QValidator::Acceptable, 1234.0)); // a thin space
  // Intermediate because three digits can still follow, as in "1,234".
  EXPECT_EQ(Judged(V, "1,").first, QValidator::Intermediate);
  EXPECT_EQ(Judged(V, "1.2,3").first, QValidator::Invalid); // not among the decimals
  EXPECT_EQ(V.textFromValue(-1234567.5), "-1,234,567.5");
  // A group has three digits: anything else is kept and is no value.
  for (const char* Text : {"1,5", "1,50", "12,34,5", "1,5000"}) {
    EXPECT_EQ(Judged(V, Text), std::pair(QValidator::Intermediate, 0.0)) << Text;
    EXPECT_EQ(V.problem(Text), NumValidator::NotANumber) << Text;
    // fixup() works in place, so it gets a copy to compare with the original.
    QString Kept = Text;
    V.fixup(Kept);
    EXPECT_EQ(Kept, Text); // never completed into another number
  }
  // Two changes in one call: the bare point is dropped and the group sign is put in.
  QString Text = "12345.";
  V.fixup(Text);
  EXPECT_EQ(Text, "12,345");

  V.setLocale(QLocale(QLocale::German, QLocale::Germany));
  // The two signs swap roles here. "1,234.5" now has a group sign among its decimals, which is
  // refused just as "1.2,3" was above.
  EXPECT_EQ(Judged(V, "1.234,5"), std::pair(QValidator::Acceptable, 1234.5));
  EXPECT_EQ(Judged(V, "1,234.5").first, QValidator::Invalid);
  EXPECT_EQ(V.textFromValue(1234567.5), "1.234.567,5");

  V.setDecimalSeparator(NumValidator::Dot); // the German '.' cannot group a '.' point
  EXPECT_EQ(V.textFromValue(1234567.5), "1,234,567.5");
  // Comma and dot both read as the point, so "1,234" is 1.234. Only blanks are left for grouping,
  // and the thin space is the one written.
  V.setDecimalSeparator(NumValidator::Both); // neither can group
  EXPECT_EQ(Judged(V, "1,234").second, 1.234);
  EXPECT_EQ(Judged(V, "1 234").second, 1234);
  EXPECT_EQ(V.textFromValue(1234.5), "1\u2009234.5");

  V.setFormat(NumValidator::Hex); // radix texts are never grouped
  V.setRange(0, 65535);
  EXPECT_EQ(V.textFromValue(65535), "FFFF");
  EXPECT_EQ(Judged(V, "FF FF").first, QValidator::Invalid);
  V.setFormat(NumValidator::Int);
  V.setGroupSeparators(false);
  EXPECT_EQ(Judged(V, "1 234").first, QValidator::Invalid);
}

// A refused setting leaves the old value in place and emits nothing, so the signal count proves
// the refusal as much as the getters do.
TEST(NumValidator, QuantitySettingsRefuseWhatTheyCannotHold) {
  NumValidator V;
  QSignalSpy Changed(&V, &QValidator::changed);
  V.setFormat(static_cast<NumValidator::Format>(10));
  V.setAngleForm(static_cast<NumValidator::AngleForm>(-1));
  V.setUnit("m2"); // "5m2" would be 5.2 milli or 5 m2
  V.setUnit("k V");
  V.setUnit(QString(40, u'V'));
  EXPECT_EQ(V.format(), NumValidator::Exp);
  EXPECT_EQ(V.angleForm(), NumValidator::Degrees);
  EXPECT_EQ(V.unit(), "");
  EXPECT_EQ(Changed.count(), 0);
  // Unlike a bad format or unit, this is limited and not refused, so 0 to 8 and then 8 to 0 each
  // count as a change. The first setUnit("V") is the third; repeating it changes nothing.
  V.setAngleDecimals(40);
  EXPECT_EQ(V.angleDecimals(), 8);
  V.setAngleDecimals(-3);
  EXPECT_EQ(V.angleDecimals(), 0);
  V.setUnit("V");
  V.setUnit("V");
  EXPECT_EQ(Changed.count(), 3);
  // A huge paste is judged, not a crash.
  V.setFormat(NumValidator::Engineering);
  // The temporary string behind c_str() lives until the end of the full expression, which covers
  // the whole call.
  EXPECT_EQ(Judged(V, std::string(100000, '9').append(" kV").c_str()).first, QValidator::Intermediate);
  EXPECT_EQ(V.problem(QString(100000, u'9') + " kV"), NumValidator::OutOfRange);
  V.setFormat(NumValidator::Angle);
  // These minutes are worth 0, well below 60, so it is the number of digits that is refused here
  // and not the magnitude.
  EXPECT_EQ(Judged(V, ("1:" + std::string(100000, '0')).c_str()).first, QValidator::Invalid);
  // Digits are never refused for their magnitude, however many.
  for (const auto Format : {NumValidator::Exp, NumValidator::Float, NumValidator::FixPoint, NumValidator::Int,
                            NumValidator::Hex, NumValidator::Dynamic, NumValidator::Angle}) {
    V.setFormat(Format);
    // Turned on for Float alone, so that the long text also runs through the reading of groups.
    V.setGroupSeparators(Format == NumValidator::Float);
    // A 1 is a digit in every format of the list, so one text serves them all. In Exp it is about
    // 1.1e99999, and the exponent e-99990 would bring it down to about 1.1e9, which is why it
    // counts as unfinished there.
    const QString Huge(100000, u'1');
    // (An exponent can still bring Exp's back: "1...1e-99990".)
    const bool Exponent = Format == NumValidator::Exp || Format == NumValidator::Dynamic;
    EXPECT_EQ(V.problem(Huge), Exponent ? NumValidator::Unfinished : NumValidator::OutOfRange) << Format;
  }
}

// Keys that a refusal would turn into a number of another magnitude are
// read as meant, or kept as no value; with strictRange the range refuses.
TEST(NumValidator, NoKeyChangesTheMagnitudeOfWhatIsTyped) {
  const auto A = QValidator::Acceptable;
  const auto M = QValidator::Intermediate;
  const auto I = QValidator::Invalid;
  const double Nan = std::numeric_limits<double>::quiet_NaN();
  // Take "22M" with a maximum of 10e6: refusing the M would leave "22", a valid value a million
  // times smaller than meant. It is kept and reported as OutOfRange instead. In Float with 100 to
  // 200, "12" may still become "120", but "12.34" can only gain decimals and never reaches 100.
  struct Row {
    NumValidator::Format Format;
    const char* Unit;
    double Minimum, Maximum;
    const char* Text;
    State Expected;
    NumValidator::Problem Problem;
    double Value; // of an Acceptable text; NaN: no value (valueFromText 0)
    // The state once strictRange is on. Only the OutOfRange rows turn Invalid; foreign units,
    // unfinished texts and texts that are no number stay Intermediate, since more typing or an
    // edit can mend them.
    State Strict;
  } const Rows[] = {
      {NumValidator::Engineering, "Ω", 1, 10e6, "22M", M, NumValidator::OutOfRange, Nan, I},
      {NumValidator::Engineering, "Ω", 1, 10e6, "22", A, NumValidator::NoProblem, 22, A},
      {NumValidator::Engineering, "Ω", 1, 10e6, "4K7", A, NumValidator::NoProblem, 4700, A},
      {NumValidator::Engineering, "Ω", 1, 10e6, "4.7K", A, NumValidator::NoProblem, 4700, A},
      {NumValidator::Engineering, "Ω", 1, 10e6, "4R7", A, NumValidator::NoProblem, 4.7, A},
      {NumValidator::Engineering, "Ω", 1, 10e6, "R47", M, NumValidator::OutOfRange, Nan, I}, // below 1
      {NumValidator::Engineering, "Ω", 0, 10e6, "R47", A, NumValidator::NoProblem, 0.47, A},
      {NumValidator::Engineering, "Ω", 1, 10e6, "4,7k", A, NumValidator::NoProblem, 4700, A},
      {NumValidator::Engineering, "Ω", 1, 10e6, "4,7", M, NumValidator::NotANumber, Nan, M},
      {NumValidator::Engineering, "Ω", 1, 10e6, "100 pF", M, NumValidator::ForeignUnit, Nan, M},
      {NumValidator::Engineering, "Ω", 1, 10e6, "4.7 k", M, NumValidator::Unfinished, Nan, M},
      {NumValidator::Float, "", 100, 200, "12.34", M, NumValidator::OutOfRange, Nan, I},
      {NumValidator::Float, "", 100, 200, "12", M, NumValidator::Unfinished, Nan, M},
      {NumValidator::Float, "", 0, 100, "-", I, NumValidator::NoProblem, Nan, I},
      {NumValidator::FixPoint, "", -Max, Max, "-0", A, NumValidator::NoProblem, 0, A},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Text);
    NumValidator V(R.Format, R.Minimum, R.Maximum);
    // The separator is left to the locale: the dot is the point. A comma is read as the point in
    // "4,7k", but "4,7" alone remains no number.
    V.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    V.setUnit(QString::fromUtf8(R.Unit));
    const QString Text = QString::fromUtf8(R.Text);
    // The access class from the private header returns state, problem and value of one judgement
    // together, which the public calls give only one by one. The check of problem() below ties the
    // two ways to each other.
    const numwidgets::TextJudgement J = numwidgets::NumValidatorAccess::judge(V, Text);
    EXPECT_EQ(J.state, R.Expected);
    EXPECT_EQ(J.problem, R.Problem);
    EXPECT_EQ(V.problem(Text), R.Problem);
    if (R.Expected == A) {
      EXPECT_EQ(J.value, R.Value);
      // -0.0 == 0.0 is true, so the comparison above cannot see a sign left over from "-0".
      EXPECT_FALSE(std::signbit(J.value));
    }
    if (R.Problem == NumValidator::ForeignUnit || R.Problem == NumValidator::NotANumber) {
      EXPECT_EQ(V.valueFromText(Text), 0); // no number is read from it
    }
    // Comes last in the loop, because the checks above need the range to be lenient.
    V.setStrictRange(true);
    EXPECT_EQ(Judged(V, R.Text).first, R.Strict);
  }
  // FixPoint writes zero without a sign.
  NumValidator V(NumValidator::FixPoint, -Max, Max);
  V.setDecimalSeparator(NumValidator::Dot);
  QString Text = "-0";
  V.fixup(Text);
  EXPECT_EQ(Text, "0.00");
  EXPECT_FALSE(std::signbit(V.valueFromText("-0")));
}

TEST(NumValidator, StrictRangeIsASettingOfItsOwn) {
  NumValidator V(NumValidator::Float, 0, 30);
  QSignalSpy Changed(&V, &QValidator::changed);
  EXPECT_FALSE(V.strictRange());
  EXPECT_EQ(Judged(V, "31").first, QValidator::Intermediate);
  V.setStrictRange(true);
  // Setting the same value again must not emit: the count below stays at 1.
  V.setStrictRange(true);
  EXPECT_TRUE(V.strictRange());
  EXPECT_EQ(Changed.count(), 1);
  EXPECT_EQ(Judged(V, "31").first, QValidator::Invalid);
  EXPECT_EQ(Judged(V, "3").first, QValidator::Acceptable);
  V.setFormat(NumValidator::Angle); // every format follows it
  EXPECT_EQ(Judged(V, "31").first, QValidator::Invalid);
  V.setStrictRange(false);
  EXPECT_EQ(Judged(V, "31").first, QValidator::Intermediate);
}

// awaitsScale is true for a finished number that a further letter could still multiply, such as
// "12" on its way to "12e3" or "12k". It is false once an exponent, prefix or unit is there, for
// radix texts, and for formats that have no such letters. Every row is Acceptable, so the state
// alone could not tell them apart.
TEST(NumValidator, JudgesWhetherALetterCouldStillScaleAValue) {
  struct Row {
    NumValidator::Format Format;
    const char* Text;
    bool Awaits;
  } const Rows[] = {
      {NumValidator::Exp, "1.5", true},
      {NumValidator::Exp, "12", true},
      {NumValidator::Exp, "1.5e3", false},
      {NumValidator::Dynamic, "12", true},
      {NumValidator::Dynamic, "0x12", false},
      {NumValidator::Engineering, "4.7", true},
      {NumValidator::Engineering, "4.7k", false},
      {NumValidator::Engineering, "4.7 V", false},
      {NumValidator::Engineering, "1.5e3", false},
      {NumValidator::Float, "1.5", false},
      {NumValidator::FixPoint, "1.5", false},
      {NumValidator::Int, "12", false},
      {NumValidator::Hex, "12", false},
      {NumValidator::Angle, "12.5", false},
  };
  for (const Row& R : Rows) {
    NumValidator V(R.Format, -1e6, 1e6);
    V.setDecimalSeparator(NumValidator::Dot);
    V.setUnit("V");
    const auto J = numwidgets::NumValidatorAccess::judge(V, R.Text);
    EXPECT_EQ(J.state, QValidator::Acceptable) << R.Text;
    EXPECT_EQ(J.awaitsScale, R.Awaits) << R.Format << ' ' << R.Text;
  }
}

// Ties go away from zero: 0.125 is exact in binary and becomes 0.13, and -2.5 becomes -3. A result
// of zero loses its minus, as -0.001 shows. 2.675 is no tie, because the nearest double lies
// slightly below it. Int and Hex round to a whole number even with Decimals at 2.
TEST(NumValidator, TextFromValueRoundsAsQDoubleSpinBox) {
  NumValidator V(NumValidator::FixPoint, -Max, Max);
  V.setDecimalSeparator(NumValidator::Dot);
  const struct {
    NumValidator::Format Format;
    int Decimals;
    double Value;
    const char* Text;
  } Rows[] = {
      {NumValidator::FixPoint, 2, 0.125, "0.13"},
      {NumValidator::FixPoint, 2, -0.125, "-0.13"},
      {NumValidator::FixPoint, 2, -0.001, "0.00"},
      {NumValidator::FixPoint, 2, 2.675, "2.67"}, // below its decimal
      {NumValidator::FixPoint, 0, 2.5, "3"},
      {NumValidator::FixPoint, 0, -0.4, "0"},
      {NumValidator::Int, 2, 2.5, "3"},
      {NumValidator::Int, 2, -2.5, "-3"},
      {NumValidator::Int, 2, 0.5, "1"},
      {NumValidator::Hex, 2, 2.5, "3"},
  };
  for (const auto& R : Rows) {
    V.setFormat(R.Format);
    V.setDecimals(R.Decimals);
    EXPECT_EQ(V.textFromValue(R.Value), R.Text) << R.Value << " with " << R.Decimals;
  }
}

// The digit left of the caret is the one stepped, with carry. In "0x1F" a caret at 4 steps the F
// and gives 0x20, while in "0X1F" a caret at 3 steps the 1, adds 16 and gives 0X2F. The prefix
// keeps its spelling.
TEST(NumValidator, DynamicStepsTheDigitsOfItsRadixPrefixes) {
  NumValidator V(NumValidator::Dynamic, -1e6, 1e6);
  V.setDecimalSeparator(NumValidator::Dot);
  // steppedText() may return nothing, which becomes the text "none" here so that one comparison
  // covers both outcomes. Only the new text is checked, not the second part of the result.
  const auto Step = [&](const char* Text, int Caret, int Steps) {
    const auto S = numwidgets::NumValidatorAccess::steppedText(V, Text, Caret, Steps);
    return S ? S->first : QString("none");
  };
  EXPECT_EQ(Step("0x1F", 4, 1), "0x20");
  EXPECT_EQ(Step("0X1F", 3, 1), "0X2F");
  EXPECT_EQ(Step("0b101", 5, 1), "0b110");
  EXPECT_EQ(Step("$1F", 3, 1), "$20");
  EXPECT_EQ(Step("0x1F", 1, 1), "none"); // the prefix is no digit
}

} // namespace
