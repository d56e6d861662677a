// Sequences of what a user and a program do to the Qt face's field: a
// NumEdit, and a NumValidator in a plain QLineEdit, driven by key events
// (any text, editing and stepping keys, Return, undo and redo), pastes of any
// Unicode (lone and paired surrogates included), caret moves, wheel deltas of
// any size, commits, and the program's setValue (NaN and infinities
// included), setRange, setFormat (also values outside the enumeration),
// setDecimals, setDecimalSeparator, correctionMode and keyboardTracking, the
// quantities' settings (unit, angle form and decimals, digit groups, locale),
// the program's setText (also through QLineEdit), the deletion of the field's
// validator, and the deletion of the field from one of its handlers (the run
// ends there). Undo and redo follow settings changes as often as any edit.
//
// Properties after every step:
//   - nothing is thrown and nothing is undefined (the sanitizers), also
//     after a handler deleted the field;
//   - neither field shows a text that its validator calls Invalid;
//   - with keyboard tracking on (since the last commit), an Acceptable
//     non-empty text is the field's value and hasValue() is true, or it is
//     the text of a value that setValue wrote and the field keeps in full
//     (textFromValue(value())), or it still awaits its scale;
//   - the empty text is no value;
//   - valueChanged came only with a value that differs from the one before
//     (NaN, the no-value state, differs from every value), never with NaN,
//     and with value() as it then was.
#include "qtfields.h"

#include "numwidgets/numedit.h"
#include "numwidgets/numvalidator_p.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

using fuzz::Check;
using fuzz::DeleteAtSignal;
using fuzz::DeleteLater;
using fuzz::DeleteNow;
using fuzz::Key;
using fuzz::TakeText;
using fuzz::TakeValue;

// The characters of numbers, quantities and angles that typed and pasted
// texts are mostly made of.
constexpr char16_t Common[] = u"0123456789.,-+eE$%&abcdefABCDEF kmuMGTPVa:'\"\u00B5\u00B0\u2032\u2033\u2009";
using numwidgets::NumEdit;
using numwidgets::NumValidator;

QApplication* App = nullptr;
// NUMEDIT_FUZZ_TRACE set: each step is printed, to follow a finding.
const bool Trace = std::getenv("NUMEDIT_FUZZ_TRACE") != nullptr;

