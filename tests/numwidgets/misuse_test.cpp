// The Qt face under misuse and bad input: written values the field refuses,
// values out of every enumeration, overflowing wheels, huge pastes, labels
// and captions, and a validator deleted under the field.
#include "numwidgets/numedit.h"
#include "numwidgets/numlabel.h"
#include "numwidgets/numspinbox.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using numwidgets::NumEdit;
using numwidgets::NumLabel;
using numwidgets::NumValidator;

class MisuseTest : public testing::Test {
protected:
  void SetUp() override {
    Edit.setDecimalSeparator(NumValidator::Dot);
    Edit.show();
    QApplication::setActiveWindow(&Edit);
    Edit.setFocus();
  }
  NumEdit Edit;
};

// A value written by a program shows a text of the range that the field
// accepts: the nearest one where rounding to the format left the range.
TEST_F(MisuseTest, AWrittenValueAlwaysShowsAnAcceptableTextOfTheRange) {
  struct Row {
    NumValidator::Format Format;
    double Minimum, Maximum, Value;
    const char* Shown;
  } const Rows[] = {
      {NumValidator::FixPoint, 0.125, 1, 0.125, "0.13"},
      {NumValidator::FixPoint, 0, 0.999, 0.999, "0.99"},
      {NumValidator::Int, 2.5, 10, 2.5, "3"},
      {NumValidator::Hex, 2.5, 300, 2.5, "3"},
      {NumValidator::FixPoint, -1, 1, -DBL_MIN, "0.00"},
      {NumValidator::Int, -1, 1, -5e-324, "0"},
      {NumValidator::Int, -1e300, 1e300, 1e12, "1000000000000"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Shown);
    Edit.setFormat(R.Format);
    Edit.setRange(R.Minimum, R.Maximum);
    Edit.setValue(R.Value);
    EXPECT_EQ(Edit.text(), R.Shown);
    EXPECT_TRUE(Edit.hasAcceptableInput());
    EXPECT_TRUE(Edit.hasValue());
    EXPECT_EQ(Edit.value(), R.Value); // in full, a negative value below the text's resolution too
    QTest::keyClicks(&Edit, "x!");    // refused, as every text the field shows is its own
    EXPECT_EQ(Edit.text(), R.Shown);
  }
}

// A value kept in full beside its rounded text, in a range that then holds
// no value of the format (Hex in [0.1, 0.2]), leaves no text of the old
// range on show, also when the field does not accept an empty text (found
// by fuzzing).
TEST_F(MisuseTest, ARangeWithoutAValueOfTheFormatShowsNoOldText) {
  for (const bool AcceptsEmpty : {true, false}) {
    SCOPED_TRACE(AcceptsEmpty);
    Edit.setAcceptsEmpty(AcceptsEmpty);
    Edit.setFormat(NumValidator::Hex);
    Edit.setRange(-100, 100);
    Edit.setValue(0.125);
    EXPECT_EQ(Edit.text(), "0");
    Edit.setRange(0.1, 0.2);
    EXPECT_EQ(Edit.text(), "");
    EXPECT_FALSE(Edit.hasValue()); // the empty text is no value, also where it is unfinished
    int Pos = 0;
    QString Text = Edit.text();
    EXPECT_NE(Edit.validator()->validate(Text, Pos), QValidator::Invalid);
  }
}

TEST_F(MisuseTest, APasteIsTakenWholeOrRefused) {
  Edit.setFormat(NumValidator::FixPoint);
  Edit.setRange(0.121, 1);
  QGuiApplication::clipboard()->setText("0.124"); // three decimals: no re-format out of the range
  Edit.paste();
  EXPECT_EQ(Edit.text(), "");
  Edit.setFormat(NumValidator::Exp);
  Edit.setRange(-1e300, 1e300);
  QGuiApplication::clipboard()->setText("1." + QString(40000, u'0') + "e+05");
  Edit.paste();
  EXPECT_EQ(Edit.text().size(), 40006);
  EXPECT_EQ(Edit.value(), 100000);
}

TEST_F(MisuseTest, ValuesOutsideAnEnumerationAreIgnored) {
  NumLabel Label;
  Edit.setProperty("format", 99);
  Edit.setProperty("decimalSeparator", -1);
  Edit.setProperty("correctionMode", 7);
  Label.setProperty("display", 999);
  Label.setProperty("frameLook", -1);
  EXPECT_EQ(Edit.format(), NumValidator::Exp);
  EXPECT_EQ(Edit.decimalSeparator(), NumValidator::Dot);
  EXPECT_EQ(Edit.correctionMode(), NumEdit::CorrectToPreviousValue);
  EXPECT_EQ(Label.display(), NumLabel::FixPoint);
  EXPECT_EQ(Label.frameLook(), NumLabel::LoweredLook);
}

