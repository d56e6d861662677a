// NumEdit driven as a user drives it: real key events, the clipboard, the
// wheel, undo; its signals counted with QSignalSpy.
#include "numwidgets/numedit.h"
#include "numwidgets/numlabel.h"
#include "viewtesting.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDataWidgetMapper>
#include <QFormLayout>
#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <thread>

namespace {

using numwidgets::NumEdit;
using numwidgets::NumValidator;

class NumEditTest : public testing::Test {
protected:
  void SetUp() override {
    Window.setLayout(new QFormLayout);
    Edit = new NumEdit;
    Edit->setDecimalSeparator(NumValidator::Dot);
    static_cast<QFormLayout*>(Window.layout())->addRow("Voltage", Edit);
    Window.show();
    QApplication::setActiveWindow(&Window);
    Edit->setFocus();
    Values = std::make_unique<QSignalSpy>(Edit, &NumEdit::valueChanged);
    Rejected = std::make_unique<QSignalSpy>(Edit, &QLineEdit::inputRejected);
  }

  // The values valueChanged carried, in order; clears the spy.
  std::vector<double> TakeValues() {
    std::vector<double> Seen;
    for (const QList<QVariant>& Args : *Values) Seen.push_back(Args.at(0).toDouble());
    Values->clear();
    return Seen;
  }

  void Type(const QString& Keys) { QTest::keyClicks(Edit, Keys); }
  void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(Edit, K, M); }

  QWidget Window;
  NumEdit* Edit = nullptr;
  std::unique_ptr<QSignalSpy> Values;
  std::unique_ptr<QSignalSpy> Rejected;
};

TEST_F(NumEditTest, DefaultsFitAQtProgram) {
  EXPECT_EQ(Edit->format(), NumValidator::Exp);
  EXPECT_EQ(Edit->minimum(), -1.7e308);
  EXPECT_EQ(Edit->maximum(), 1.7e308);
  EXPECT_TRUE(Edit->acceptsEmpty());
  EXPECT_FALSE(Edit->beep());
  EXPECT_TRUE(Edit->digitStepping());
  EXPECT_FALSE(Edit->hasValue());
  EXPECT_EQ(Edit->value(), 0);
  EXPECT_EQ(qobject_cast<NumValidator*>(const_cast<QValidator*>(Edit->validator())), Edit->numValidator());
  // value is the user property, as a QSpinBox's is, for delegates and mappers.
  EXPECT_STREQ(Edit->metaObject()->userProperty().name(), "value");
}

TEST_F(NumEditTest, TypingEmitsOnceForEveryNewValueAndRefusesTheRest) {
  Edit->setRange(-100, 100);
  Type("-1.5e1");
  EXPECT_EQ(Edit->text(), "-1.5e1");
  // "-1" and "-1.5" could still take an exponent, so they are not reported;
  // "-", "-1." and "-1.5e" are unfinished.
  EXPECT_EQ(TakeValues(), (std::vector<double>{-15}));
  Type("x"); // no number: refused
  EXPECT_EQ(Rejected->count(), 1);
  Type("0"); // -1.5e10: kept as typed, out of the range, no value reported
  EXPECT_EQ(Edit->text(), "-1.5e10");
  EXPECT_EQ(Edit->property("numState").toString(), "outOfRange");
  EXPECT_TRUE(TakeValues().empty());
  EXPECT_EQ(Edit->value(), -15);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Edit->text(), "-1.5e1");
  EXPECT_EQ(Edit->property("numState").toString(), "");
  EXPECT_TRUE(Edit->hasValue());
}

TEST_F(NumEditTest, EmptyingTheFieldLeavesNoValueOrIsRefused) {
  Edit->setFormat(NumValidator::Float); // in Exp "7" could still take an exponent: not reported
  Type("7");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Edit->text(), "");
  EXPECT_FALSE(Edit->hasValue());
  EXPECT_EQ(Edit->value(), 7); // an emptied field keeps its value for views and mappers
  EXPECT_EQ(TakeValues(), (std::vector<double>{7}));
  Edit->setAcceptsEmpty(false);
  Type("8");
  Key(Qt::Key_Backspace); // unfinished while typing...
  EXPECT_EQ(Edit->text(), "");
  Edit->interpretText(); // ...and corrected at the commit
  EXPECT_EQ(Edit->text(), "8");
  EXPECT_EQ(Rejected->count(), 0);
}

