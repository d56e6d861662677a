// What NumEdit and NumSpinBox share of setpoints that cannot go wrong: a
// kept text that is no value is marked and corrected at the commit, nothing
// scaled is reported early, NaN shows no value, the wheel and the user's
// edits, the clipboard, and a refused text is never shown.
#include "numwidgets/novalue_p.h"
#include "numwidgets/numedit.h"
#include "numwidgets/numspinbox.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDataWidgetMapper>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

namespace {

using numwidgets::NumEdit;
using numwidgets::NumSpinBox;
using numwidgets::NumValidator;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Both fields in a window, with somewhere for the focus to go.
class FieldsTest : public testing::Test {
protected:
  void SetUp() override {
    auto* Layout = new QVBoxLayout(&Window);
    Edit = new NumEdit;
    Spin = new NumSpinBox;
    Other = new QLineEdit;
    for (QWidget* W :
         {static_cast<QWidget*>(Edit), static_cast<QWidget*>(Spin), static_cast<QWidget*>(Other)})
      Layout->addWidget(W);
    Edit->setDecimalSeparator(NumValidator::Dot);
    Spin->setDecimalSeparator(NumValidator::Dot);
    Window.show();
    QApplication::setActiveWindow(&Window);
  }

  // The values a spy of valueChanged took, in order; clears it.
  static std::vector<double> Taken(QSignalSpy& Spy) {
    std::vector<double> Seen;
    for (const QList<QVariant>& Args : Spy) Seen.push_back(Args.at(0).toDouble());
    Spy.clear();
    return Seen;
  }
  static QString State(const QWidget* W) { return W->property("numState").toString(); }
  QLineEdit* SpinLine() const { return Spin->findChild<QLineEdit*>(); }

