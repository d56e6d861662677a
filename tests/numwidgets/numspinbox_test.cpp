// NumSpinBox driven as a user drives it: steps of every step type, typing,
// commits, prefix and suffix, an item view's editor; its signals counted.
#include "numwidgets/numspinbox.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using numwidgets::NumSpinBox;
using numwidgets::NumValidator;

// The spin box with its protected parts open to the tests.
struct Probe : NumSpinBox {
  using NumSpinBox::lineEdit;
  using NumSpinBox::stepEnabled;
};

class NumSpinBoxTest : public testing::Test {
protected:
  void SetUp() override {
    auto* Layout = new QVBoxLayout(&Window);
    Spin = new Probe;
    Spin->setDecimalSeparator(NumValidator::Dot);
    Layout->addWidget(Spin);
    Other = new QLineEdit; // somewhere for the focus to go
    Layout->addWidget(Other);
    Window.show();
    QApplication::setActiveWindow(&Window);
    Spin->setFocus();
    Values = std::make_unique<QSignalSpy>(Spin, &NumSpinBox::valueChanged);
  }

  // The values valueChanged carried, in order; clears the spy.
  std::vector<double> TakeValues() {
    std::vector<double> Seen;
    for (const QList<QVariant>& Args : *Values) Seen.push_back(Args.at(0).toDouble());
    Values->clear();
    return Seen;
  }
  QLineEdit* Line() const { return Spin->lineEdit(); }
  void Type(const QString& Keys) { QTest::keyClicks(Spin, Keys); }
  void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(Spin, K, M); }

  QWidget Window;
  Probe* Spin = nullptr;
  QLineEdit* Other = nullptr;
  std::unique_ptr<QSignalSpy> Values;
};

TEST_F(NumSpinBoxTest, DefaultsFitAQtProgram) {
  EXPECT_EQ(Spin->format(), NumValidator::Exp);
  EXPECT_EQ(Spin->minimum(), -1.7e308);
  EXPECT_EQ(Spin->maximum(), 1.7e308);
  EXPECT_EQ(Spin->value(), 0);
  EXPECT_EQ(Spin->text(), "0");
  EXPECT_EQ(Spin->stepType(), NumSpinBox::Linear);
  EXPECT_EQ(Spin->singleStep(), 1);
  EXPECT_TRUE(Spin->keyboardTracking());
  EXPECT_EQ(Spin->correctionMode(), NumSpinBox::CorrectToPreviousValue);
  EXPECT_STREQ(Spin->metaObject()->userProperty().name(), "value");
  EXPECT_EQ(Spin->stepEnabled(), NumSpinBox::StepUpEnabled | NumSpinBox::StepDownEnabled);
}