TEST_F(NumEditTest, UndoRedoAndPasteGoThroughTheCheck) {
  Edit->setFormat(NumValidator::Float); // in Exp "5000" could still become 5000e-1
  Edit->setRange(0, 1000);
  Type("12");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Edit->text(), "");
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Edit->text(), "12");
  Type("x"); // refused: the history of "12" stays
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Edit->text(), "");

  QGuiApplication::clipboard()->setText("5000");
  Edit->paste(); // out of the range: kept as pasted, marked, no value
  EXPECT_EQ(Edit->text(), "5000");
  EXPECT_EQ(Edit->property("numState").toString(), "outOfRange");
  QGuiApplication::clipboard()->setText("5000x");
  Edit->selectAll();
  Edit->paste(); // no number: refused whole
  EXPECT_EQ(Edit->text(), "5000");
  QGuiApplication::clipboard()->setText("500");
  Edit->selectAll();
  Edit->paste();
  EXPECT_EQ(Edit->text(), "500");
  EXPECT_EQ(Edit->value(), 500);
}

TEST_F(NumEditTest, FixPointTypesAsASpinBoxAndIsWrittenWithItsDecimalsAtTheCommit) {
  Edit->setFormat(NumValidator::FixPoint);
  Edit->setRange(-1000, 1000);
  Type("12.34");
  EXPECT_EQ(Edit->text(), "12.34");
  EXPECT_EQ(TakeValues(), (std::vector<double>{1, 12, 12.3, 12.34}));
  Type("5"); // a third decimal
  EXPECT_EQ(Edit->text(), "12.34");
  EXPECT_EQ(Rejected->count(), 1);
  Edit->clear();
  Values->clear();
  Type("-1.5");
  EXPECT_EQ(Edit->text(), "-1.5");
  QSignalSpy Finished(Edit, &QLineEdit::editingFinished);
  Key(Qt::Key_Return);
  EXPECT_EQ(Edit->text(), "-1.50");
  EXPECT_EQ(Finished.count(), 1);
  EXPECT_EQ(TakeValues(), (std::vector<double>{-1, -1.5}));
  Key(Qt::Key_Z, Qt::ControlModifier); // the commit's completion is an edit of its own
  EXPECT_EQ(Edit->text(), "-1.5");
}

// Keys of a fixed-point text, from a text and a caret: the text after them and
// the value. Digits never cross the point; the value is never multiplied.
TEST_F(NumEditTest, FixPointKeysKeepDigitsOnTheirSideOfThePoint) {
  struct Row {
    const char* Before;
    int Caret;
    std::vector<Qt::Key> Keys;
    const char* After;
    double Value;
  } const Rows[] = {
      {"", 0, {Qt::Key_0, Qt::Key_Period, Qt::Key_0, Qt::Key_5}, "0.05", 0.05},
      {"1.50", 4, {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace}, "1", 1},
      {"12.34", 3, {Qt::Key_Backspace}, "12.34", 12.34}, // the caret passes over the point
      {"12.34", 2, {Qt::Key_Delete}, "12.34", 12.34},
      {"12.34", 2, {Qt::Key_Period, Qt::Key_Backspace}, "12.34", 12.34}, // "." before the point steps over it
      {"12.", 3, {Qt::Key_Backspace}, "12", 12},
  };
  Edit->setFormat(NumValidator::FixPoint);
  Edit->setRange(-1000, 1000);
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Before);
    Edit->setText(R.Before);
    Edit->setCursorPosition(R.Caret);
    for (const Qt::Key K : R.Keys) {
      if (K == Qt::Key_Period)
        Type(".");
      else
        Key(K);
    }
    EXPECT_EQ(Edit->text(), R.After);
    EXPECT_EQ(Edit->value(), R.Value);
  }
}

