// NumValidator: the field's check as a QValidator, alone and in a QLineEdit.
#include "numwidgets/numvalidator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

using numwidgets::NumValidator;
using State = QValidator::State;

constexpr double Max = 1.7e308;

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
  const Row Rows[] = {
      {NumValidator::Exp, NumValidator::Dot, -100, 100, "-1.5e1", A},
      {NumValidator::Exp, NumValidator::Dot, -100, 100, "1.5e3", I}, // out of the range while typing
      {NumValidator::Exp, NumValidator::Dot, -100, 100, "-", M},     // unfinished
      {NumValidator::Exp, NumValidator::Dot, -100, 100, "1e", M},
      {NumValidator::Exp, NumValidator::Dot, -100, 100, "1,5", I}, // the other separator
      {NumValidator::Exp, NumValidator::Comma, -100, 100, "1,5", A},
      {NumValidator::Exp, NumValidator::Both, -100, 100, "1,5", A},
      {NumValidator::Exp, NumValidator::Both, -100, 100, "1.5", A},
      {NumValidator::Exp, NumValidator::Dot, 5, 10, "0", M},         // "05" is in the range
      {NumValidator::Float, NumValidator::Dot, 5, 10, "-", I},       // no negative value is
      {NumValidator::Exp, NumValidator::Dot, 5, 10, "4", M},         // 4.99999999999999999 reads as 5
      {NumValidator::Exp, NumValidator::Dot, 5, 10, "3", I},         // 3..., 0.3..., 30... all miss
      {NumValidator::Exp, NumValidator::Dot, 5, 10, "75", M},        // 75e-1
      {NumValidator::Float, NumValidator::Dot, -Max, Max, "1e3", I}, // no exponent in Float
      {NumValidator::Int, NumValidator::Dot, 0, 100, "42", A},
      {NumValidator::Int, NumValidator::Dot, 0, 100, "420", I},
      {NumValidator::Int, NumValidator::Dot, 0, 100, "4.2", I},
      {NumValidator::Int, NumValidator::Dot, 0, 100, "1 2", I},
      {NumValidator::Hex, NumValidator::Dot, 0, 255, "ff", A},
      {NumValidator::Hex, NumValidator::Dot, 0, 255, "$FF", A},
      {NumValidator::Hex, NumValidator::Dot, 0, 255, "100", I},
      {NumValidator::Hex, NumValidator::Dot, 0, 255, "fg", I},
      {NumValidator::Hex, NumValidator::Dot, -Max, Max, "ffffffff", A}, // beyond int32: 32 bits, -1
      {NumValidator::Oct, NumValidator::Dot, -Max, Max, "8", I},
      {NumValidator::Bin, NumValidator::Dot, -Max, Max, "%1012", I},
      {NumValidator::Dynamic, NumValidator::Dot, -Max, Max, "$1f", A},
      {NumValidator::Dynamic, NumValidator::Dot, -Max, Max, "%102", I},
      {NumValidator::Dynamic, NumValidator::Dot, -Max, Max, "&17", A},
      {NumValidator::Exp, NumValidator::Dot, -Max, Max, "1\u22122", I}, // a minus sign is no '-'
      {NumValidator::Exp, NumValidator::Dot, -Max, Max, "\u0661", I},   // nor an Arabic-Indic digit a digit
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Text);
    NumValidator V(R.Format, R.Minimum, R.Maximum);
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
  V.setLocale(QLocale(QLocale::German, QLocale::Germany));
  QString Text = "1,5";
  int Pos = 3;
  EXPECT_EQ(V.validate(Text, Pos), QValidator::Acceptable);
  EXPECT_EQ(V.valueFromText("1,5"), 1.5);
  EXPECT_EQ(V.textFromValue(2.25), "2,25");
  V.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  Text = "1,5";
  EXPECT_EQ(V.validate(Text, Pos), QValidator::Invalid);
  EXPECT_EQ(V.textFromValue(2.25), "2.25");
}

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
  for (const auto& [Before, After] : {std::pair{"1.", "1"}, std::pair{"1e-", "1"}, std::pair{"-", "-"}}) {
    Text = Before;
    V.fixup(Text);
    EXPECT_EQ(Text, After);
  }
}