// stepBy from a value, for every step type: the value after it. Across zero,
// at and beyond the bounds, with and without wrapping.
TEST_F(NumSpinBoxTest, StepsOfEveryTypeAcrossZeroAndAtTheBounds) {
  struct Row {
    NumSpinBox::StepType Type;
    double Single, Minimum, Maximum;
    bool Wrapping;
    double From;
    int Steps;
    double To;
  } const Rows[] = {
      // Linear: decimal steps, across zero, stopping at a bound, then wrapping.
      {NumSpinBox::Linear, 0.1, -1, 1, false, 0.2, 1, 0.3},
      {NumSpinBox::Linear, 0.1, -1, 1, false, 0.2, 7, 0.9},
      {NumSpinBox::Linear, 0.1, -1, 1, false, 0.05, -1, -0.05}, // across zero
      {NumSpinBox::Linear, 0.3, -1, 1, false, 0.9, 1, 1},       // stops at the bound
      {NumSpinBox::Linear, 0.3, -1, 1, true, 0.9, 1, 1},        // wrapping: at the bound first...
      {NumSpinBox::Linear, 0.3, -1, 1, true, 1, 1, -1},         // ...then the other bound
      {NumSpinBox::Linear, 0.3, -1, 1, true, -1, -1, 1},
      {NumSpinBox::Linear, 1, -100, 100, false, 5, 10, 15}, // Ctrl: ten steps
      {NumSpinBox::Linear, 1e308, -1.7e308, 1.7e308, false, 1e308, INT_MAX, 1.7e308},
      // Decade: x10 / 10 by the side of zero, 0 below singleStep, +-singleStep from 0.
      {NumSpinBox::Decade, 1, -1000, 1000, false, 2, 1, 20},
      {NumSpinBox::Decade, 1, -1000, 1000, false, 0.7, 1, 7},
      {NumSpinBox::Decade, 1, -1000, 1000, false, 20, -1, 2},
      {NumSpinBox::Decade, 1, -1000, 1000, false, 1, -1, 0},
      {NumSpinBox::Decade, 1, -1000, 1000, false, 0, -1, -1},
      {NumSpinBox::Decade, 1, -1000, 1000, false, -1, -1, -10},
      {NumSpinBox::Decade, 1, -1000, 1000, false, -10, 1, -1},
      {NumSpinBox::Decade, 1, -1000, 1000, false, -10, 3, 1}, // -1, 0, 1
      {NumSpinBox::Decade, 0.01, -1000, 1000, false, 0, 4, 10},
      {NumSpinBox::Decade, 1, -1000, 1000, false, 300, 1, 1000},
      {NumSpinBox::Decade, 1, -1000, 1000, true, 1000, 1, -1000},
      {NumSpinBox::Decade, 1, -1000, 1000, false, 1, 10, 1000}, // Ctrl: ten decades, stopped at the bound
      // OneTwoFive: both signs, 0 between +-singleStep.
      {NumSpinBox::OneTwoFive, 1, -100, 100, false, 1, 1, 2},
      {NumSpinBox::OneTwoFive, 1, -100, 100, false, 2, 1, 5},
      {NumSpinBox::OneTwoFive, 1, -100, 100, false, 5, 1, 10},
      {NumSpinBox::OneTwoFive, 1, -100, 100, false, 3.7, 1, 5},
      {NumSpinBox::OneTwoFive, 1, -100, 100, false, 3.7, -1, 2},
      {NumSpinBox::OneTwoFive, 1, -100, 100, false, 10, -1, 5},
      {NumSpinBox::OneTwoFive, 1, -100, 100, false, 2, -3, -1}, // 1, 0, -1
      {NumSpinBox::OneTwoFive, 1, -100, 100, false, -5, 1, -2},
      {NumSpinBox::OneTwoFive, 0.001, -100, 100, false, 0, 3, 0.005},
      {NumSpinBox::OneTwoFive, 0.3, -100, 100, false, 0, 1, 0.2}, // singleStep taken down to the sequence
      {NumSpinBox::OneTwoFive, 1, -100, 100, false, 50, 10, 100},
      {NumSpinBox::OneTwoFive, 1, -100, 100, true, 100, 1, -100},
      // Adaptive: a unit of the decade below the value's.
      {NumSpinBox::Adaptive, 1, -1000, 1000, false, 100, 1, 110},
      {NumSpinBox::Adaptive, 1, -1000, 1000, false, 100, -1, 99},
      {NumSpinBox::Adaptive, 1, -1000, 1000, false, -100, 1, -99},
      {NumSpinBox::Adaptive, 1, -1000, 1000, false, 0.5, -1, 0.49},
      {NumSpinBox::Adaptive, 1, -1000, 1000, false, 0, -1, -0.01}, // 10^-decimals
      {NumSpinBox::Adaptive, 1, -1000, 1000, false, 0.005, -1, -0.005},
      {NumSpinBox::Adaptive, 1, -1000, 1000, false, 990, 10, 1000},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << Spin->metaObject()->enumerator(0).valueToKey(R.Type) << " from "
                                    << R.From << " by " << R.Steps);
    Spin->setStepType(R.Type);
    Spin->setSingleStep(R.Single);
    Spin->setRange(R.Minimum, R.Maximum);
    Spin->setWrapping(R.Wrapping);
    Spin->setValue(R.From);
    Spin->stepBy(R.Steps);
    EXPECT_EQ(Spin->value(), R.To);
    EXPECT_EQ(Spin->cleanText(), Spin->textFromValue(R.To));
  }
}

TEST_F(NumSpinBoxTest, KeysAndTheWheelStepWithCtrlTenTimes) {
  Spin->setRange(-100, 100);
  Key(Qt::Key_Up);
  EXPECT_EQ(Spin->value(), 1);
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Spin->value(), 11);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(Spin->value(), 1);
  QWheelEvent Wheel(QPointF(5, 5), Spin->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Spin, &Wheel);
  EXPECT_EQ(Spin->value(), 11);
  EXPECT_EQ(TakeValues(), (std::vector<double>{1, 11, 1, 11}));
  Spin->setValue(100); // at the bound: Up is off, and a key does nothing
  EXPECT_EQ(Spin->stepEnabled(), NumSpinBox::StepDownEnabled);
  Key(Qt::Key_Up);
  EXPECT_EQ(Spin->value(), 100);
}