  QWidget Window;
  NumEdit* Edit = nullptr;
  NumSpinBox* Spin = nullptr;
  QLineEdit* Other = nullptr;
};

// A text kept on its way to a number is marked as such (numState, the
// accessible description) until it is one; the commit that corrects what
// was typed refuses it with inputRejected, as a refused key does.
TEST_F(FieldsTest, AKeptTextIsMarkedAndACorrectingCommitRefusesIt) {
  Edit->setFocus();
  QSignalSpy Rejected(Edit, &QLineEdit::inputRejected);
  EXPECT_EQ(State(Edit), "");
  Edit->setStyleSheet("numwidgets--NumEdit[numState=\"unfinished\"] { color: rgb(200, 0, 0); }");
  QTest::keyClicks(Edit, "1e");
  EXPECT_EQ(State(Edit), "unfinished");
  EXPECT_EQ(Edit->palette().color(QPalette::Text), QColor(200, 0, 0)); // the style sheet sees it
  EXPECT_FALSE(Edit->accessibleDescription().isEmpty());
  QTest::keyClick(Edit, Qt::Key_3);
  EXPECT_EQ(State(Edit), "");
  EXPECT_NE(Edit->palette().color(QPalette::Text), QColor(200, 0, 0));
  EXPECT_TRUE(Edit->accessibleDescription().isEmpty());
  Edit->setAccessibleDescription("Supply voltage"); // a program's own description stays
  QTest::keyClick(Edit, Qt::Key_Backspace);         // "1e" again
  EXPECT_EQ(Edit->accessibleDescription(), "Supply voltage");
  QTest::keyClick(Edit, Qt::Key_3);
  Edit->selectAll();
  QTest::keyClicks(Edit, "-");
  QTest::keyClick(Edit, Qt::Key_Return); // "-" cannot be completed: corrected to 1000
  EXPECT_EQ(Edit->text(), "1000");
  EXPECT_EQ(Rejected.count(), 1);
  EXPECT_EQ(State(Edit), "");
  QTest::keyClick(Edit, Qt::Key_Return); // a complete text: no refusal
  EXPECT_EQ(Rejected.count(), 1);

  Spin->setFocus();
  QSignalSpy SpinRejected(Spin, &NumSpinBox::inputRejected);
  Spin->selectAll();
  QTest::keyClicks(Spin, "1e");
  EXPECT_EQ(State(Spin), "unfinished");
  Spin->selectAll();
  QTest::keyClicks(Spin, "-");
  // Back to the value before: "1" on the way to "1e" could still take an
  // exponent, so it was never reported.
  QTest::keyClick(Spin, Qt::Key_Return);
  EXPECT_EQ(Spin->text(), "0");
  EXPECT_EQ(SpinRejected.count(), 1);
  EXPECT_EQ(State(Spin), "");
  QTest::keyClicks(Spin, "x"); // a refused key, as the line edit refuses it
  EXPECT_EQ(SpinRejected.count(), 2);
}

// A well-formed text out of the range is kept as typed and marked, with no
// value, and the commit corrects it by correctionMode.
TEST_F(FieldsTest, AnOutOfRangeTextIsKeptMarkedAndCorrected) {
  Edit->setFormat(NumValidator::Float);
  Edit->setRange(100, 200);
  ASSERT_EQ(Edit->numValidator()->problem("12.34"), NumValidator::OutOfRange);
  Spin->setFormat(NumValidator::Float);
  Spin->setRange(100, 200);
  for (QWidget* Field : {static_cast<QWidget*>(Edit), static_cast<QWidget*>(Spin)}) {
    Field->setFocus();
    Edit->clear();
    Spin->selectAll();
    QSignalSpy Values(Field, SIGNAL(valueChanged(double)));
    QSignalSpy Rejected(Field, SIGNAL(inputRejected()));
    Field->setProperty("correctionMode", static_cast<int>(QAbstractSpinBox::CorrectToNearestValue));
    const QImage Plain = Field->grab().toImage();
    QTest::keyClicks(Field, "12.34");
    EXPECT_EQ(Field == Edit ? Edit->text() : Spin->text(), "12.34");
    EXPECT_EQ(State(Field), "outOfRange");
    EXPECT_TRUE(Values.isEmpty());
    EXPECT_EQ(Rejected.count(), 0);
    // The lasting outline, on the frame where no text is drawn.
    const QImage Marked = Field->grab().toImage();
    const QPoint Edge(1, Marked.height() / 2);
    EXPECT_NE(Marked.pixelColor(Edge), Plain.pixelColor(Edge));
    QTest::keyClick(Field, Qt::Key_Return);
    EXPECT_EQ(Field == Edit ? Edit->text() : Spin->text(), "100");
    EXPECT_EQ(Rejected.count(), 1);
    EXPECT_EQ(State(Field), "");
  }
}

// With keyboard tracking, a text that a letter could still scale reports
// nothing until it is complete or committed; digits grow a value as in
// every spin box.
TEST_F(FieldsTest, NothingScaledIsReportedEarly) {
  Edit->setFormat(NumValidator::Float);
  Edit->setFocus();
  QSignalSpy Values(Edit, &NumEdit::valueChanged);
  QTest::keyClicks(Edit, "150");
  EXPECT_EQ(Taken(Values), (std::vector<double>{1, 15, 150}));

  struct Row {
    NumValidator::Format Format;
    const char* Keys;
    bool Return;
    std::vector<double> Reported;
  } const Rows[] = {
      {NumValidator::Engineering, "4.7k", false, {4700}},
      {NumValidator::Engineering, "4.7", true, {4.7}},
      {NumValidator::Exp, "1.5e3", false, {1500}},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Keys);
    Edit->setFormat(R.Format);
    Spin->setFormat(R.Format);
    for (QWidget* Field : {static_cast<QWidget*>(Edit), static_cast<QWidget*>(Spin)}) {
      Field->setFocus();
      QSignalSpy Spy(Field, SIGNAL(valueChanged(double)));
      Edit->clear();
      Spin->setValue(0);
      Spin->selectAll();
      Spy.clear();
      QTest::keyClicks(Field, R.Keys);
      if (R.Return) QTest::keyClick(Field, Qt::Key_Return);
      EXPECT_EQ(Taken(Spy), R.Reported);
    }
  }
}