// From an empty field, a user types a value of the range key by key.
TEST_F(NumEditTest, EveryValueOfTheRangeCanBeTypedFromAnEmptyField) {
  struct Row {
    NumValidator::Format Format;
    double Minimum, Maximum;
    const char* Keys;
  } const Rows[] = {
      {NumValidator::Float, 5, 50, "20"},
      {NumValidator::Float, 100, 200, "150"},
      {NumValidator::Exp, 0.001, 0.01, "5e-3"},
      {NumValidator::FixPoint, -1000, 1000, "12.34"},
      {NumValidator::Int, -20, -10, "-15"},
      {NumValidator::Hex, 16, 255, "a0"},
      {NumValidator::Int, -9007199254740991.0, 9007199254740991.0, "9007199254740991"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Keys);
    Edit->setFormat(R.Format);
    Edit->setRange(R.Minimum, R.Maximum);
    Edit->clear();
    Type(R.Keys);
    EXPECT_EQ(Edit->text(), R.Keys);
    EXPECT_TRUE(Edit->hasAcceptableInput());
  }
  EXPECT_EQ(Rejected->count(), 0);
  // Every integer range with small bounds: each of its values can be typed.
  Edit->setFormat(NumValidator::Int);
  for (int A = -12; A <= 12; ++A)
    for (int B = A; B <= 12; ++B) {
      Edit->setRange(A, B);
      for (int N = A; N <= B; ++N) {
        Edit->clear();
        Type(QString::number(N));
        ASSERT_EQ(Edit->text(), QString::number(N)) << "[" << A << ", " << B << "]";
      }
    }
}

TEST_F(NumEditTest, ACommitCorrectsAnUnfinishedTextByTheCorrectionMode) {
  struct Row {
    NumEdit::CorrectionMode Mode;
    const char* Typed;
    const char* Shown;
    double Value;
  } const Rows[] = {
      {NumEdit::CorrectToPreviousValue, "3e", "20", 20},  // Exp [5, 50]: 3e1 could still be typed
      {NumEdit::CorrectToNearestValue, "1000", "50", 50}, // 1000e-2 could
      {NumEdit::CorrectToPreviousValue, "4", "20", 20},   {NumEdit::CorrectToNearestValue, "3e", "5", 5},
      {NumEdit::CorrectToPreviousValue, "7e", "7", 7}, // completed: "7e" is "7"
  };
  Edit->setRange(5, 50);
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Typed);
    Edit->setValue(20);
    Edit->setCorrectionMode(R.Mode);
    Edit->selectAll();
    Type(R.Typed);
    EXPECT_FALSE(Edit->hasAcceptableInput() && std::string(R.Typed) != "7e");
    Edit->clearFocus(); // focus out commits
    EXPECT_EQ(Edit->text(), R.Shown);
    EXPECT_EQ(Edit->value(), R.Value);
    Edit->setFocus();
  }
}

TEST_F(NumEditTest, WithoutKeyboardTrackingTheValueChangesAtTheCommit) {
  Edit->setKeyboardTracking(false);
  Type("42");
  EXPECT_TRUE(TakeValues().empty());
  EXPECT_EQ(Edit->value(), 0);
  Key(Qt::Key_Enter);
  EXPECT_EQ(TakeValues(), (std::vector<double>{42}));
}

TEST_F(NumEditTest, InputMethodTextIsChecked) {
  Edit->setFormat(NumValidator::Float); // in Exp "427" could still become 427e-1
  Edit->setRange(0, 100);
  QInputMethodEvent Good;
  Good.setCommitString("42");
  QApplication::sendEvent(Edit, &Good);
  EXPECT_EQ(Edit->text(), "42");
  QInputMethodEvent Far;
  Far.setCommitString("7");
  QApplication::sendEvent(Edit, &Far); // 427: kept as typed, out of the range
  EXPECT_EQ(Edit->text(), "427");
  EXPECT_EQ(Edit->property("numState").toString(), "outOfRange");
  QInputMethodEvent Bad;
  Bad.setCommitString("x");
  QApplication::sendEvent(Edit, &Bad); // no number
  EXPECT_EQ(Edit->text(), "427");
  EXPECT_EQ(Rejected->count(), 1);
}

TEST_F(NumEditTest, SetValueWritesTheShortestTextWithinTheRangeAndEmitsOnChangeOnly) {
  Edit->setValue(0.1);
  EXPECT_EQ(Edit->text(), "0.1");
  Edit->setValue(0.1);
  Edit->setValue(1.5e-7);
  EXPECT_EQ(Edit->text(), "1.5e-07");
  EXPECT_EQ(TakeValues(), (std::vector<double>{0.1, 1.5e-7}));
  Edit->setRange(0, 10);
  EXPECT_EQ(Edit->value(), 1.5e-7);
  Edit->setValue(50); // limited to the range
  EXPECT_EQ(Edit->text(), "10");
  Edit->setValue(std::nan("")); // "no value"
  EXPECT_FALSE(Edit->hasValue());
  EXPECT_EQ(TakeValues(), (std::vector<double>{10}));
}

