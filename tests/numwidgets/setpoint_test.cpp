// Setpoints as an instrument panel takes them: a text typed into NumEdit,
// NumSpinBox or a NumDelegate's editor from an empty field, then Return.
// Whatever the keys, the value committed never has another magnitude than
// the text typed: a key is read as meant, or kept and marked as no value and
// the commit corrects it, or refused where it can never belong.
#include "numwidgets/numdelegate.h"
#include "numwidgets/numedit.h"
#include "numwidgets/numspinbox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using numwidgets::NumEdit;
using numwidgets::NumSpinBox;
using numwidgets::NumValidator;

struct Settings {
  NumValidator::Format Format;
  double Low, High;
  const char* Unit = "";
};

const Settings Ohms{NumValidator::Engineering, 1, 10e6, "\u03A9"};
const Settings SmallOhms{NumValidator::Engineering, 0.1, 10e6, "\u03A9"};
const Settings Float100{NumValidator::Float, 100, 200};
const Settings FixPoint{NumValidator::FixPoint, -1e6, 1e6};

template <class Field> void Apply(Field& F, const Settings& S) {
  F.setFormat(S.Format);
  F.setDecimalSeparator(NumValidator::Dot);
  F.setRange(S.Low, S.High);
  F.setUnit(QString::fromUtf8(S.Unit));
}

// What a field did with the keys: the text before Return, the values it
// reported while typing, and after Return its value and whether the commit
// was refused.
struct Outcome {
  QString Typed;
  QString State;
  std::vector<double> Reported;
  double Committed = 0;
  double LastReported = 0; // after Return: what a device wired to valueChanged holds
  int Rejected = 0;
};

template <class Field> Outcome TypeAndCommit(Field& F, const QString& Keys) {
  QWidget Window;
  auto* Layout = new QVBoxLayout(&Window);
  F.setParent(&Window);
  Layout->addWidget(&F);
  Window.show();
  QApplication::setActiveWindow(&Window);
  F.setFocus();
  F.selectAll(); // a spin box always shows a value: the user types over it
  QSignalSpy Values(&F, &Field::valueChanged);
  QSignalSpy Rejected(&F, &Field::inputRejected);
  QTest::keyClicks(&F, Keys);
  Outcome O;
  O.Typed = F.text();
  O.State = F.property("numState").toString();
  for (const auto& Args : Values) O.Reported.push_back(Args.at(0).toDouble());
  Rejected.clear();
  QTest::keyClick(&F, Qt::Key_Return);
  O.Committed = F.value();
  O.LastReported = Values.isEmpty() ? std::nan("") : Values.last().at(0).toDouble();
  O.Rejected = static_cast<int>(Rejected.size());
  F.setParent(nullptr);
  return O;
}

struct Row {
  Settings S;
  const char* Keys;
  const char* Typed;  // the text kept, without prefix or suffix
  const char* State;  // numState while it is shown
  double Value;       // committed at Return; NaN: corrected, with inputRejected
};

const double Corrected = std::nan("");

const Row Hazards[] = {
    {Ohms, "22M", "22M", "outOfRange", Corrected},
    {Ohms, "4K7", "4K7", "", 4700},
    {Ohms, "4R7", "4R7", "", 4.7},
    {SmallOhms, "R47", "R47", "", 0.47},
    {Ohms, "R47", "R47", "outOfRange", Corrected},
    {Ohms, "4k7", "4k7", "", 4700},
    {Ohms, "2M2", "2M2", "", 2.2e6},
    {Ohms, "4,7k", "4,7k", "", 4700},
    {Ohms, "100 pF", "100 pF", "foreignUnit", Corrected},
    {Float100, "12.34", "12.34", "outOfRange", Corrected},
    {FixPoint, "-0", "-0", "", 0},
    {{NumValidator::Float, 0, 100}, "1,5", "1,5", "notANumber", Corrected}, // never 15
    {{NumValidator::Int, 0, 100}, "4.2", "4.2", "notANumber", Corrected},   // never 42
};

template <class Field> void CheckHazards(const char* Name) {
  for (const Row& R : Hazards) {
    Field F;
    Apply(F, R.S);
    const double Before = F.value();
    const Outcome O = TypeAndCommit(F, QString::fromUtf8(R.Keys));
    const std::string Where = std::string(Name) + " " + R.Keys;
    EXPECT_TRUE(O.Typed.contains(QString::fromUtf8(R.Typed))) << Where << ": shows " << O.Typed.toStdString();
    EXPECT_EQ(O.State, QString::fromUtf8(R.State)) << Where;
    if (std::isnan(R.Value)) {
      EXPECT_EQ(O.Rejected, 1) << Where;
      EXPECT_EQ(O.Committed, Before) << Where << ": corrected to the previous value";
      // A digit typed on the way may have been reported (keyboard tracking);
      // the correction then reports the value before the edit again.
      if (!O.Reported.empty()) EXPECT_EQ(O.LastReported, Before) << Where;
    } else {
      EXPECT_EQ(O.Rejected, 0) << Where;
      EXPECT_DOUBLE_EQ(O.Committed, R.Value) << Where;
      EXPECT_FALSE(std::signbit(O.Committed)) << Where;
    }
  }
}