// NaN is no value: shown as the no-value text, hasValue() false, value()
// NaN, never carried by valueChanged; a mapper writes NaN back.
TEST_F(FieldsTest, NaNShowsNoValueAndIsWrittenBackAsNaN) {
  Edit->setPlaceholderText("volts");
  Edit->setValue(5);
  QSignalSpy EditValues(Edit, &NumEdit::valueChanged);
  QSignalSpy EditHas(Edit, &NumEdit::hasValueChanged);
  Edit->setValue(NaN);
  EXPECT_EQ(Edit->text(), "");
  EXPECT_EQ(Edit->placeholderText(), numwidgets::defaultNoValueText());
  EXPECT_FALSE(Edit->hasValue());
  EXPECT_TRUE(std::isnan(Edit->value()));
  EXPECT_TRUE(EditValues.isEmpty());
  EXPECT_EQ(EditHas.count(), 1);
  Edit->setNoValueText("n/a");
  EXPECT_EQ(Edit->placeholderText(), "n/a");
  Edit->setFocus();
  QTest::keyClick(Edit, Qt::Key_Return); // nothing typed: still no value
  EXPECT_TRUE(std::isnan(Edit->value()));
  Edit->setRange(-10, 10); // a settings change keeps it
  EXPECT_TRUE(std::isnan(Edit->value()));
  Edit->setValue(7);
  EXPECT_EQ(Edit->placeholderText(), "volts");
  EXPECT_TRUE(Edit->hasValue());
  EXPECT_EQ(Taken(EditValues), (std::vector<double>{7}));

  Spin->setRange(-10, 10);
  Spin->setValue(5);
  QSignalSpy SpinValues(Spin, &NumSpinBox::valueChanged);
  QSignalSpy SpinHas(Spin, &NumSpinBox::hasValueChanged);
  Spin->setValue(NaN);
  EXPECT_EQ(Spin->text(), numwidgets::defaultNoValueText());
  EXPECT_FALSE(Spin->hasValue());
  EXPECT_TRUE(std::isnan(Spin->value()));
  EXPECT_TRUE(SpinValues.isEmpty());
  EXPECT_EQ(SpinHas.count(), 1);
  Spin->setNoValueText("n/a");
  EXPECT_EQ(Spin->text(), "n/a");
  Spin->setFocus();
  QTest::keyClick(Spin, Qt::Key_Return);
  EXPECT_TRUE(std::isnan(Spin->value()));
  Spin->stepBy(1); // a step from no value: the range's value nearest 0
  EXPECT_EQ(Spin->value(), 0);
  EXPECT_EQ(SpinHas.count(), 2);
  Spin->setValue(NaN);
  QTest::keyClicks(Spin, "-"); // the no-value text goes as a placeholder does
  EXPECT_EQ(Spin->text(), "-");
  QTest::keyClick(Spin, Qt::Key_Z, Qt::ControlModifier); // and comes back as no value
  EXPECT_EQ(Spin->text(), "n/a");
  EXPECT_TRUE(std::isnan(Spin->value()));
  QTest::keyClicks(Spin, "4");
  EXPECT_EQ(Spin->text(), "4");
  QTest::keyClick(Spin, Qt::Key_Return); // in Exp "4" waits for an exponent or the commit
  EXPECT_EQ(Spin->value(), 4);
  // Infinities are the bound on their side.
  Spin->setValue(HUGE_VAL);
  EXPECT_EQ(Spin->value(), 10);
  Edit->setValue(-HUGE_VAL);
  EXPECT_EQ(Edit->value(), -10);

  // A mapper that writes the fields back writes NaN, never the old value.
  QStandardItemModel Model(1, 2);
  Model.setData(Model.index(0, 0), 3.0);
  Model.setData(Model.index(0, 1), 3.0);
  QDataWidgetMapper Mapper;
  Mapper.setModel(&Model);
  Mapper.addMapping(Edit, 0);
  Mapper.addMapping(Spin, 1);
  Mapper.toFirst();
  Edit->setValue(NaN);
  Spin->setValue(NaN);
  Mapper.submit();
  EXPECT_TRUE(std::isnan(Model.data(Model.index(0, 0)).toDouble()));
  EXPECT_TRUE(std::isnan(Model.data(Model.index(0, 1)).toDouble()));
}

