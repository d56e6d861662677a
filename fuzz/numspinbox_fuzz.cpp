// Sequences of what a user and a program do to NumSpinBox: key events (any
// text, editing and stepping keys with and without Ctrl, Return), caret
// moves, wheel deltas of any size, steps of any count and step type, commits,
// and the program's setValue (NaN and infinities included), setRange,
// setFormat (also values outside the enumeration), setDecimals,
// setSingleStep (any double), prefix, suffix (also beyond QLineEdit's
// default length), special value text, wrapping, correctionMode and
// keyboardTracking, undo and redo after settings changes, the program's
// setText on the line edit, and the deletion of the spin box from one of its
// handlers (the run ends there).
//
// Properties after every step:
//   - nothing is thrown and nothing is undefined (the sanitizers), also
//     after a handler deleted the spin box;
//   - the spin box never shows a text that it calls Invalid;
//   - its value is a number within [minimum, maximum] or NaN (no value),
//     and where the format can show no value of the range, the number part
//     is empty (or the special value text shows);
//   - a value shown keeps its prefix and suffix whole;
//   - valueChanged came only with a value that differs from the one before
//     (NaN differs from every value), never with NaN, and with value() as
//     it then was.
#include "qtfields.h"

#include "numwidgets/numspinbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace {

using fuzz::Check;
using fuzz::DeleteAtSignal;
using fuzz::DeleteLater;
using fuzz::DeleteNow;
using fuzz::Key;
using fuzz::TakeText;
using fuzz::TakeValue;

// The characters of numbers that typed texts, prefixes and suffixes are
// mostly made of.
constexpr char16_t Common[] = u"0123456789.,-+eE$%&abcdefABCDEF V";
using numwidgets::NumSpinBox;
using numwidgets::NumValidator;

QApplication* App = nullptr;
// NUMSPINBOX_FUZZ_TRACE set: each step is printed, to follow a finding.
const bool Trace = std::getenv("NUMSPINBOX_FUZZ_TRACE") != nullptr;