// DigitAtCaret: the digit left of the caret steps, the caret stays on it,
// through zero and the sign, and at the bounds the step stops or wraps.
TEST_F(NumSpinBoxTest, DigitAtCaretStepsTheDigitLeftOfTheCaret) {
  Spin->setStepType(NumSpinBox::DigitAtCaret);
  Spin->setRange(-100, 100);
  Spin->setPrefix("U = ");
  Spin->setSuffix(" V");
  Spin->setValue(12.34);
  Line()->setCursorPosition(4 + 4); // after the 3
  Key(Qt::Key_Up);
  EXPECT_EQ(Spin->text(), "U = 12.44 V");
  EXPECT_EQ(Line()->cursorPosition(), 8);
  Key(Qt::Key_Down, Qt::ControlModifier); // ten units of the digit
  EXPECT_EQ(Spin->value(), 11.44);

  Spin->setValue(10);
  Line()->setCursorPosition(4 + 1); // the tens, through zero and the sign
  Key(Qt::Key_Down);
  EXPECT_EQ(Spin->cleanText(), "0");
  Key(Qt::Key_Down);
  EXPECT_EQ(Spin->cleanText(), "-10");
  EXPECT_EQ(TakeValues(), (std::vector<double>{12.34, 12.44, 11.44, 10, 0, -10}));

  Spin->setValue(95);
  Line()->setCursorPosition(4 + 1);
  Key(Qt::Key_Up);
  EXPECT_EQ(Spin->value(), 100); // stops at the bound
  Key(Qt::Key_Up);
  EXPECT_EQ(Spin->value(), 100);
  Spin->setWrapping(true);
  Key(Qt::Key_Up);
  EXPECT_EQ(Spin->value(), -100);
}

TEST_F(NumSpinBoxTest, TypingFromAnEmptyFieldFollowsKeyboardTracking) {
  Spin->setFormat(NumValidator::Float);
  Spin->setRange(5, 50);
  Spin->setSuffix(" V");
  Spin->clear();
  EXPECT_EQ(Spin->text(), " V");
  Values->clear();
  QSignalSpy Texts(Spin, &NumSpinBox::textChanged);
  Type("207"); // "2" is on the way to 20; "207" is kept, out of [5, 50], and no value
  EXPECT_EQ(Spin->text(), "207 V");
  EXPECT_EQ(Spin->property("numState").toString(), "outOfRange");
  EXPECT_EQ(TakeValues(), (std::vector<double>{20}));
  EXPECT_EQ(Texts.count(), 3);
  EXPECT_EQ(Texts.last().at(0).toString(), "207 V");
  Key(Qt::Key_Backspace);

  Spin->setKeyboardTracking(false);
  Spin->selectAll();
  Type("42");
  EXPECT_EQ(Spin->text(), "42 V");
  EXPECT_TRUE(TakeValues().empty());
  QSignalSpy Finished(Spin, &NumSpinBox::editingFinished);
  Key(Qt::Key_Return);
  EXPECT_EQ(TakeValues(), (std::vector<double>{42}));
  EXPECT_EQ(Finished.count(), 1);
  // A step takes the text typed first, and emits once.
  Spin->selectAll();
  Type("30");
  Key(Qt::Key_Up);
  EXPECT_EQ(Spin->value(), 31);
  EXPECT_EQ(TakeValues(), (std::vector<double>{31}));
}

TEST_F(NumSpinBoxTest, ACommitCorrectsAnUnfinishedTextByTheCorrectionMode) {
  struct Row {
    NumSpinBox::CorrectionMode Mode;
    const char* Typed;
    bool FocusOut; // else Return
    const char* Shown;
    double Value;
  } const Rows[] = {
      {NumSpinBox::CorrectToPreviousValue, "3e", true, "20", 20},  // Exp [5, 50]: 3e1 could still be typed
      {NumSpinBox::CorrectToNearestValue, "1000", true, "50", 50}, // 1000e-2 could
      {NumSpinBox::CorrectToPreviousValue, "4", false, "20", 20},
      {NumSpinBox::CorrectToNearestValue, "3e", false, "4.5", 4.5},
      {NumSpinBox::CorrectToNearestValue, "-", false, "20", 20},      // no number to be near to
      {NumSpinBox::CorrectToPreviousValue, "7e", false, "7", 7},      // completed: "7e" is 7
      {NumSpinBox::CorrectToPreviousValue, "4.50", true, "4.5", 4.5}, // written anew from the value
  };
  Spin->setRange(4.5, 50);
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Typed);
    Spin->setValue(20);
    Spin->setCorrectionMode(R.Mode);
    Spin->selectAll();
    Type(R.Typed);
    QSignalSpy Finished(Spin, &NumSpinBox::editingFinished);
    if (R.FocusOut)
      Other->setFocus();
    else
      Key(Qt::Key_Return);
    EXPECT_EQ(Spin->text(), R.Shown);
    EXPECT_EQ(Spin->value(), R.Value);
    EXPECT_EQ(Finished.count(), 1);
    Spin->setFocus();
  }
}