// The wheel over a field without the focus scrolls what holds it; the
// user's changes are told apart from setValue's.
TEST_F(FieldsTest, TheWheelNeedsTheFocusAndValueEditedIsTheUsers) {
  Edit->setFormat(NumValidator::Float); // typed digits are values (in Exp they wait for an exponent)
  Spin->setFormat(NumValidator::Float);
  Other->setFocus();
  Spin->setValue(5);
  Edit->setValue(5);
  Edit->setCursorPosition(1);
  // The wheel does not take the focus.
  EXPECT_EQ(Spin->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(Edit->focusPolicy(), Qt::StrongFocus);
  for (QWidget* Field : {static_cast<QWidget*>(Edit), static_cast<QWidget*>(Spin)}) {
    QWheelEvent Wheel(QPointF(5, 5), Field->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Field, &Wheel);
    EXPECT_FALSE(Wheel.isAccepted());
  }
  EXPECT_EQ(Spin->value(), 5);
  EXPECT_EQ(Edit->value(), 5);

  QSignalSpy EditEdited(Edit, &NumEdit::valueEdited);
  QSignalSpy SpinEdited(Spin, &NumSpinBox::valueEdited);
  Edit->setValue(6);
  Spin->setValue(6);
  EXPECT_TRUE(EditEdited.isEmpty());
  EXPECT_TRUE(SpinEdited.isEmpty());
  Edit->setFocus();
  Edit->selectAll();
  QTest::keyClicks(Edit, "42");
  QTest::keyClick(Edit, Qt::Key_Up); // the digit left of the caret: 43
  QTest::keyClick(Edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Taken(EditEdited), (std::vector<double>{4, 42, 43, 42}));
  Spin->setFocus();
  Spin->selectAll();
  QTest::keyClicks(Spin, "42");
  QTest::keyClick(Spin, Qt::Key_Up);
  EXPECT_EQ(Taken(SpinEdited), (std::vector<double>{4, 42, 43}));

  // A handler of the user's edit that writes a read-back (another value)
  // hears of that write through valueChanged only, and does not loop.
  QObject::connect(Edit, &NumEdit::valueEdited, Edit, [this](double V) { Edit->setValue(V + 0.5); });
  QObject::connect(Spin, &NumSpinBox::valueEdited, Spin, [this](double V) { Spin->setValue(V + 0.5); });
  Edit->setFocus();
  QTest::keyClick(Edit, Qt::Key_Up);
  EXPECT_EQ(EditEdited.count(), 1);
  Spin->setFocus();
  QTest::keyClick(Spin, Qt::Key_Up);
  EXPECT_EQ(SpinEdited.count(), 1);
}

// Ctrl+C copies what is selected as shown; a paste drops the blanks and the
// line break around it; Copy Value pastes back as the same value, Angle's
// too.
TEST_F(FieldsTest, TheClipboardCopiesAsShownAndPastesTrimmedText) {
  Edit->setFormat(NumValidator::FixPoint);
  Edit->setValue(M_PI);
  Edit->setFocus();
  Edit->selectAll();
  QTest::keyClick(Edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "3.14");

  QGuiApplication::clipboard()->setText(" 12.5\r\n");
  Spin->setFormat(NumValidator::Float); // in Exp "12.5" waits for an exponent or the commit
  Edit->selectAll();
  QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Edit->text(), "12.5");
  Spin->setFocus();
  Spin->selectAll();
  QTest::keyClick(Spin, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Spin->text(), "12.5");
  EXPECT_EQ(Spin->value(), 12.5);

  Edit->setFormat(NumValidator::Angle);
  Spin->setFormat(NumValidator::Angle);
  for (const double V : {1e-20, 1.7e308, -0.001, 12.5}) {
    SCOPED_TRACE(V);
    Edit->setValue(V);
    Edit->copyValue();
    Edit->clear();
    Edit->paste();
    EXPECT_EQ(Edit->value(), V);
    Spin->setValue(V);
    Spin->copyValue();
    Spin->selectAll();
    Spin->paste();
    Spin->interpretText();
    EXPECT_EQ(Spin->value(), V);
  }
}

