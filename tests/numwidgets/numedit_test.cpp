// NumEdit driven as a user drives it: real key events, the clipboard, the
// wheel, undo; its signals counted with QSignalSpy.
#include "numwidgets/numedit.h"
#include "numwidgets/numlabel.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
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

TEST_F(NumEditTest, TypingEmitsOnceForEveryAcceptedKeyAndRefusesTheRest) {
  Edit->setRange(-100, 100);
  Type("-1.5e1");
  EXPECT_EQ(Edit->text(), "-1.5e1");
  EXPECT_EQ(TakeValues(), (std::vector<double>{0, -1, -1, -1.5, -1.5, -15}));
  Type("x");  // no number
  Type("0");  // -1.5e10: out of the range
  EXPECT_EQ(Edit->text(), "-1.5e1");
  EXPECT_EQ(Rejected->count(), 2);
  EXPECT_TRUE(TakeValues().empty());
  EXPECT_EQ(Edit->value(), -15);
  EXPECT_TRUE(Edit->hasValue());
}

TEST_F(NumEditTest, EmptyingTheFieldLeavesNoValueOrIsRefused) {
  Type("7");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Edit->text(), "");
  EXPECT_FALSE(Edit->hasValue());
  EXPECT_EQ(TakeValues(), (std::vector<double>{7, 0}));
  Edit->setAcceptsEmpty(false);
  Type("7");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Edit->text(), "7");
  EXPECT_EQ(Rejected->count(), 1);
}

TEST_F(NumEditTest, UndoRedoAndPasteGoThroughTheCheck) {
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
  Edit->paste(); // out of the range
  EXPECT_EQ(Edit->text(), "");
  QGuiApplication::clipboard()->setText("500");
  Edit->paste();
  EXPECT_EQ(Edit->text(), "500");
  EXPECT_EQ(Edit->value(), 500);
}

TEST_F(NumEditTest, FixPointReformatsAsYouTypeAndUndoTakesBackTypingAndReformatTogether) {
  Edit->setFormat(NumValidator::FixPoint);
  Edit->setRange(-1000, 1000);
  Type("1");
  EXPECT_EQ(Edit->text(), "1.00");
  EXPECT_EQ(Edit->cursorPosition(), 1);
  Type("2");
  EXPECT_EQ(Edit->text(), "12.00");
  EXPECT_EQ(TakeValues(), (std::vector<double>{1, 12})); // once per keystroke, with the shown value
  Edit->setCursorPosition(5);
  Type("9"); // a third decimal: "12.009" is shown as "12.01"
  EXPECT_EQ(Edit->text(), "12.01");
  EXPECT_EQ(TakeValues(), (std::vector<double>{12.01}));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Edit->text(), "12.00");
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Edit->text(), "12.01");
}

TEST_F(NumEditTest, InputMethodTextIsChecked) {
  Edit->setRange(0, 100);
  QInputMethodEvent Good;
  Good.setCommitString("42");
  QApplication::sendEvent(Edit, &Good);
  EXPECT_EQ(Edit->text(), "42");
  QInputMethodEvent Bad;
  Bad.setCommitString("7");
  QApplication::sendEvent(Edit, &Bad); // 427
  EXPECT_EQ(Edit->text(), "42");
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
  EXPECT_EQ(TakeValues(), (std::vector<double>{10, 0}));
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
  Type("1,5");
  EXPECT_EQ(Edit->value(), 1.5);
  Type(".");
  EXPECT_EQ(Edit->text(), "1,5");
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

  Edit->setDigitStepping(false);
  Key(Qt::Key_Up);
  EXPECT_EQ(Edit->text(), "52");
}

TEST_F(NumEditTest, ARefusalShowsAFadingOutline) {
  Edit->setRange(0, 9);
  Type("5");
  // A pixel of the border, away from the caret and the text.
  const auto Border = [this] {
    const QImage Image = Edit->grab().toImage();
    return Image.pixelColor(Image.width() / 2, 1);
  };
  const QColor Before = Border();
  Type("5");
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