bool NotInvalid(const QLineEdit& Edit) {
  const QValidator* V = Edit.validator();
  if (V == nullptr) return true;
  QString Text = Edit.text();
  int Pos = Edit.cursorPosition();
  return V->validate(Text, Pos) != QValidator::Invalid;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  App = new QApplication(*Argc, *Argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz::TInput In(Data, Size);
  QWidget Window;
  const QPointer<NumEdit> Edit = new NumEdit(&Window);
  auto* Plain = new QLineEdit(&Window);
  auto* PlainValidator = new NumValidator(Plain);
  Plain->setValidator(PlainValidator);
  Window.show();
  Edit->setFocus();

  bool Emitted = false;
  // Keyboard tracking has been on since the last commit: the value follows
  // every Acceptable text.
  bool Tracked = true;
  double LastEmitted = Edit->value();
  QObject::connect(Edit, &NumEdit::valueChanged, [&](double V) {
    Check(!std::isnan(V), "valueChanged with NaN");
    Check(!(V == LastEmitted), "valueChanged without a change");
    Check(V == Edit->value(), "valueChanged with another value than value()");
    LastEmitted = V;
    Emitted = true;
  });
  QObject::connect(Edit, &NumEdit::hasValueChanged, [&] {
    if (std::isnan(Edit->value())) LastEmitted = Edit->value(); // no value: any next one is a change
  });

  static const int Keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,     Qt::Key_Right,
                             Qt::Key_Home,      Qt::Key_End,    Qt::Key_Return,   Qt::Key_Up,
                             Qt::Key_Down,      Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Enter};
  for (int Step = 0; Step < 64 && In.Left() > 0 && Edit; ++Step) {
    QLineEdit* Target = (In.Take<uint8_t>() & 7) == 0 ? Plain : static_cast<QLineEdit*>(Edit);
    const int Op = In.Take<uint8_t>() % 17;
    if (Trace)
      std::fprintf(stderr, "step %d: op %d on %s, text '%s' (format %d, [%.17g, %.17g], value %.17g)\n", Step,
                   Op, Target == Plain ? "plain" : "edit", Edit->text().toStdString().c_str(),
                   static_cast<int>(Edit->format()), Edit->minimum(), Edit->maximum(), Edit->value());
    switch (Op) {
    case 0:
    case 1: // typing
      for (const QChar C : TakeText(In, 24, Common))
        if (!Key(Target, 0, Qt::NoModifier, QString(C))) break;
      break;
    case 2: // a paste or drop: one edit of any text
      Target->insert(TakeText(In, 24, Common));
      break;
    case 3:
      Key(Target, Keys[In.Take<uint8_t>() % std::size(Keys)]);
      break;
    case 4:
      Key(Target, (In.Take<uint8_t>() & 1) ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
      break;
    case 5:
      Target->setCursorPosition(In.Take<uint16_t>() % (Target->text().size() + 1));
      if (In.Take<uint8_t>() & 1) Target->selectAll();
      break;
    case 6: {
      QWheelEvent Wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, In.Take<int32_t>()), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(Edit, &Wheel);
      break;
    }
    case 7:
      Edit->setValue(TakeValue(In));
      break;
    case 8: {
      const double A = TakeValue(In), B = TakeValue(In);
      Edit->setRange(A, B);
      PlainValidator->setRange(A, B);
      Plain->setText(QString()); // a QLineEdit judges neither its text nor its undo history again
      break;
    }
    case 9: {
      const auto F = static_cast<NumValidator::Format>(In.Take<uint8_t>() % 12);
      Edit->setFormat(F);
      PlainValidator->setFormat(F);
      Plain->setText(QString()); // a QLineEdit judges neither its text nor its undo history again
      break;
    }
    case 10: {
      const int D = In.Take<int8_t>();
      Edit->setDecimals(D);
      PlainValidator->setDecimals(D);
      Plain->setText(QString()); // a QLineEdit judges neither its text nor its undo history again
      break;
    }
    case 11: {
      const auto S = static_cast<NumValidator::Separator>(In.Take<uint8_t>() % 5);
      Edit->setDecimalSeparator(S);
      PlainValidator->setDecimalSeparator(S);
      Plain->setText(QString()); // a QLineEdit judges neither its text nor its undo history again
      break;
    }
    case 12: {
      const auto Pick = In.Take<uint8_t>();
      // Each call may end in a handler that deletes the field.
      if (Pick & 1) Edit->setProperty("correctionMode", (Pick >> 1) % 3); // 2 is none
      if (Pick & 2) Edit->setKeyboardTracking(!Edit->keyboardTracking());
      if ((Pick & 4) && Edit) Edit->setAcceptsEmpty(!Edit->acceptsEmpty());
      if ((Pick & 8) && Edit) {
        Edit->interpretText();
        if (Edit) Tracked = Edit->keyboardTracking(); // the commit took the text's value
      }
      if (Pick == 0xFF && Edit) delete Edit->numValidator();
      break;
    }
    case 13:
      Edit->stepBy(In.Take<int8_t>());
      break;
    case 14: { // the quantities' settings, the same on both fields
      static const QString Units[] = {"", "V", "m", "Pa", "T", "min", "eV", "\u03A9", "m2", "k V"};
      static const QLocale Locales[] = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                        QLocale(QLocale::French, QLocale::France)};
      const auto Pick = In.Take<uint8_t>();
      const auto Apply = [&](auto Write) {
        if (!Edit) return; // deleted by a handler of the setting
        Write(*Edit->numValidator());
        Write(*PlainValidator);
        Plain->setText(QString()); // a QLineEdit judges neither its text nor its undo history again
      };
      switch (Pick % 5) {
      case 0:
        Edit->setUnit(Units[(Pick >> 3) % std::size(Units)]);
        Apply([&](NumValidator& V) { V.setUnit(Edit->unit()); });
        break;
      case 1:
        Edit->setAngleForm(static_cast<NumValidator::AngleForm>((Pick >> 3) % 4));
        Apply([&](NumValidator& V) { V.setAngleForm(Edit->angleForm()); });
        break;
      case 2:
        Edit->setAngleDecimals((Pick >> 3) % 12 - 2);
        Apply([&](NumValidator& V) { V.setAngleDecimals(Edit->angleDecimals()); });
        break;
      case 3:
        Edit->setGroupSeparators(!Edit->groupSeparators());
        Apply([&](NumValidator& V) { V.setGroupSeparators(Edit->groupSeparators()); });
        break;
      case 4:
        Edit->setLocale(Locales[(Pick >> 3) % std::size(Locales)]);
        Apply([&](NumValidator& V) { V.setLocale(Edit->locale()); });
        break;
      }
      break;
    }
    case 15: // a handler that deletes the field at its next signal
      DeleteAtSignal(Edit.data(), In.Take<uint8_t>(), DeleteNow{&NumEdit::valueChanged},
                     DeleteNow{&NumEdit::valueEdited}, DeleteNow{&NumEdit::hasValueChanged},
                     DeleteNow{&QLineEdit::editingFinished}, DeleteNow{&QLineEdit::returnPressed},
                     // QLineEdit's own signals come from inside its line control
                     DeleteLater{&QLineEdit::textChanged}, DeleteLater{&QLineEdit::inputRejected});
      break;
    case 16: { // a program's text, also through QLineEdit, or a .ui file's
      const QString Text = TakeText(In, 24, Common);
      const auto Pick = In.Take<uint8_t>() % 3;
      if (Pick == 0) Edit->setText(Text);
      if (Pick == 1) static_cast<QLineEdit*>(Edit)->setText(Text);
      if (Pick == 2) Edit->setProperty("text", Text);
      break;
    }
    }
    // The queued signals of changes Qt's line edit made on its own, paints
    // (the marks), and deletions.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!Edit) break;
    // No value (setValue(NaN) on a field that had none shown tells nobody):
    // any value after it is a change.
    if (std::isnan(Edit->value())) LastEmitted = Edit->value();
    const std::string Shown = Edit->text().toStdString();
    Check(NotInvalid(*Edit), "NumEdit shows an Invalid text", Shown);
    Check(NotInvalid(*Plain), "the line edit shows an Invalid text", Plain->text().toStdString());
    Check(Edit->validator() == Edit->numValidator() && Edit->numValidator() != nullptr,
          "NumEdit lost its validator");
    Check(!Edit->text().isEmpty() || !Edit->hasValue(), "the empty text with a value");
    if (!Edit->keyboardTracking()) Tracked = false;
    if (Tracked) {
      QString Text = Edit->text();
      int Pos = 0;
      const bool Awaits = numwidgets::NumValidatorAccess::judge(*Edit->numValidator(), Text).awaitsScale;
      if (!Text.isEmpty() && !Awaits && Edit->numValidator()->validate(Text, Pos) == QValidator::Acceptable) {
        Check(Edit->hasValue(), "an Acceptable text without a value", Shown);
        const double Read = Edit->numValidator()->valueFromText(Text);
        Check(Read == Edit->value() || Text == Edit->textFromValue(Edit->value()),
              "value() is neither the Acceptable text's number nor shown by it", Shown);
      }
    }
  }
  (void)Emitted;
  return 0;
}