// The fields never show a text their check refuses: not after an undo into
// old settings, a program's setText, or Qt's line control.
TEST_F(FieldsTest, ARefusedTextIsNeverShown) {
  struct Row {
    const char* Name;
    std::function<void(QWidget*)> Keys;
  };
  const auto Key = [](QWidget* W, Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) {
    QTest::keyClick(W, K, M);
  };
  // Angle "0°", End, Backspace, Float, undo: "0°" was the old settings' text.
  Edit->setFormat(NumValidator::Angle);
  Edit->setFocus();
  QTest::keyClicks(Edit, "0°");
  Key(Edit, Qt::Key_End);
  Key(Edit, Qt::Key_Backspace);
  Edit->setFormat(NumValidator::Float);
  Key(Edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Edit->text(), "0");

  Spin->setFormat(NumValidator::Angle);
  Spin->setFocus();
  Spin->selectAll();
  QTest::keyClicks(Spin, "0°");
  Key(Spin, Qt::Key_End);
  Key(Spin, Qt::Key_Backspace);
  Spin->setFormat(NumValidator::Float);
  Key(Spin, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Spin->text(), "0");

  // A program's text: refused with a warning, also through QLineEdit.
  Edit->setValue(5);
  Edit->setText("abc");
  EXPECT_EQ(Edit->text(), "5");
  EXPECT_TRUE(Edit->hasValue());
  static_cast<QLineEdit*>(Edit)->setText("abc");
  EXPECT_EQ(Edit->text(), "5");
  Edit->setProperty("text", "-"); // as a .ui file writes it: unfinished, shown
  EXPECT_EQ(Edit->text(), "-");
  Edit->setText("7");
  EXPECT_EQ(Edit->value(), 7);
  SpinLine()->setText("abc");
  EXPECT_EQ(Spin->text(), "0");

  // Undo, redo and a refused key after digit steps (Qt's line control once
  // left a NUL and stray characters here).
  for (QWidget* Field : {static_cast<QWidget*>(Edit), static_cast<QWidget*>(Spin)}) {
    Field->setFocus();
    Edit->clear();
    Spin->setValue(0);
    if (Field == Edit) QTest::keyClick(Field, Qt::Key_0);
    Key(Field, Qt::Key_Home);
    QTest::keyClick(Field, Qt::Key_1);
    Key(Field, Qt::Key_PageUp);
    Key(Field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(Field, Qt::Key_1);
    Key(Field, Qt::Key_Z, Qt::ControlModifier);
    Key(Field, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(Field, Qt::Key_E);
    const QString Shown = Field == Edit ? Edit->text() : Spin->text();
    SCOPED_TRACE(Shown.toStdString());
    EXPECT_FALSE(Shown.contains(QChar(0)));
    EXPECT_NE(Edit->numValidator()->problem(Field == Edit ? Shown : Spin->cleanText()),
              NumValidator::NotANumber);
    int Pos = 0;
    QString Copy = Shown;
    EXPECT_NE(Field == Edit ? Edit->validator()->validate(Copy, Pos) : Spin->validate(Copy, Pos),
              QValidator::Invalid);
  }

  // Affixes beyond QLineEdit's default length never cut the number.
  Spin->setFormat(NumValidator::Float);
  Spin->setPrefix(QString(200000, u'p'));
  Spin->setValue(5);
  EXPECT_EQ(Spin->cleanText(), "5");
}

// Values neither lost nor moved: a typed number that reads as the special
// value text, a negative value below the text's resolution, a step against
// its direction.
TEST_F(FieldsTest, ValuesAreNeitherLostNorMoved) {
  Spin->setFormat(NumValidator::Int);
  Spin->setRange(0, 10);
  Spin->setSpecialValueText("5");
  Spin->setValue(3);
  Spin->setFocus();
  Spin->selectAll();
  QTest::keyClicks(Spin, "5");
  QTest::keyClick(Spin, Qt::Key_Return);
  EXPECT_EQ(Spin->value(), 5);
  Spin->setSpecialValueText(QString());

  struct Row {
    NumValidator::Format Format;
    NumSpinBox::StepType Type;
    double Step, Value;
    int Steps;
  } const Rows[] = {
      {NumValidator::Int, NumSpinBox::Linear, 0.1, 0.7, -1},       // shown "1"
      {NumValidator::FixPoint, NumSpinBox::Decade, 1e-6, 1e-4, 1}, // shown "0.00"
      {NumValidator::FixPoint, NumSpinBox::Linear, 0.001, -0.004, 1},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Value);
    Spin->setFormat(R.Format);
    Spin->setRange(-10, 10);
    Spin->setStepType(R.Type);
    Spin->setSingleStep(R.Step);
    Spin->setValue(R.Value);
    EXPECT_EQ(Spin->value(), R.Value);
    Spin->stepBy(R.Steps);
    EXPECT_TRUE(R.Steps > 0 ? Spin->value() > R.Value : Spin->value() < R.Value) << Spin->value();
  }
}

// Smaller faults: no value while the empty text shows, one accelerator a
// menu entry, a trailing blank kept by cleanText.
TEST_F(FieldsTest, EmptyTextAcceleratorsAndTrailingBlanks) {
  Edit->setAcceptsEmpty(false);
  Edit->setValue(5);
  Edit->setFocus();
  Edit->selectAll();
  QTest::keyClick(Edit, Qt::Key_Backspace);
  EXPECT_EQ(Edit->text(), "");
  EXPECT_FALSE(Edit->hasValue());

  for (QWidget* Field : {static_cast<QWidget*>(Edit), static_cast<QWidget*>(Spin)}) {
    QContextMenuEvent Event(QContextMenuEvent::Keyboard, QPoint(5, 5), Field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Field, &Event);
    auto* Popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(Popup, nullptr);
    std::set<QChar> Keys;
    for (const QAction* A : Popup->actions()) {
      const QString Text = A->text();
      const auto At = Text.indexOf(u'&');
      if (At < 0 || At + 1 >= Text.size()) continue;
      EXPECT_TRUE(Keys.insert(Text.at(At + 1).toLower()).second) << Text.toStdString();
    }
    Popup->close();
  }

  Spin->setFormat(NumValidator::Engineering);
  Spin->setUnit("V");
  Spin->setFocus();
  Spin->selectAll();
  QTest::keyClicks(Spin, "882 "); // on the way to "882 mV"
  EXPECT_EQ(Spin->cleanText(), "882 ");
}

} // namespace