TEST(NumValidator, FormatsHoldTheirOwnRange) {
  NumValidator V(NumValidator::Int, -1e300, 1e300);
  EXPECT_EQ(V.maximum(), 9007199254740991.0);
  V.setFormat(NumValidator::Hex);
  EXPECT_EQ(V.minimum(), -2147483648.0);
  EXPECT_EQ(V.maximum(), 2147483647.0);
  V.setFormat(NumValidator::Exp);
  EXPECT_EQ(V.maximum(), 1e300);
  QString Text = "1e309";
  int Pos = 5;
  EXPECT_EQ(V.validate(Text, Pos), QValidator::Invalid); // not read as the limit
}

TEST(NumValidator, RangeFollowsQtsRangeRulesAndRefusesNaN) {
  NumValidator V(NumValidator::Exp, 0, 10);
  QSignalSpy Changed(&V, &QValidator::changed);
  V.setMinimum(20); // moves the maximum up with it
  EXPECT_EQ(V.minimum(), 20);
  EXPECT_EQ(V.maximum(), 20);
  V.setMaximum(5); // moves the minimum down
  EXPECT_EQ(V.minimum(), 5);
  EXPECT_EQ(V.maximum(), 5);
  V.setRange(-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(V.minimum(), -Max);
  EXPECT_EQ(V.maximum(), Max);
  EXPECT_EQ(Changed.count(), 3);
  V.setMinimum(std::nan(""));
  EXPECT_EQ(V.minimum(), -Max);
  EXPECT_EQ(Changed.count(), 3);
  V.setDecimals(40);
  EXPECT_EQ(V.decimals(), 8);
}

TEST(NumValidator, InALineEditRefusedKeysLeaveThePreviousTextAndEmitInputRejected) {
  QLineEdit Edit;
  NumValidator V(NumValidator::Int, 0, 100);
  Edit.setValidator(&V);
  Edit.show();
  QSignalSpy Rejected(&Edit, &QLineEdit::inputRejected);
  QTest::keyClicks(&Edit, "42");
  EXPECT_EQ(Edit.text(), "42");
  QTest::keyClicks(&Edit, "7"); // 427 > 100
  EXPECT_EQ(Edit.text(), "42");
  EXPECT_EQ(Rejected.count(), 1);
  EXPECT_TRUE(Edit.hasAcceptableInput());
  // Return completes an unfinished text through fixup before returnPressed.
  Edit.clear();
  QSignalSpy Returned(&Edit, &QLineEdit::returnPressed);
  V.setFormat(NumValidator::FixPoint);
  V.setDecimalSeparator(NumValidator::Dot);
  QTest::keyClicks(&Edit, "4.");
  QTest::keyClick(&Edit, Qt::Key_Return);
  EXPECT_EQ(Edit.text(), "4.00");
  EXPECT_EQ(Returned.count(), 1);
}

TEST(NumValidator, WorksInAnEditableComboBoxThatNeverInsertsAnUnfinishedText) {
  QComboBox Box;
  Box.setEditable(true);
  NumValidator V(NumValidator::Hex, 0, 255);
  Box.setValidator(&V);
  Box.show();
  QTest::keyClicks(Box.lineEdit(), "fff"); // the third f would make 4095
  EXPECT_EQ(Box.currentText(), "ff");
  QTest::keyClick(Box.lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Box.count(), 1);
  Box.lineEdit()->clear();
  V.setFormat(NumValidator::Exp);
  QTest::keyClicks(Box.lineEdit(), "-");
  QTest::keyClick(Box.lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Box.count(), 1); // "-" is no number: not inserted
  QTest::keyClicks(Box.lineEdit(), "1e");
  QTest::keyClick(Box.lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Box.count(), 1); // nor "-1e"
}

} // namespace