// The spin box's protected line edit, for caret moves.
struct Probe : NumSpinBox {
  using NumSpinBox::lineEdit;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  App = new QApplication(*Argc, *Argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz::TInput In(Data, Size);
  QWidget Window;
  const QPointer<Probe> Spin = new Probe;
  Spin->setParent(&Window);
  Window.show();
  Spin->setFocus();

  double LastEmitted = Spin->value();
  QObject::connect(Spin, &NumSpinBox::valueChanged, [&](double V) {
    Check(!std::isnan(V), "valueChanged with NaN");
    Check(!(V == LastEmitted), "valueChanged without a change");
    Check(V == Spin->value(), "valueChanged with another value than value()");
    LastEmitted = V;
  });
  QObject::connect(Spin, &NumSpinBox::hasValueChanged, [&] {
    if (!Spin->hasValue()) LastEmitted = Spin->value(); // no value: any next one is a change
  });

  static const int Keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,     Qt::Key_Right,
                             Qt::Key_Home,      Qt::Key_End,    Qt::Key_Return,   Qt::Key_Up,
                             Qt::Key_Down,      Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Enter};
  for (int Step = 0; Step < 64 && In.Left() > 0 && Spin; ++Step) {
    const int Op = In.Take<uint8_t>() % 17;
    if (Trace)
      std::fprintf(stderr, "step %d: op %d, text '%s', value %.17g in [%.17g, %.17g], format %d\n", Step, Op,
                   Spin->text().toStdString().c_str(), Spin->value(), Spin->minimum(), Spin->maximum(),
                   static_cast<int>(Spin->format()));
    switch (Op) {
    case 0:
    case 1: // typing
      for (const QChar C : TakeText(In, 12, Common))
        if (!Key(Spin, 0, Qt::NoModifier, QString(C))) break;
      break;
    case 2: {
      const auto Pick = In.Take<uint8_t>();
      Key(Spin, Keys[Pick % std::size(Keys)], (Pick & 0x80) ? Qt::ControlModifier : Qt::NoModifier);
      break;
    }
    case 3:
      Spin->lineEdit()->setCursorPosition(In.Take<uint16_t>() % (Spin->text().size() + 1));
      if (In.Take<uint8_t>() & 1) Spin->selectAll();
      break;
    case 4: {
      QWheelEvent Wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, In.Take<int32_t>()), Qt::NoButton,
                        (In.Take<uint8_t>() & 1) ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase,
                        false);
      QApplication::sendEvent(Spin, &Wheel);
      break;
    }
    case 5:
      Spin->setValue(TakeValue(In));
      break;
    case 6: {
      const double A = TakeValue(In), B = TakeValue(In);
      Spin->setRange(A, B);
      break;
    }
    case 7:
      Spin->setFormat(static_cast<NumValidator::Format>(In.Take<uint8_t>() % 10));
      break;
    case 8:
      Spin->setDecimals(In.Take<int8_t>());
      if (Spin) Spin->setDecimalSeparator(static_cast<NumValidator::Separator>(In.Take<uint8_t>() % 5));
      break;
    case 9:
      Spin->setStepType(static_cast<NumSpinBox::StepType>(In.Take<uint8_t>() % 6));
      Spin->setSingleStep(TakeValue(In));
      break;
    case 10: {
      const auto Pick = In.Take<uint8_t>();
      // Now and then beyond QLineEdit's default maxLength of 32767.
      const QString Long = (Pick & 0x30) == 0x30 ? QString(33000, u'p') : QString();
      // Each call may end in a handler that deletes the spin box.
      if (Pick & 1) Spin->setPrefix(Long + TakeText(In, 12, Common));
      if ((Pick & 2) && Spin) Spin->setSuffix(TakeText(In, 12, Common) + Long);
      if ((Pick & 4) && Spin) Spin->setSpecialValueText(TakeText(In, 12, Common));
      if ((Pick & 8) && Spin) Spin->setWrapping(!Spin->wrapping());
      break;
    }
    case 11: {
      const auto Pick = In.Take<uint8_t>();
      // Each call may end in a handler that deletes the spin box.
      if (Pick & 1) Spin->setProperty("correctionMode", (Pick >> 1) % 3); // 2 is none
      if (Pick & 8) Spin->setKeyboardTracking(!Spin->keyboardTracking());
      if ((Pick & 16) && Spin) Spin->interpretText();
      if ((Pick & 32) && Spin) Spin->clear();
      break;
    }
    case 12:
      Spin->stepBy(In.Take<int32_t>());
      break;
    case 13:
      Spin->stepBy(In.Take<int8_t>());
      break;
    case 14: // undo and redo, after whatever changed the settings
      Key(Spin, (In.Take<uint8_t>() & 1) ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
      break;
    case 15: // a handler that deletes the spin box at its next signal
      DeleteAtSignal(Spin.data(), In.Take<uint8_t>(), DeleteNow{&NumSpinBox::valueChanged},
                     DeleteNow{&NumSpinBox::valueEdited}, DeleteNow{&NumSpinBox::textChanged},
                     DeleteNow{&NumSpinBox::inputRejected}, DeleteNow{&NumSpinBox::hasValueChanged},
                     DeleteNow{&QAbstractSpinBox::editingFinished});
      break;
    case 16: // a program's text on the line edit
      Spin->lineEdit()->setText(TakeText(In, 12, Common));
      break;
    }
    // The queued signals of changes Qt's line edit made on its own, paints
    // (the marks), and deletions.
    if (Spin) QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!Spin) break;
    const std::string Shown = Spin->text().toStdString();
    QString Text = Spin->text();
    int Pos = Spin->lineEdit()->cursorPosition();
    Check(Spin->validate(Text, Pos) != QValidator::Invalid, "NumSpinBox shows an Invalid text", Shown);
    const double V = Spin->value();
    // A range that the format can show no value of (Int in [1e300, 1e300])
    // leaves an empty text.
    if (!Spin->hasValue())
      Check(std::isnan(V), "no value but a number");
    else if (Spin->minimum() <= Spin->maximum())
      Check(V >= Spin->minimum() && V <= Spin->maximum(), "the value is outside the range", Shown);
    else
      Check(Spin->cleanText().isEmpty() || Spin->text() == Spin->specialValueText(),
            "a range without values shows a number", Shown);
    if (Spin->hasValue() && Text == Spin->lineEdit()->text() && Text != Spin->specialValueText())
      Check(Text.startsWith(Spin->prefix()) && Text.endsWith(Spin->suffix()), "an affix was cut", Shown);
  }
  return 0;
}