TEST_F(NumSpinBoxTest, PrefixSuffixAndSpecialValueTextAsInQDoubleSpinBox) {
  Spin->setFormat(NumValidator::FixPoint);
  Spin->setRange(0, 10);
  Spin->setPrefix("$");
  Spin->setSuffix(" each");
  Spin->setSpecialValueText("Free");
  EXPECT_EQ(Spin->text(), "Free");
  Key(Qt::Key_Up);
  EXPECT_EQ(Spin->text(), "$1.00 each");
  EXPECT_EQ(Spin->cleanText(), "1.00");
  Line()->setCursorPosition(0); // the caret keeps out of the prefix
  EXPECT_EQ(Line()->cursorPosition(), 1);
  Line()->selectAll();
  Type("2.5"); // prefix and suffix are put back around what is typed
  EXPECT_EQ(Spin->text(), "$2.5 each");
  EXPECT_EQ(Spin->value(), 2.5);
  Key(Qt::Key_Return);
  EXPECT_EQ(Spin->text(), "$2.50 each");
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Spin->text(), "Free"); // the minimum

  // As wide as QDoubleSpinBox for the same texts.
  QDoubleSpinBox Peer;
  Peer.setRange(0, 10);
  Peer.setPrefix("$");
  Peer.setSuffix(" each");
  Peer.setSpecialValueText("Free");
  Peer.setLocale(QLocale::c());
  EXPECT_EQ(Spin->sizeHint(), Peer.sizeHint());
  EXPECT_EQ(Spin->minimumSizeHint(), Peer.minimumSizeHint());
  Spin->setMaximum(100000);
  EXPECT_GT(Spin->sizeHint().width(), Peer.sizeHint().width());
}

// A value written by the program is kept in full while the text shows it
// rounded; Copy Value takes it in full, Copy the text as shown.
TEST_F(NumSpinBoxTest, AWrittenValueIsKeptInFullAndCopiedSo) {
  Spin->setFormat(NumValidator::FixPoint);
  Spin->setRange(-10, 10);
  Spin->setValue(M_PI);
  EXPECT_EQ(Spin->text(), "3.14");
  EXPECT_EQ(Spin->value(), M_PI);
  Other->setFocus(); // a commit of the unedited text keeps it
  Spin->setFocus();
  EXPECT_EQ(Spin->value(), M_PI);
  QGuiApplication::clipboard()->clear();
  Line()->selectAll(); // Copy copies what is shown, as in every line edit
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "3.14");
  Line()->setSelection(0, 2); // a part copies as usual
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "3.");
  Spin->setDecimalSeparator(NumValidator::Comma);
  EXPECT_EQ(Spin->text(), "3,14");
  Spin->copyValue();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "3,141592653589793");
  Spin->setValue(-0.001); // kept in full, as a positive value is
  EXPECT_EQ(Spin->text(), "0,00");
  EXPECT_EQ(Spin->value(), -0.001);
  Spin->setValue(M_PI);
  Line()->selectAll();
  Type("3,14"); // edited: the value is the text's
  EXPECT_EQ(Spin->value(), 3.14);
}

} // namespace