TEST_F(NumEditTest, ASettingsChangeKeepsTheValueInTheNewFormat) {
  Edit->setValue(255);
  Edit->setFormat(NumValidator::Hex);
  EXPECT_EQ(Edit->text(), "FF");
  Edit->setFormat(NumValidator::FixPoint);
  EXPECT_EQ(Edit->text(), "255.00");
  Edit->setMaximum(100); // the value is limited to the new range
  EXPECT_EQ(Edit->text(), "100.00");
  EXPECT_EQ(Edit->value(), 100);
}

TEST_F(NumEditTest, TheWidgetsLocaleDecidesTheSystemSeparator) {
  Edit->setDecimalSeparator(NumValidator::System);
  Edit->setLocale(QLocale(QLocale::German, QLocale::Germany));
  Edit->setFormat(NumValidator::Float); // in Exp "1,5" could still take an exponent
  Type("1,5");
  EXPECT_EQ(Edit->value(), 1.5);
  Type("."); // the other mark: kept as no number, the value stays
  EXPECT_EQ(Edit->text(), "1,5.");
  EXPECT_EQ(Edit->value(), 1.5);
  Key(Qt::Key_Backspace);
  Edit->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(Edit->text(), "1.5"); // the value, written with the new separator
}

TEST_F(NumEditTest, UpDownAndTheWheelStepTheDigitLeftOfTheCaret) {
  Edit->setRange(0, 100);
  Type("12.34");
  Values->clear();
  Edit->setCursorPosition(4); // after the 3
  Key(Qt::Key_Up);
  EXPECT_EQ(Edit->text(), "12.44");
  EXPECT_EQ(Edit->cursorPosition(), 4);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  EXPECT_EQ(Edit->text(), "12.24");
  EXPECT_EQ(TakeValues(), (std::vector<double>{12.44, 12.34, 12.24}));

  Edit->setCursorPosition(1); // the tens
  for (int I = 0; I < 12; ++I) Key(Qt::Key_Up);
  EXPECT_EQ(Edit->text(), "100.00"); // stops at the bound
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NE(Edit->text(), "100.00"); // a step is an edit that undo takes back

  Edit->setText("50");
  Edit->setCursorPosition(2);
  QWheelEvent Wheel(QPointF(5, 5), Edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Edit, &Wheel);
  EXPECT_EQ(Edit->text(), "52");

  Key(Qt::Key_PageUp);
  EXPECT_EQ(Edit->text(), "62");

  Edit->setRange(-100, 100);
  Edit->setText("10");
  Edit->setCursorPosition(1); // the tens, through zero and the sign
  Key(Qt::Key_Down);
  EXPECT_EQ(Edit->text(), "0");
  Key(Qt::Key_Down);
  EXPECT_EQ(Edit->text(), "-10");
  Key(Qt::Key_Up);
  Key(Qt::Key_Up);
  EXPECT_EQ(Edit->text(), "10");

  Edit->setText("100"); // at the bound: the step is refused, and said so
  Edit->setCursorPosition(1);
  const int Before = Rejected->count();
  Key(Qt::Key_Up);
  EXPECT_EQ(Rejected->count(), Before + 1);

  Edit->setDigitStepping(false);
  Key(Qt::Key_Up);
  EXPECT_EQ(Edit->text(), "100");
}