TEST_F(MisuseTest, WheelsAndStepsThatWouldOverflowStayInTheirBounds) {
  Edit.setText("5");
  for (int I = 0; I < 3; ++I) {
    QWheelEvent Wheel(QPointF(5, 5), Edit.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, INT_MAX),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Edit, &Wheel);
  }
  EXPECT_TRUE(Edit.hasAcceptableInput());
  Edit.setFormat(NumValidator::Hex);
  Edit.setText("0000000000000000000000ff");
  Edit.setCursorPosition(1);
  QSignalSpy Rejected(&Edit, &QLineEdit::inputRejected);
  QTest::keyClick(&Edit, Qt::Key_Up); // a unit of 16^23: no step can stay in 32 bits
  EXPECT_EQ(Edit.text(), "0000000000000000000000ff");
  EXPECT_EQ(Rejected.count(), 1);
}

TEST_F(MisuseTest, AStepOnAVeryLongTextIsRight) {
  // A pasted decimal of a quarter of a million digits; the step is linear in it.
  const QString Digits(250000, u'3');
  Edit.setText("0." + Digits);
  Edit.setCursorPosition(3); // after the first decimal
  QTest::keyClick(&Edit, Qt::Key_Up);
  EXPECT_EQ(Edit.text(), "0.4" + Digits.mid(1));
}

TEST_F(MisuseTest, ADeletedValidatorIsReplacedWithTheSameSettings) {
  Edit.setFormat(NumValidator::Int);
  Edit.setRange(0, 100);
  delete Edit.numValidator();
  QTest::keyClicks(&Edit, "42x"); // the letter is refused by the replacement
  EXPECT_EQ(Edit.text(), "42");
  ASSERT_NE(Edit.numValidator(), nullptr);
  EXPECT_EQ(Edit.numValidator()->maximum(), 100);
  EXPECT_EQ(Edit.validator(), Edit.numValidator());
}

TEST(NumLabelMisuse, HugeLabelsAndCaptionsStayWithinWhatAWidgetCanBe) {
  NumLabel Label;
  Label.resize(QWIDGETSIZE_MAX, 40); // its frame is drawn, not kept as an image
  QImage Part(200, 40, QImage::Format_ARGB32_Premultiplied);
  Part.fill(Qt::white);
  Label.render(&Part, QPoint(), QRegion(0, 0, 200, 40));
  EXPECT_NE(Part.pixelColor(0, 20), QColor(Qt::white)); // the frame's left edge

  NumLabel Long;
  Long.setPrefix(QString(4 * 1024 * 1024, u'W')); // some 50 million pixels of caption
  EXPECT_EQ(Long.sizeHint().width(), QWIDGETSIZE_MAX);
}

} // namespace

namespace {

TEST_F(MisuseTest, SetValidatorAdoptsANumValidatorAndRefusesAnyOther) {
  QIntValidator Other(0, 10);
  Edit.setValidator(&Other); // refused: the field keeps its own
  EXPECT_EQ(Edit.validator(), Edit.numValidator());
  static_cast<QLineEdit&>(Edit).setValidator(&Other); // refused at the next event
  QTest::keyClicks(&Edit, "1e3");
  EXPECT_EQ(Edit.validator(), Edit.numValidator());
  EXPECT_EQ(Edit.text(), "1e3");
  NumValidator Hex(NumValidator::Hex, 0, 255);
  Edit.setValidator(&Hex); // adopted, with its settings
  EXPECT_EQ(Edit.numValidator(), &Hex);
  EXPECT_EQ(Edit.format(), NumValidator::Hex);
  Edit.clear();
  QTest::keyClicks(&Edit, "ffg"); // a letter no hexadecimal digit
  EXPECT_EQ(Edit.text(), "ff");
}

} // namespace

namespace {

TEST_F(MisuseTest, UndoDoesNotBringBackATextOfOldSettings) {
  Edit.setFormat(NumValidator::Float);
  Edit.setRange(0, 100);
  QTest::keyClicks(&Edit, "97");
  QTest::keyClick(&Edit, Qt::Key_Backspace);
  Edit.setRange(0, 10); // "9" stays
  QTest::keyClick(&Edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Edit.text(), "9");
  EXPECT_TRUE(Edit.hasAcceptableInput());
  // Nor redo, after new settings of an empty field (found by fuzzing).
  Edit.clear();
  Edit.stepBy(-40); // "-40", in Float
  QTest::keyClick(&Edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Edit.text(), "");
  Edit.setFormat(NumValidator::Hex);
  QTest::keyClick(&Edit, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Edit.text(), "");
}

} // namespace