namespace {

// NumSpinBox as the editor of a table cell, and misuse of its settings.
TEST(NumSpinBoxInViews, ATableEditorCommitsItsValue) {
  struct Delegate : QStyledItemDelegate {
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
      auto* Editor = new NumSpinBox(parent);
      Editor->setDecimalSeparator(NumValidator::Dot);
      Editor->setFormat(NumValidator::FixPoint);
      Editor->setRange(-10, 10);
      return Editor;
    }
  } Cells;
  QStandardItemModel Model(1, 1);
  const QModelIndex Cell = Model.index(0, 0);
  Model.setData(Cell, M_PI);
  QTableView View;
  View.setModel(&Model);
  View.setItemDelegate(&Cells);
  View.show();
  bool Tracking = true;
  const auto Edit = [&](const char* Keys, Qt::Key Commit) {
    View.edit(Cell);
    auto* Editor = View.findChild<NumSpinBox*>();
    ASSERT_NE(Editor, nullptr);
    Editor->setKeyboardTracking(Tracking);
    if (Keys != nullptr) {
      Editor->selectAll();
      QTest::keyClicks(Editor, Keys);
    }
    QTest::keyClick(Editor, Commit);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  Edit(nullptr, Qt::Key_Return); // opened and closed: the model's value stays in full
  EXPECT_EQ(Model.data(Cell).toDouble(), M_PI);
  Edit("7.5", Qt::Key_Return);
  EXPECT_EQ(Model.data(Cell).toDouble(), 7.5);
  Edit("-", Qt::Key_Tab); // unfinished: the model keeps 7.5
  EXPECT_EQ(Model.data(Cell).toDouble(), 7.5);
  // "99" is kept, out of [-10, 10]: Return corrects it to the value before
  // the edit, never to the "9" that keyboard tracking took on the way.
  Edit("99", Qt::Key_Return);
  EXPECT_EQ(Model.data(Cell).toDouble(), 7.5);
  // Without keyboard tracking the text is committed before the view takes
  // the value, at Return and at Tab alike.
  Tracking = false;
  Edit("1.5", Qt::Key_Return);
  EXPECT_EQ(Model.data(Cell).toDouble(), 1.5);
  Edit("2.5", Qt::Key_Tab);
  EXPECT_EQ(Model.data(Cell).toDouble(), 2.5);
}

TEST(NumSpinBoxMisuse, BadSettingsAndValuesAreIgnoredOrBounded) {
  NumSpinBox Spin;
  Spin.setDecimalSeparator(NumValidator::Dot);
  Spin.setRange(-10, 10);
  Spin.setProperty("format", 99);
  Spin.setProperty("stepType", -1);
  Spin.setProperty("correctionMode", 7);
  Spin.setProperty("decimalSeparator", 12);
  EXPECT_EQ(Spin.format(), NumValidator::Exp);
  EXPECT_EQ(Spin.stepType(), NumSpinBox::Linear);
  EXPECT_EQ(Spin.correctionMode(), NumSpinBox::CorrectToPreviousValue);
  EXPECT_EQ(Spin.decimalSeparator(), NumValidator::Dot);

  for (const double Bad : {std::nan(""), -1.0, HUGE_VAL}) Spin.setSingleStep(Bad);
  EXPECT_EQ(Spin.singleStep(), 1);
  Spin.setValue(2);
  Spin.setValue(std::nan("")); // no value: shown as such, never the last one
  EXPECT_TRUE(std::isnan(Spin.value()));
  EXPECT_FALSE(Spin.hasValue());
  Spin.setValue(HUGE_VAL);
  EXPECT_EQ(Spin.value(), 10);
  Spin.setValue(-HUGE_VAL);
  EXPECT_EQ(Spin.value(), -10);
  EXPECT_EQ(Spin.text(), "-10");

  // Huge steps stop at the bounds, for every step type.
  Spin.setSingleStep(DBL_MAX);
  for (int Type = NumSpinBox::DigitAtCaret; Type <= NumSpinBox::Adaptive; ++Type) {
    SCOPED_TRACE(Type);
    Spin.setStepType(static_cast<NumSpinBox::StepType>(Type));
    Spin.setValue(0);
    Spin.stepBy(INT_MAX);
    EXPECT_LE(Spin.value(), 10);
    Spin.stepBy(INT_MIN);
    EXPECT_GE(Spin.value(), -10);
    EXPECT_TRUE(Spin.hasAcceptableInput());
  }
  // A range that the format can show no value of (found by fuzzing): an
  // empty number, and the value back in the range with a format that can.
  Spin.setRange(1e300, 1e300);
  Spin.setFormat(NumValidator::Int); // the range moved within what Int holds
  EXPECT_EQ(Spin.cleanText(), "9007199254740991");
  Spin.setFormat(NumValidator::Exp);
  EXPECT_EQ(Spin.value(), 1e300);
  EXPECT_EQ(Spin.text(), "1e+300");
  QWheelEvent Wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, INT_MAX), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  for (int I = 0; I < 3; ++I) QApplication::sendEvent(&Spin, &Wheel);
  EXPECT_TRUE(Spin.hasAcceptableInput());
}

} // namespace