TEST_F(NumEditTest, EngineeringTypesPrefixesAndWritesTheQuantityBackAtTheCommit) {
  QSignalSpy Units(Edit, &NumEdit::unitChanged);
  Edit->setFormat(NumEdit::Engineering);
  Edit->setUnit("V");
  Edit->setRange(-1e6, 1e6);
  Type("4k7");
  EXPECT_EQ(Edit->value(), 4700);
  Key(Qt::Key_Return);
  EXPECT_EQ(Edit->text(), "4.7 kV");
  // "4" could still take a prefix: not reported; "4k" is 4000 until the 7.
  EXPECT_EQ(TakeValues(), (std::vector<double>{4000, 4700}));

  Edit->clear();
  Type("4.7 k"); // waits for the unit; "4" and "4.7" could still take a prefix
  EXPECT_TRUE(TakeValues().empty());
  Type("q"); // a unit other than the field's: kept and marked, no value
  EXPECT_EQ(Edit->text(), "4.7 kq");
  EXPECT_EQ(Edit->property("numState").toString(), "foreignUnit");
  EXPECT_EQ(Rejected->count(), 0);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Return); // the unit completed
  EXPECT_EQ(Edit->text(), "4.7 kV");
  EXPECT_EQ(Edit->value(), 4700);
  EXPECT_EQ(Rejected->count(), 0);

  Edit->clear();
  Type("-12.5 µA"); // "A" is no beginning of "V": kept as a foreign unit
  EXPECT_EQ(Edit->text(), "-12.5 µA");
  EXPECT_EQ(Edit->property("numState").toString(), "foreignUnit");
  Edit->setUnit("A");
  EXPECT_EQ(Units.count(), 2);
  Edit->clear();
  Type("-12.5 uA");
  Edit->clearFocus(); // a commit by focus out
  EXPECT_EQ(Edit->text(), "-12.5 µA");
  EXPECT_EQ(Edit->value(), -12.5e-6);
  Edit->setValue(0.0125);
  EXPECT_EQ(Edit->text(), "12.5 mA");
  Edit->setUnit("V"); // the value written anew
  EXPECT_EQ(Edit->text(), "12.5 mV");

  // Steps go to the mantissa's digit left of the caret; the prefix stays.
  Edit->setText("4.7 kV");
  Edit->setCursorPosition(3);
  Key(Qt::Key_Up);
  EXPECT_EQ(Edit->text(), "4.8 kV");
  EXPECT_EQ(Edit->value(), 4800);
  EXPECT_EQ(Edit->cursorPosition(), 3);
  const int Before = Rejected->count();
  Edit->setCursorPosition(6); // in the unit: no digit there
  Key(Qt::Key_Up);
  EXPECT_EQ(Edit->text(), "4.8 kV");
  EXPECT_EQ(Rejected->count(), Before + 1);
}

TEST_F(NumEditTest, AngleRefusesSixtyMinutesAndWritesItsForm) {
  Edit->setFormat(NumEdit::Angle);
  Edit->setRange(-360, 360);
  Edit->setAngleForm(NumEdit::DegMinSec);
  Edit->setAngleDecimals(1);
  Type("12:6");
  EXPECT_EQ(Edit->value(), 12.1);
  Type("0"); // 60 minutes
  EXPECT_EQ(Edit->text(), "12:6");
  EXPECT_EQ(Rejected->count(), 1);
  Key(Qt::Key_Backspace);
  Type("30:15.5");
  Key(Qt::Key_Return);
  EXPECT_EQ(Edit->text(), "12°30′15.5″");
  EXPECT_EQ(Edit->value(), 45015.5 / 3600);
  Edit->clear();
  Type("-0°30'");
  EXPECT_EQ(Edit->value(), -0.5);
  QSignalSpy Forms(Edit, &NumEdit::angleFormChanged);
  Edit->setAngleForm(NumEdit::DegMin);
  EXPECT_EQ(Edit->text(), "-0°30.0′");
  EXPECT_EQ(Forms.count(), 1);
}

TEST_F(NumEditTest, GroupSeparatorsAreTypedFreelyAndWrittenInTheLocalesGroups) {
  Edit->setDecimalSeparator(NumValidator::System);
  Edit->setLocale(QLocale(QLocale::German, QLocale::Germany));
  Edit->setFormat(NumEdit::Float);
  Edit->setRange(-1e9, 1e9);
  QSignalSpy Groups(Edit, &NumEdit::groupSeparatorsChanged);
  Edit->setGroupSeparators(true);
  EXPECT_EQ(Groups.count(), 1);
  Type("1.234.567,5");
  EXPECT_EQ(Edit->value(), 1234567.5);
  Edit->clear();
  Type("1234567,5");
  Key(Qt::Key_Return);
  EXPECT_EQ(Edit->text(), "1.234.567,5");

  Edit->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(Edit->text(), "1,234,567.5");
  // A digit step keeps the caret's digit and writes the groups anew.
  Edit->setText("9,999");
  Edit->setCursorPosition(5);
  Key(Qt::Key_Up);
  EXPECT_EQ(Edit->text(), "10,000");
  EXPECT_EQ(Edit->cursorPosition(), 6);
  Edit->setCursorPosition(1); // the ten thousands
  Key(Qt::Key_Down);
  EXPECT_EQ(Edit->text(), "0");
  Edit->setGroupSeparators(false);
  Edit->setText("12345");
  Edit->setGroupSeparators(true);
  EXPECT_EQ(Edit->text(), "12,345");
}