namespace {

using numwidgets::NumSpinBox;

// Key events sent as a user's, the release only to a widget still there.
void PressKey(const QPointer<QWidget>& Widget, Qt::Key Key, const QString& Text = QString(),
              Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QKeyEvent Press(QEvent::KeyPress, Key, Modifiers, Text);
  QApplication::sendEvent(Widget, &Press);
  if (Widget.isNull()) return;
  QKeyEvent Release(QEvent::KeyRelease, Key, Modifiers, Text);
  QApplication::sendEvent(Widget, &Release);
}

void TypeKeys(const QPointer<QWidget>& Widget, const QString& Keys) {
  for (const QChar C : Keys) {
    if (Widget.isNull()) return;
    const int Key = C.isLetter()  ? Qt::Key_A + (C.toUpper().unicode() - 'A')
                    : C.isDigit() ? Qt::Key_0 + (C.unicode() - '0')
                    : C == u'-'   ? Qt::Key_Minus
                                  : Qt::Key_Period;
    PressKey(Widget, static_cast<Qt::Key>(Key), QString(C));
  }
}

void InputMethodText(QWidget* Widget, const QString& Text) {
  QInputMethodEvent Event;
  Event.setCommitString(Text);
  QApplication::sendEvent(Widget, &Event);
}

void Wheel(const QPointer<QWidget>& Widget) {
  QWheelEvent Event(QPointF(5, 5), Widget->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Widget, &Event);
}

// Triggers the context menu's action whose text starts with Start (its
// steps come once the menu has gone).
void MenuAction(QWidget* Widget, const QString& Start) {
  QContextMenuEvent Event(QContextMenuEvent::Keyboard, QPoint(5, 5), Widget->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(Widget, &Event);
  auto* Popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(Popup, nullptr);
  for (QAction* A : Popup->actions())
    if (A->text().remove(u'&').startsWith(Start)) A->trigger();
  Popup->close();
  QCoreApplication::processEvents();
}

// A handler that deletes its field, from every signal the field emits and
// after every kind of edit: nothing of the field is used afterwards (the
// sanitizers see to it), as QDoubleSpinBox survives the same.
template <class Field> struct DeleteRow {
  using Edit = std::function<void(Field*, QWidget* Other)>;
  DeleteRow(const char* N, std::function<void(Field*)> A, Edit E, std::function<void(Field*)> S = {})
      : Name(N), Arm(std::move(A)), Act(std::move(E)), Setup(std::move(S)) {}
  const char* Name;
  std::function<void(Field*)> Arm;   // connects a delete
  Edit Act;                          // the user's edit
  std::function<void(Field*)> Setup; // before the delete is connected
};

template <class Field, class Signal> std::function<void(Field*)> DeleteOn(Signal S) {
  return [S](Field* F) { QObject::connect(F, S, F, [F] { delete F; }); };
}

// With assistive technology listening too: Qt's accessibility cache holds
// the field while the text changes.
template <class Field> void RunDeleteRows(const std::vector<DeleteRow<Field>>& Rows) {
  const auto Handler = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
  QAccessible::setActive(true);
  for (const DeleteRow<Field>& R : Rows) {
    SCOPED_TRACE(R.Name);
    QWidget Window;
    auto* Layout = new QVBoxLayout(&Window);
    QPointer<Field> F = new Field;
    F->setDecimalSeparator(NumValidator::Dot);
    F->setFormat(NumValidator::Float); // typed digits are values (in Exp they wait for an exponent)
    auto* Other = new QLineEdit;
    Layout->addWidget(F);
    Layout->addWidget(Other);
    Window.show();
    QApplication::setActiveWindow(&Window);
    F->setFocus();
    if (R.Setup) R.Setup(F);
    R.Arm(F);
    R.Act(F, Other);
    QCoreApplication::processEvents();
    EXPECT_TRUE(F.isNull());
  }
  QAccessible::installUpdateHandler(Handler);
  QAccessible::setActive(false);
}

TEST(FieldDeletedFromItsHandler, NumSpinBoxIsNotUsedAfterwards) {
  using S = NumSpinBox;
  const std::vector<DeleteRow<S>> Rows = {
      {"editingFinished on Return", DeleteOn<S>(&S::editingFinished),
       [](S* F, QWidget*) { TypeKeys(F, "7"), PressKey(F, Qt::Key_Return); }},
      {"valueChanged on Return", DeleteOn<S>(&S::valueChanged),
       [](S* F, QWidget*) { F->setKeyboardTracking(false), TypeKeys(F, "7"), PressKey(F, Qt::Key_Return); }},
      {"valueChanged while typing", DeleteOn<S>(&S::valueChanged), [](S* F, QWidget*) { TypeKeys(F, "75"); }},
      {"valueEdited while typing", DeleteOn<S>(&S::valueEdited), [](S* F, QWidget*) { TypeKeys(F, "75"); }},
      {"textChanged while typing", DeleteOn<S>(&S::textChanged), [](S* F, QWidget*) { TypeKeys(F, "75"); }},
      {"inputRejected of a refused key", DeleteOn<S>(&S::inputRejected),
       [](S* F, QWidget*) { TypeKeys(F, "x"); }},
      {"inputRejected of a corrected commit", DeleteOn<S>(&S::inputRejected),
       [](S* F, QWidget*) { F->selectAll(), TypeKeys(F, "-"), PressKey(F, Qt::Key_Return); }},
      {"editingFinished at focus out", DeleteOn<S>(&S::editingFinished),
       [](S* F, QWidget* O) { TypeKeys(F, "7"), O->setFocus(); }},
      {"valueChanged at focus out", DeleteOn<S>(&S::valueChanged),
       [](S* F, QWidget* O) { F->setKeyboardTracking(false), TypeKeys(F, "7"), O->setFocus(); }},
      {"valueChanged of Up", DeleteOn<S>(&S::valueChanged), [](S* F, QWidget*) { PressKey(F, Qt::Key_Up); }},
      {"valueChanged of the wheel", DeleteOn<S>(&S::valueChanged), [](S* F, QWidget*) { Wheel(F); }},
      {"valueChanged of the menu's step", DeleteOn<S>(&S::valueChanged),
       [](S* F, QWidget*) { MenuAction(F, "Step Up"); }},
      {"valueChanged of a paste", DeleteOn<S>(&S::valueChanged),
       [](S* F, QWidget*) {
         QGuiApplication::clipboard()->setText("42");
         F->selectAll();
         PressKey(F, Qt::Key_V, QString(), Qt::ControlModifier);
       }},
      {"valueChanged of undo", DeleteOn<S>(&S::valueChanged),
       [](S* F, QWidget*) { PressKey(F, Qt::Key_Z, QString(), Qt::ControlModifier); },
       [](S* F) { TypeKeys(F, "7"); }},
      {"rangeChanged", DeleteOn<S>(&S::rangeChanged), [](S* F, QWidget*) { F->setRange(0, 10); }},
      {"formatChanged", DeleteOn<S>(&S::formatChanged),
       [](S* F, QWidget*) { F->setFormat(NumValidator::Hex); }},
      {"prefixChanged", DeleteOn<S>(&S::prefixChanged), [](S* F, QWidget*) { F->setPrefix("U = "); }},
      {"valueChanged of a settings change", DeleteOn<S>(&S::valueChanged),
       [](S* F, QWidget*) { F->setRange(0, 10); }, [](S* F) { F->setValue(50); }},
      {"valueChanged of an input method's text", DeleteOn<S>(&S::valueChanged),
       [](S* F, QWidget*) { F->selectAll(), InputMethodText(F, "7"); }},
      {"valueChanged of a program's text on the line edit", DeleteOn<S>(&S::valueChanged),
       [](S* F, QWidget*) { F->findChild<QLineEdit*>()->setText("42"); }},
      {"valueChanged of the menu's Undo", DeleteOn<S>(&S::valueChanged),
       [](S* F, QWidget*) { MenuAction(F, "Undo"); }, [](S* F) { F->selectAll(), TypeKeys(F, "7"); }},
      {"valueChanged of an arrow clicked", DeleteOn<S>(&S::valueChanged),
       [](S* F, QWidget*) {
         QStyleOptionSpinBox Option;
         Option.initFrom(F);
         Option.subControls = QStyle::SC_SpinBoxUp;
         const QRect Up = F->style()->subControlRect(QStyle::CC_SpinBox, &Option, QStyle::SC_SpinBoxUp, F);
         QPointer<QWidget> W = F;
         QTest::mousePress(W, Qt::LeftButton, Qt::NoModifier, Up.center());
         if (W) QTest::mouseRelease(W, Qt::LeftButton, Qt::NoModifier, Up.center());
       }},
  };
  RunDeleteRows(Rows);
}

TEST(FieldDeletedFromItsHandler, NumEditIsNotUsedAfterwards) {
  using E = NumEdit;
  const std::vector<DeleteRow<E>> Rows = {
      {"editingFinished on Return", DeleteOn<E>(&E::editingFinished),
       [](E* F, QWidget*) { TypeKeys(F, "7"), PressKey(F, Qt::Key_Return); }},
      {"returnPressed", DeleteOn<E>(&E::returnPressed),
       [](E* F, QWidget*) { TypeKeys(F, "7"), PressKey(F, Qt::Key_Return); }},
      {"valueChanged on Return", DeleteOn<E>(&E::valueChanged),
       [](E* F, QWidget*) { F->setKeyboardTracking(false), TypeKeys(F, "7"), PressKey(F, Qt::Key_Return); }},
      {"valueChanged while typing", DeleteOn<E>(&E::valueChanged), [](E* F, QWidget*) { TypeKeys(F, "75"); }},
      {"valueEdited while typing", DeleteOn<E>(&E::valueEdited), [](E* F, QWidget*) { TypeKeys(F, "75"); }},
      {"hasValueChanged while typing", DeleteOn<E>(&E::hasValueChanged),
       [](E* F, QWidget*) { TypeKeys(F, "75"); }},
      {"inputRejected of a corrected commit", DeleteOn<E>(&QLineEdit::inputRejected),
       [](E* F, QWidget*) { TypeKeys(F, "-"), PressKey(F, Qt::Key_Return); }},
      {"editingFinished at focus out", DeleteOn<E>(&E::editingFinished),
       [](E* F, QWidget* O) { TypeKeys(F, "7"), O->setFocus(); }},
      {"valueChanged at focus out", DeleteOn<E>(&E::valueChanged),
       [](E* F, QWidget* O) { F->setKeyboardTracking(false), TypeKeys(F, "7"), O->setFocus(); }},
      {"valueChanged of Up", DeleteOn<E>(&E::valueChanged), [](E* F, QWidget*) { PressKey(F, Qt::Key_Up); },
       [](E* F) { F->setValue(5), F->setCursorPosition(1); }},
      {"valueChanged of the wheel", DeleteOn<E>(&E::valueChanged), [](E* F, QWidget*) { Wheel(F); },
       [](E* F) { F->setValue(5), F->setCursorPosition(1); }},
      {"valueChanged of the menu's step", DeleteOn<E>(&E::valueChanged),
       [](E* F, QWidget*) { MenuAction(F, "Step Up"); },
       [](E* F) { F->setValue(5), F->setCursorPosition(1); }},
      {"rangeChanged", DeleteOn<E>(&E::rangeChanged), [](E* F, QWidget*) { F->setRange(0, 10); }},
      {"formatChanged", DeleteOn<E>(&E::formatChanged),
       [](E* F, QWidget*) { F->setFormat(NumValidator::Hex); }, [](E* F) { F->setValue(50); }},
      {"valueChanged of a settings change", DeleteOn<E>(&E::valueChanged),
       [](E* F, QWidget*) { F->setRange(0, 10); }, [](E* F) { F->setValue(50); }},
      {"valueChanged of an input method's text", DeleteOn<E>(&E::valueChanged),
       [](E* F, QWidget*) { InputMethodText(F, "7"); }},
      {"valueChanged of QLineEdit::insert", DeleteOn<E>(&E::valueChanged),
       [](E* F, QWidget*) { static_cast<QLineEdit*>(F)->insert("5"); }},
      {"valueChanged of the menu's Undo", DeleteOn<E>(&E::valueChanged),
       [](E* F, QWidget*) { MenuAction(F, "Undo"); },
       [](E* F) { F->setValue(5), F->selectAll(), TypeKeys(F, "7"); }},
      {"valueChanged of undo", DeleteOn<E>(&E::valueChanged),
       [](E* F, QWidget*) { PressKey(F, Qt::Key_Z, QString(), Qt::ControlModifier); },
       [](E* F) { F->setValue(5), F->selectAll(), TypeKeys(F, "7"); }},
      {"valueChanged of a paste", DeleteOn<E>(&E::valueChanged),
       [](E* F, QWidget*) {
         QGuiApplication::clipboard()->setText("42");
         PressKey(F, Qt::Key_V, QString(), Qt::ControlModifier);
       }},
  };
  RunDeleteRows(Rows);
}

} // namespace