class Setpoints : public testing::Test {};

TEST_F(Setpoints, HazardsHoldInNumEdit) { CheckHazards<NumEdit>("NumEdit"); }
TEST_F(Setpoints, HazardsHoldInNumSpinBox) { CheckHazards<NumSpinBox>("NumSpinBox"); }

TEST_F(Setpoints, FixPointZeroHasNoSign) {
  NumEdit Edit;
  Apply(Edit, FixPoint);
  TypeAndCommit(Edit, "-0");
  EXPECT_EQ(Edit.text(), "0.00");
}

TEST_F(Setpoints, HazardsHoldInADelegatesEditor) {
  for (const Row& R : Hazards) {
    QStandardItemModel Model(1, 1);
    const QModelIndex Cell = Model.index(0, 0);
    const double Held = R.S.Low > 0 ? R.S.Low * 1.5 : 1;
    Model.setData(Cell, Held);
    numwidgets::NumDelegate Delegate;
    Delegate.setFormat(R.S.Format);
    Delegate.setRange(R.S.Low, R.S.High);
    Delegate.setUnit(QString::fromUtf8(R.S.Unit));
    Delegate.setDecimalMark(numwidgets::NumLabel::DotMark);
    QTableView View;
    View.setModel(&Model);
    View.setItemDelegate(&Delegate);
    View.show();
    QApplication::setActiveWindow(&View);
    View.edit(Cell);
    auto* Editor = View.findChild<NumEdit*>();
    ASSERT_NE(Editor, nullptr);
    Editor->setDecimalSeparator(NumValidator::Dot);
    Editor->selectAll();
    QTest::keyClicks(Editor, QString::fromUtf8(R.Keys));
    QSignalSpy Rejected(Editor, &NumEdit::inputRejected);
    QTest::keyClick(Editor, Qt::Key_Return);
    EXPECT_EQ(Rejected.size(), std::isnan(R.Value) ? 1 : 0) << R.Keys;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double Now = Model.data(Cell).toDouble();
    if (std::isnan(R.Value))
      EXPECT_EQ(Now, Held) << R.Keys << ": the model keeps its value";
    else
      EXPECT_DOUBLE_EQ(Now, R.Value) << R.Keys;
  }
}

// Random keys over the characters a user types into such fields. A key is
// refused only for what it is at its place, never for the magnitude it
// gives: the same field over the widest range refuses it too (signs aside,
// which a range may rule out). And a commit that takes the text without
// refusing it commits the value the text shown reads as.
TEST_F(Setpoints, NoKeySequenceCommitsAnotherMagnitude) {
  const Settings All[] = {Ohms, Float100, FixPoint, {NumValidator::Exp, -1000, 1000}, {NumValidator::Int, 0, 100}};
  const QString Alphabet = QString::fromUtf8("0123456789.,-+ekKMmuR \u03A9");
  std::mt19937 Random(28);
  for (const Settings& S : All) {
    NumValidator Wide(S.Format, -1.7e308, 1.7e308);
    Wide.setDecimalSeparator(NumValidator::Dot);
    Wide.setUnit(QString::fromUtf8(S.Unit));
    for (int Round = 0; Round < 150; ++Round) {
      QWidget Window;
      auto* Layout = new QVBoxLayout(&Window);
      auto& Edit = *new NumEdit;
      Apply(Edit, S);
      Layout->addWidget(&Edit);
      Window.show();
      QApplication::setActiveWindow(&Window);
      Edit.setFocus();
      QString Keys;
      const int Length = 1 + static_cast<int>(Random() % 7);
      for (int I = 0; I < Length; ++I) {
        const QChar Key = Alphabet[static_cast<qsizetype>(Random() % Alphabet.size())];
        Keys += Key;
        const QString Before = Edit.text();
        if (Key.unicode() < 0x80)
          QTest::keyClicks(&Edit, QString(Key));
        else // beyond what QTest maps to keys: the key event with its text
          QTest::sendKeyEvent(QTest::Click, &Edit, Qt::Key_unknown, QString(Key), Qt::NoModifier);
        if (Edit.text() != Before || Key == '-' || Key == '+') continue;
        QString Whole = Before + Key;
        int Caret = static_cast<int>(Whole.size());
        EXPECT_EQ(Wide.validate(Whole, Caret), QValidator::Invalid)
            << S.Format << " [" << S.Low << ", " << S.High << "] refused '" << Key.toLatin1() << "' after '"
            << Before.toStdString() << "' for its magnitude";
      }
      const QString Shown = Edit.text();
      QSignalSpy Rejected(&Edit, &NumEdit::inputRejected);
      QTest::keyClick(&Edit, Qt::Key_Return);
      if (Rejected.isEmpty() && Edit.hasValue() && !Shown.isEmpty()) {
        const double Read = Edit.numValidator()->valueFromText(Shown);
        if (!std::isnan(Read))
          EXPECT_DOUBLE_EQ(Edit.value(), Read) << S.Format << " '" << Keys.toStdString() << "' shown as '"
                                                << Shown.toStdString() << "'";
      }
    }
  }
}

} // namespace