TEST_F(NumEditTest, ARefusalShowsAFadingOutline) {
  Edit->setFormat(NumValidator::Float);
  Edit->setRange(0, 9);
  Type("5");
  // A pixel of the border, away from the caret and the text.
  const auto Border = [this] {
    const QImage Image = Edit->grab().toImage();
    return Image.pixelColor(Image.width() / 2, 1);
  };
  const QColor Before = Border();
  Type("x"); // a letter never belongs in Float
  const QColor During = Border();
  EXPECT_GT(During.red(), During.green() + 40); // reddish
  QTest::qWait(600);
  EXPECT_EQ(Border(), Before);
}

} // namespace

namespace {

// A reader thread writes its values straight into the widgets: they arrive
// in the widgets' thread, in order, once its events are processed; a write
// to a widget deleted in between is dropped.
TEST(NumWidgetsThreads, SetValueFromAnotherThreadIsDeliveredInTheWidgetsThread) {
  numwidgets::NumEdit Edit;
  Edit.setDecimalSeparator(NumValidator::Dot);
  auto* Label = new numwidgets::NumLabel;
  QSignalSpy LabelValues(Label, &numwidgets::NumLabel::valueChanged);
  std::thread Reader([&] {
    for (double V : {1.5, 2.5, 3.5}) {
      Edit.setValue(V);
      Label->setValue(V);
    }
  });
  Reader.join();
  EXPECT_EQ(Edit.text(), ""); // nothing touched from the reader thread
  QCoreApplication::processEvents();
  EXPECT_EQ(Edit.text(), "3.5");
  EXPECT_EQ(Label->value(), 3.5);
  EXPECT_EQ(LabelValues.count(), 3);

  std::thread Late([&] { Label->setValue(9); });
  Late.join();
  delete Label;
  QCoreApplication::processEvents(); // the queued write finds no label
}

} // namespace

namespace {

// NumEdit as the editor of a table cell: the model gets complete values only;
// a commit of an unfinished text keeps the model's value.
TEST(NumEditInViews, ATableEditorCommitsOnlyCompleteValues) {
  struct Delegate : QStyledItemDelegate {
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
      auto* Editor = new numwidgets::NumEdit(parent);
      Editor->setDecimalSeparator(NumValidator::Dot);
      Editor->setRange(-10, 10);
      return Editor;
    }
  } Cells;
  QStandardItemModel Model(1, 1);
  const QModelIndex Cell = Model.index(0, 0);
  Model.setData(Cell, 5.0);
  QTableView View;
  View.setModel(&Model);
  View.setItemDelegate(&Cells);
  View.show();
  const auto Edit = [&](const char* Keys, Qt::Key Commit) {
    numwidgets_test::EditCell(View, Cell, Keys, Commit);
  };

  Edit("7e", Qt::Key_Return); // completed to 7
  EXPECT_EQ(Model.data(Cell).toDouble(), 7);
  Edit("-", Qt::Key_Tab); // unfinished: the model keeps 7
  EXPECT_EQ(Model.data(Cell).toDouble(), 7);
}

} // namespace

namespace {

// NumEdit in a QDataWidgetMapper: the model gets the committed value, and an
// unfinished text is corrected before it could be taken.
TEST(NumEditInViews, AMapperTakesCommittedValuesOnly) {
  QStandardItemModel Model(1, 1);
  const QModelIndex Cell = Model.index(0, 0);
  Model.setData(Cell, 5.0);
  QWidget Window;
  auto* Edit = new numwidgets::NumEdit(&Window);
  Edit->setDecimalSeparator(NumValidator::Dot);
  Edit->setFormat(NumValidator::Float); // in Exp "-2.5" waits for an exponent or the commit
  Edit->setRange(-10, 10);
  QDataWidgetMapper Mapper;
  Mapper.setModel(&Model);
  Mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
  Mapper.addMapping(Edit, 0);
  Mapper.toFirst();
  EXPECT_EQ(Edit->text(), "5");
  Edit->selectAll();
  QTest::keyClicks(Edit, "-");
  Mapper.submit(); // "-" is no number: the model keeps 5
  EXPECT_EQ(Model.data(Cell).toDouble(), 5);
  QTest::keyClicks(Edit, "2.5");
  Mapper.submit();
  EXPECT_EQ(Model.data(Cell).toDouble(), -2.5);
}

} // namespace

namespace {

TEST_F(NumEditTest, AssistiveTechnologyReadsAndSetsTheValueAndTheText) {
  Edit->setFormat(NumValidator::Float);
  Edit->setRange(-100, 100);
  Type("12.34");
  QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Edit);
  ASSERT_NE(Accessible, nullptr);
  EXPECT_EQ(Accessible->role(), QAccessible::EditableText);
  QAccessibleValueInterface* Value = Accessible->valueInterface();
  ASSERT_NE(Value, nullptr);
  EXPECT_EQ(Value->currentValue().toDouble(), 12.34);
  EXPECT_EQ(Value->minimumValue().toDouble(), -100);
  EXPECT_EQ(Value->maximumValue().toDouble(), 100);
  Edit->setCursorPosition(4); // after the 3: Up steps 0.1
  EXPECT_DOUBLE_EQ(Value->minimumStepSize().toDouble(), 0.1);
  Edit->setCursorPosition(1); // after the 1: tens
  EXPECT_DOUBLE_EQ(Value->minimumStepSize().toDouble(), 10);
  Value->setCurrentValue(-7.5);
  EXPECT_EQ(Edit->text(), "-7.5");
  ASSERT_NE(Accessible->textInterface(), nullptr);
  EXPECT_EQ(Accessible->textInterface()->text(0, 2), "-7");
  ASSERT_NE(Accessible->editableTextInterface(), nullptr);
  Accessible->editableTextInterface()->insertText(0, "x"); // judged as typing
  EXPECT_EQ(Edit->text(), "-7.5");

  numwidgets::NumLabel Label;
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(&Label)->state().readOnly);
}

} // namespace

namespace {

// A value written by the program is kept in full while the text shows it
// rounded, through commits and settings changes, until the user edits it;
// Copy Value takes it in full, Copy the selection as shown.
TEST_F(NumEditTest, AWrittenValueIsKeptInFullAndCopiedSo) {
  Edit->setFormat(NumValidator::FixPoint);
  Edit->setRange(-10, 10);
  Edit->setValue(M_PI);
  EXPECT_EQ(Edit->text(), "3.14");
  EXPECT_EQ(TakeValues(), (std::vector<double>{M_PI}));
  Key(Qt::Key_Return); // a commit of the unedited text
  Edit->setMaximum(5); // a settings change that keeps the value in range
  EXPECT_EQ(Edit->value(), M_PI);
  EXPECT_TRUE(TakeValues().empty());
  Edit->setFormat(NumValidator::Int);
  EXPECT_EQ(Edit->text(), "3");
  EXPECT_EQ(Edit->value(), M_PI);
  Edit->setFormat(NumValidator::FixPoint);

  struct Row {
    int SelectFrom, SelectLength; // -1: no selection
    const char* Copied;
  } const Rows[] = {
      {-1, 0, ""},    // nothing selected: nothing, as in every QLineEdit
      {0, 4, "3.14"}, // the whole text: as shown (Copy Value takes the value)
      {0, 2, "3."},   // a part: as QLineEdit copies it
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Copied);
    QGuiApplication::clipboard()->clear();
    if (R.SelectFrom < 0)
      Edit->deselect();
    else
      Edit->setSelection(R.SelectFrom, R.SelectLength);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), R.Copied);
  }

  // The context menu's Copy Value, with the field's decimal separator.
  Edit->setDecimalSeparator(NumValidator::Comma);
  QContextMenuEvent Menu(QContextMenuEvent::Keyboard, QPoint(5, 5), Edit->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(Edit, &Menu);
  auto* Popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(Popup, nullptr);
  QAction* CopyValue = nullptr;
  for (QAction* A : Popup->actions())
    if (A->text() == NumEdit::tr("Copy &Value")) CopyValue = A;
  ASSERT_NE(CopyValue, nullptr);
  EXPECT_TRUE(CopyValue->isEnabled());
  CopyValue->trigger();
  Popup->close();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "3,141592653589793");

  Edit->setValue(-0.001); // kept in full, as a positive value is
  EXPECT_EQ(Edit->text(), "0,00");
  EXPECT_EQ(Edit->value(), -0.001);

  Edit->setValue(M_PI);
  Edit->selectAll();
  Type("3,14"); // edited: the value is the text's
  EXPECT_EQ(Edit->value(), 3.14);
  Edit->setFormat(NumValidator::Hex);
  Edit->setRange(0, 300);
  Edit->setValue(255);
  Edit->copyValue();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "FF"); // reads back in the field
}

} // namespace
