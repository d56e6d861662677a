#include "numwidgets/numspinbox.h"
#include "numwidgets/fieldshared_p.h"
#include "numwidgets/novalue_p.h"
#include "numwidgets/numvalidator_p.h"
#include "numwidgets/stepsequence_p.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace numwidgets {
namespace {

// The step types that walk a sequence of values, by StepType.
constexpr SequenceKind SequenceOf[] = {SequenceKind::Linear, SequenceKind::Linear, SequenceKind::Decade,
                                       SequenceKind::OneTwoFive, SequenceKind::Adaptive};
// stepBy indexes this table with m_stepType, so a step type added without an entry would read past
// its end. The entry for DigitAtCaret merely fills its place, as stepBy handles that type before
// the lookup.
static_assert(std::size(SequenceOf) == NumSpinBox::Adaptive + 1, "a sequence for every step type");

// A step's result within [Low, High]: it stops at the bound it passes, and
// with wrapping a step from that bound onward goes to the other bound.
double Bound(double Value, double Old, double Low, double High, bool Wrapping) {
  // With range 0 to 10 and wrapping, a step from 8 to 13 stops at 10, and the next one, from 10 to
  // 15, gives 0. Without wrapping it stays at 10.
  if (Value > High) return Wrapping && Old == High ? Low : High;
  if (Value < Low) return Wrapping && Old == Low ? High : Low;
  return Value;
}

// How many characters of a bound's text the size hints measure, as
// QAbstractSpinBox does.
constexpr int MeasuredCharacters = 18;

} // namespace

NumSpinBox::NumSpinBox(QWidget* parent) : QAbstractSpinBox(parent), m_noValueText(defaultNoValueText()) {
  // The wheel does not take the focus: scrolling a panel over the spin box
  // changes nothing (see wheelEvent).
  setFocusPolicy(Qt::StrongFocus);
  m_validator = std::make_unique<NumValidator>();
  m_validator->setAcceptsEmpty(false);
  m_validator->setLocale(locale());
  connect(m_validator.get(), &QValidator::changed, this, &NumSpinBox::validatorChanged);
  QLineEdit* Edit = lineEdit();
  // A number reads from left to right whatever the layout direction.
  Edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText);
  // No affix, however long, cuts the number (QLineEdit's default is 32767).
  Edit->setMaxLength(INT_MAX);
  connect(Edit, &QLineEdit::textChanged, this, &NumSpinBox::onEdited);
  connect(Edit, &QLineEdit::cursorPositionChanged, this, &NumSpinBox::onCaretMoved);
  connect(Edit, &QLineEdit::inputRejected, this, [this] {
    m_pendingRejected = true;
    // From inside Qt's line control: once it is done.
    if (m_keyDepth == 0)
      QMetaObject::invokeMethod(
          this, [this] { announce(); }, Qt::QueuedConnection);
  });
  showValue(0, true);
  m_pendingText = false; // no textChanged for the first text
  markText(NumValidator::NoProblem);
}

NumSpinBox::~NumSpinBox() {
  // The line edit goes after this part of the spin box.
  lineEdit()->disconnect(this);
  m_validator->disconnect(this);
}

// The validator's settings: written there, announced here; the value then
// follows them (validatorChanged).
template <class Get, class Set, class Value, class Signal>
void NumSpinBox::forward(Get get, Set set, Value value, Signal signal) {
  NumValidator& Validator = *m_validator;
  const auto Before = (Validator.*get)();
  const bool Outer = std::exchange(m_forwarding, true);
  (Validator.*set)(value);
  m_forwarding = Outer;
  const auto After = (Validator.*get)();
  if (After == Before) return;
  const QPointer<NumSpinBox> Self(this);
  emit(this->*signal)(After);
  if (Self) validatorChanged(); // unless a handler deleted the spin box
}

NumValidator::Format NumSpinBox::format() const { return m_validator->format(); }
void NumSpinBox::setFormat(NumValidator::Format format) {
  forward(&NumValidator::format, &NumValidator::setFormat, format, &NumSpinBox::formatChanged);
}
NumValidator::Separator NumSpinBox::decimalSeparator() const { return m_validator->decimalSeparator(); }
void NumSpinBox::setDecimalSeparator(NumValidator::Separator separator) {
  forward(&NumValidator::decimalSeparator, &NumValidator::setDecimalSeparator, separator,
          &NumSpinBox::decimalSeparatorChanged);
}
int NumSpinBox::decimals() const { return m_validator->decimals(); }
void NumSpinBox::setDecimals(int decimals) {
  forward(&NumValidator::decimals, &NumValidator::setDecimals, decimals, &NumSpinBox::decimalsChanged);
}

QString NumSpinBox::unit() const { return m_validator->unit(); }
void NumSpinBox::setUnit(const QString& unit) {
  forward(&NumValidator::unit, &NumValidator::setUnit, unit, &NumSpinBox::unitChanged);
}
NumValidator::AngleForm NumSpinBox::angleForm() const { return m_validator->angleForm(); }
void NumSpinBox::setAngleForm(NumValidator::AngleForm form) {
  forward(&NumValidator::angleForm, &NumValidator::setAngleForm, form, &NumSpinBox::angleFormChanged);
}
int NumSpinBox::angleDecimals() const { return m_validator->angleDecimals(); }
void NumSpinBox::setAngleDecimals(int decimals) {
  forward(&NumValidator::angleDecimals, &NumValidator::setAngleDecimals, decimals,
          &NumSpinBox::angleDecimalsChanged);
}
bool NumSpinBox::groupSeparators() const { return m_validator->groupSeparators(); }
void NumSpinBox::setGroupSeparators(bool on) {
  forward(&NumValidator::groupSeparators, &NumValidator::setGroupSeparators, on,
          &NumSpinBox::groupSeparatorsChanged);
}

double NumSpinBox::minimum() const { return m_validator->minimum(); }
double NumSpinBox::maximum() const { return m_validator->maximum(); }
void NumSpinBox::setMinimum(double minimum) { setRange(minimum, std::max(minimum, maximum())); }
void NumSpinBox::setMaximum(double maximum) { setRange(std::min(minimum(), maximum), maximum); }
void NumSpinBox::setRange(double minimum, double maximum) {
  const double Low = this->minimum(), High = this->maximum();
  const bool Outer = std::exchange(m_forwarding, true);
  m_validator->setRange(minimum, maximum);
  m_forwarding = Outer;
  if (this->minimum() == Low && this->maximum() == High) return;
  const QPointer<NumSpinBox> Self(this);
  emit rangeChanged(this->minimum(), this->maximum());
  if (Self) validatorChanged();
}

void NumSpinBox::validatorChanged() {
  if (m_forwarding) return;
  m_sizeHint = m_minimumSizeHint = QSize();
  updateGeometry();
  showValue(m_value, true);
  // No settings change leaves a history: undo would bring back texts of the
  // old settings that the new ones refuse (also where the text stays as it
  // is: "0°" + Backspace, Float, undo).
  QLineEdit* Edit = lineEdit();
  const int Caret = Edit->cursorPosition();
  {
    const QSignalBlocker Blocker(Edit);
    Edit->setText(Edit->text());
    Edit->setCursorPosition(Caret);
  }
  announce();
}

void NumSpinBox::setStepType(QAbstractSpinBox::StepType type) {
  setStepType(type == QAbstractSpinBox::AdaptiveDecimalStepType ? Adaptive : Linear);
}

void NumSpinBox::setNoValueText(const QString& text) {
  if (text == m_noValueText) return;
  m_noValueText = text;
  const QPointer<NumSpinBox> Self(this);
  emit noValueTextChanged(text);
  if (!Self) return;
  m_sizeHint = m_minimumSizeHint = QSize();
  if (hasValue()) return;
  showValue(m_value, true);
  announce();
}

void NumSpinBox::setStepType(StepType type) {
  if (type < DigitAtCaret || type > Adaptive) {
    qWarning("NumSpinBox::setStepType: %d is no step type", static_cast<int>(type));
    return;
  }
  // The member is written before the comparison, so a slot that reads stepType() during the signal
  // already gets the new type.
  if (std::exchange(m_stepType, type) != type) emit stepTypeChanged(type);
}

void NumSpinBox::setSingleStep(double step) {
  // Negative, infinite and NaN steps are refused; 0 is accepted and handed to the step sequence as
  // it is.
  if (!std::isfinite(step) || step < 0) {
    qWarning("NumSpinBox::setSingleStep: %g is no step; it stays %g", step, m_singleStep);
    return;
  }
  if (std::exchange(m_singleStep, step) != step) emit singleStepChanged(step);
}

void NumSpinBox::setPrefix(const QString& prefix) {
  if (prefix == m_prefix) return;
  m_prefix = prefix;
  const QPointer<NumSpinBox> Self(this);
  emit prefixChanged(prefix);
  if (Self) validatorChanged();
}

void NumSpinBox::setSuffix(const QString& suffix) {
  if (suffix == m_suffix) return;
  m_suffix = suffix;
  const QPointer<NumSpinBox> Self(this);
  emit suffixChanged(suffix);
  if (Self) validatorChanged();
}

void NumSpinBox::setSpecialValueText(const QString& text) {
  if (text == specialValueText()) return;
  QAbstractSpinBox::setSpecialValueText(text);
  const QPointer<NumSpinBox> Self(this);
  emit specialValueTextChanged(text);
  if (Self) validatorChanged();
}

void NumSpinBox::setWrapping(bool on) {
  // QAbstractSpinBox stores this flag but has no signal for its change, so the comparison and the
  // signal are added here; the two setters below do the same.
  if (on == wrapping()) return;
  QAbstractSpinBox::setWrapping(on);
  update(); // the arrows' states
  emit wrappingChanged(on);
}

void NumSpinBox::setAccelerated(bool on) {
  if (on == isAccelerated()) return;
  QAbstractSpinBox::setAccelerated(on);
  emit acceleratedChanged(on);
}

void NumSpinBox::setKeyboardTracking(bool on) {
  if (on == keyboardTracking()) return;
  QAbstractSpinBox::setKeyboardTracking(on);
  emit keyboardTrackingChanged(on);
}

static_assert(int{CorrectionModeProperty::CorrectToPreviousValue} ==
                  int{QAbstractSpinBox::CorrectToPreviousValue} &&
              int{CorrectionModeProperty::CorrectToNearestValue} ==
                  int{QAbstractSpinBox::CorrectToNearestValue});

void NumSpinBox::setCorrectionModeProperty(CorrectionModeProperty::Mode mode) {
  const int Mode = static_cast<int>(mode);
  if (Mode != CorrectToPreviousValue && Mode != CorrectToNearestValue) {
    qWarning("NumSpinBox::setCorrectionMode: %d is no correction mode", Mode);
    return;
  }
  setCorrectionMode(static_cast<CorrectionMode>(Mode));
}

void NumSpinBox::setCorrectionMode(CorrectionMode mode) {
  if (mode != CorrectToPreviousValue && mode != CorrectToNearestValue) {
    qWarning("NumSpinBox::setCorrectionMode: %d is no correction mode", static_cast<int>(mode));
    return;
  }
  if (mode == correctionMode()) return;
  QAbstractSpinBox::setCorrectionMode(mode);
  emit correctionModeChanged(mode);
}

QString NumSpinBox::numberOf(const QString& text) const {
  const qsizetype Affixes = m_prefix.size() + m_suffix.size();
  // The length test keeps one character from counting for both ends: with prefix "a" and suffix
  // "a", the text "a" starts and ends rightly but is too short, and is returned whole. So is a
  // text that lacks either part, such as the special text.
  if (text.size() < Affixes || !text.startsWith(m_prefix) || !text.endsWith(m_suffix)) return text;
  return text.mid(m_prefix.size(), text.size() - Affixes);
}

QString NumSpinBox::cleanText() const { return numberOf(lineEdit()->displayText()); }

QString NumSpinBox::textFromValue(double value) const { return m_validator->textFromValue(value); }

double NumSpinBox::valueFromText(const QString& text) const {
  double Value = 0;
  // Judging the text also reads its number, which counts only when the text is acceptable. For
  // other texts the validator's own reading decides.
  if (NumValidatorAccess::classify(*m_validator, text, Value) == QValidator::Acceptable) return Value;
  return m_validator->valueFromText(text);
}

QValidator::State NumSpinBox::validate(QString& input, int& pos) const {
  const QString Special = specialValueText();
  if (!Special.isEmpty() && input == Special) return QValidator::Acceptable;
  if (!hasValue() && input == m_noValueText) return QValidator::Acceptable;
  // Missing prefix and suffix are put back, as QDoubleSpinBox does.
  if (!m_prefix.isEmpty() && !input.startsWith(m_prefix)) {
    input.prepend(m_prefix);
    pos += static_cast<int>(m_prefix.size());
  }
  if (!m_suffix.isEmpty() && !input.endsWith(m_suffix)) input.append(m_suffix);
  double Value = 0;
  return NumValidatorAccess::classify(*m_validator, numberOf(input), Value);
}

void NumSpinBox::fixup(QString& input) const {
  const QString Special = specialValueText();
  if (!Special.isEmpty() && input == Special) return;
  int Pos = 0;
  QString Whole = input;
  validate(Whole, Pos); // puts prefix and suffix back
  QString Number = numberOf(Whole);
  m_validator->fixup(Number);
  input = m_prefix + Number + m_suffix;
}

double NumSpinBox::valueOfText(const QString& text) const {
  // The no-value text (back by undo) stands for no value.
  if (showsNoValue(text)) return std::numeric_limits<double>::quiet_NaN();
  const QString Special = specialValueText();
  if (!Special.isEmpty() && text == Special) {
    // A number typed that reads as the special text is that number ("5"
    // with the special text "5"), as in QSpinBox.
    double Number = 0;
    if (NumValidatorAccess::classify(*m_validator, numberOf(text), Number) == QValidator::Acceptable)
      return Number;
    return minimum();
  }
  return valueFromText(numberOf(text));
}

void NumSpinBox::setValue(double value) {
  if (QThread::currentThread() != thread()) {
    // Widgets live in their own thread; the write goes there.
    QMetaObject::invokeMethod(
        this, [this, value] { setValue(value); }, Qt::QueuedConnection);
    return;
  }
  // A program's write, also from a handler of the user's edit: no
  // valueEdited, so that a handler writing read-backs does not loop.
  const int UserDepth = std::exchange(m_userDepth, 0);
  m_editing = false;
  showValue(value, true);
  if (announce()) m_userDepth = UserDepth;
}

void NumSpinBox::showValue(double value, bool exact) {
  if (std::isnan(value)) {
    showNoValue();
    return;
  }
  value = WithinRange(value, minimum(), maximum());
  const QString Number = textFromValue(value);
  double Shown = 0;
  // In full when exact, a sign the text does not show too (-0.001 shows
  // "0.00" and stays -0.001); else the value of the text.
  if (!exact && NumValidatorAccess::classify(*m_validator, Number, Shown) == QValidator::Acceptable)
    value = Shown;
  m_value = value == 0 ? 0.0 : value;
  const QString Special = specialValueText();
  showText(!Special.isEmpty() && m_value == minimum() ? Special : m_prefix + Number + m_suffix, -1);
}

void NumSpinBox::showNoValue() {
  m_value = std::numeric_limits<double>::quiet_NaN();
  showText(m_noValueText, -1);
}

NumValidator::Problem NumSpinBox::problemOf(const QString& text) const {
  if (text == m_shownText) return NumValidator::NoProblem;
  QString Whole = text;
  int Pos = 0;
  if (validate(Whole, Pos) != QValidator::Intermediate) return NumValidator::NoProblem;
  const NumValidator::Problem Problem = NumValidatorAccess::judge(*m_validator, numberOf(Whole)).problem;
  return Problem == NumValidator::NoProblem ? NumValidator::Unfinished : Problem;
}

void NumSpinBox::markText(NumValidator::Problem problem) {
  if (problem == m_problem && property("numState").isValid()) return;
  m_problem = problem;
  ShowProblem(*this, problem, m_ownDescription);
}

void NumSpinBox::showText(const QString& text, int caret) {
  QLineEdit* Edit = lineEdit();
  m_shownText = text;
  m_lastGood = text;
  markText(NumValidator::NoProblem);
  const QString Old = Edit->text();
  if (text != Old) {
    int Cursor = Edit->cursorPosition();
    const auto Selected = Edit->selectedText().size();
    {
      // Not the user's edit: QAbstractSpinBox and onEdited keep out.
      const QSignalBlocker Blocker(Edit);
      Edit->setText(text);
    }
    if (caret < 0) {
      // As QAbstractSpinBox keeps it: within the number, the selection kept.
      const int Begin = static_cast<int>(m_prefix.size());
      const int End = std::max(Begin, static_cast<int>(text.size() - m_suffix.size()));
      Cursor = Old.isEmpty() ? Begin : std::clamp(Cursor, Begin, End);
      const QSignalBlocker Blocker(Edit);
      if (Selected > 0)
        Edit->setSelection(Cursor, static_cast<int>(std::min<qsizetype>(Selected, End - Cursor)));
      else
        Edit->setCursorPosition(Cursor);
    }
    // Emitted by announce, once the spin box is done with itself.
    m_pendingText = true;
  }
  if (caret >= 0) {
    const QSignalBlocker Blocker(Edit);
    Edit->setCursorPosition(caret);
  }
  update(); // the arrows follow the value
}

bool NumSpinBox::announce() {
  const bool Moved = !(m_value == m_announcedValue) && !(std::isnan(m_value) && std::isnan(m_announcedValue));
  if (Moved && m_userDepth > 0) m_pendingEdited = true;
  // While Qt's line edit and QAbstractSpinBox handle a key (or change the
  // text), they go on using the spin box after the change: the signals wait
  // until they are done (the end of holdingSignals, or a queued call), so
  // that a handler may delete the spin box.
  if (m_keyDepth > 0) return true;
  const QPointer<NumSpinBox> Self(this);
  if (std::exchange(m_pendingRejected, false)) {
    emit inputRejected();
    if (!Self) return false;
  }
  if (std::exchange(m_pendingText, false)) {
    emit textChanged(lineEdit()->displayText());
    if (!Self) return false;
  }
  if (!Moved) return true;
  const bool HasMoved = std::isnan(m_value) != std::isnan(m_announcedValue);
  const double Value = m_value;
  m_announcedValue = Value;
  const bool Edited = std::exchange(m_pendingEdited, false);
  if (HasMoved) {
    emit hasValueChanged(hasValue());
    if (!Self) return false;
  }
  if (!hasValue()) return true; // no valueChanged carries NaN
  return AnnounceValue(this, Value, Edited);
}

template <class Change> bool NumSpinBox::holdingSignals(Change&& change) {
  const QPointer<NumSpinBox> Self(this);
  ++m_keyDepth;
  change();
  if (!Self) return false;
  // Qt's line control can change the text without telling it (a refused key
  // after undo and redo leaves "11\u00001" in Qt 6.4): the text is checked
  // after every change.
  if (lineEdit()->text() != m_lastGood) judgeText(lineEdit()->text());
  --m_keyDepth;
  return announce();
}

template <class Change> bool NumSpinBox::userEdit(Change&& change) {
  ++m_userDepth;
  if (!holdingSignals(std::forward<Change>(change))) return false;
  --m_userDepth;
  return true;
}

void NumSpinBox::onEdited(const QString& text) {
  if (!m_editing) {
    m_editing = true;
    m_startValue = m_value;
  }
  if (m_keyDepth == 0) {
    // A change that Qt's line edit makes on its own (a drop, the standard
    // menu's actions, a program's text on the line edit): it goes on using
    // the spin box after textChanged, so the signals come from a queued
    // call, which a deleted spin box does not receive.
    ++m_keyDepth;
    judgeText(text);
    --m_keyDepth;
    QMetaObject::invokeMethod(
        this, [this] { announce(); }, Qt::QueuedConnection);
    return;
  }
  judgeText(text);
}

void NumSpinBox::judgeText(const QString& text) {
  m_stepText.clear();
  QLineEdit* Edit = lineEdit();
  QString Whole = text;
  int Pos = Edit->cursorPosition();
  const QValidator::State State = validate(Whole, Pos);
  if (State == QValidator::Invalid) {
    // A text the check refuses is never shown, whatever brought it (Qt's
    // line control after undo and redo, a program's setText on the line
    // edit): the last good text comes back.
    const int Caret = std::min(Edit->cursorPosition(), static_cast<int>(m_lastGood.size()));
    {
      const QSignalBlocker Blocker(Edit);
      Edit->setText(m_lastGood);
      Edit->setCursorPosition(Caret);
    }
    m_pendingRejected = true;
    return;
  }
  m_lastGood = text;
  markText(problemOf(text));
  m_pendingText = true;
  if (!keyboardTracking() || State != QValidator::Acceptable) return;
  // A text that a letter typed next could still scale ("4.7" on its way to
  // "4.7k") is reported at its commit only.
  const QString Special = specialValueText();
  if ((Special.isEmpty() || Whole != Special) &&
      NumValidatorAccess::judge(*m_validator, numberOf(Whole)).awaitsScale)
    return;
  const double Value = valueOfText(Whole);
  if (std::isnan(Value)) return; // an override of valueFromText that reads no number
  m_value = WithinRange(Value, minimum(), maximum());
  ++m_userDepth;
  announce(); // held: records the user's edit
  --m_userDepth;
}

void NumSpinBox::onCaretMoved(int, int newPos) {
  // The caret keeps out of prefix and suffix, but for a selection.
  QLineEdit* Edit = lineEdit();
  if (Edit->hasSelectedText() || Edit->text() == specialValueText() || showsNoValue(Edit->text())) return;
  const int Begin = static_cast<int>(m_prefix.size());
  const int End = static_cast<int>(Edit->text().size() - m_suffix.size());
  if (End < Begin) return;
  const int Pos = std::clamp(newPos, Begin, End);
  if (Pos != newPos) {
    const QSignalBlocker Blocker(Edit);
    Edit->setCursorPosition(Pos);
  }
}

bool NumSpinBox::takeText() {
  const QString Text = lineEdit()->displayText();
  if (Text == m_shownText) return false;
  QString Whole = Text;
  int Pos = lineEdit()->cursorPosition();
  if (validate(Whole, Pos) == QValidator::Acceptable) {
    showValue(valueOfText(Whole), true);
    return false;
  }
  QString Fixed = Whole;
  fixup(Fixed);
  if (validate(Fixed, Pos) == QValidator::Acceptable) {
    showValue(valueOfText(Fixed), true);
    return false;
  }
  // Not to be completed: corrected, which refuses what the user typed.
  const QString Number = numberOf(Whole);
  const bool Typed = !Number.trimmed().isEmpty();
  if (correctionMode() == CorrectToNearestValue) {
    if (const auto Read = NumValidatorAccess::classifier(*m_validator).LenientValue(toCheckText(Number))) {
      showValue(*Read, false);
      return Typed;
    }
  }
  // A number kept as no value (out of the range, a foreign unit) goes back
  // to the value before the user's edit began, never to one keyboard
  // tracking took on the way ("4" of "45" in [0, 30]).
  const bool Kept = std::exchange(m_editing, false) && m_validator->problem(Number) > NumValidator::Unfinished;
  showValue(Kept ? m_startValue : m_value, true);
  return Typed;
}

void NumSpinBox::interpretText() {
  ++m_userDepth; // the commit is the user's edit
  const bool Corrected = takeText();
  m_editing = false;
  if (!announce()) return;
  --m_userDepth;
  if (!Corrected) return;
  if (m_keyDepth > 0)
    m_pendingRejected = true;
  else
    emit inputRejected();
}

QAbstractSpinBox::StepEnabled NumSpinBox::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  // From no value a step goes to the range's value nearest 0.
  if (wrapping() || !hasValue()) return StepUpEnabled | StepDownEnabled;
  StepEnabled Enabled = StepNone;
  if (m_value < maximum()) Enabled |= StepUpEnabled;
  if (m_value > minimum()) Enabled |= StepDownEnabled;
  return Enabled;
}

void NumSpinBox::stepBy(int steps) {
  if (isReadOnly() || steps == 0) return;
  ++m_userDepth; // a step is the user's edit
  const QPointer<NumSpinBox> Self(this);
  step(steps);
  if (!Self) return;
  m_editing = false;
  if (!announce()) return;
  --m_userDepth;
}

void NumSpinBox::step(int steps) {
  if (!hasValue() && lineEdit()->displayText() == m_shownText) {
    showValue(WithinRange(0, minimum(), maximum()), true);
    return;
  }
  // A text being edited is taken first, as in QAbstractSpinBox; an
  // unfinished one is corrected, and not stepped.
  if (lineEdit()->displayText() != m_shownText) {
    QString Whole = lineEdit()->displayText();
    int Pos = lineEdit()->cursorPosition();
    const bool Complete = validate(Whole, Pos) == QValidator::Acceptable;
    if (!Complete || m_stepType != DigitAtCaret || !hasValue()) takeText();
    if (!Complete || !hasValue()) return;
  }
  if (m_stepType == DigitAtCaret) {
    stepDigit(steps);
  } else {
    const NumValidator::Format Format = format();
    const bool Integers = Format == Int || Format == Hex || Format == Oct || Format == Bin;
    SequenceSettings Settings;
    Settings.kind = SequenceOf[m_stepType];
    Settings.singleStep = m_singleStep;
    Settings.smallestStep = Integers ? 1.0 : std::pow(10.0, -decimals());
    Settings.low = minimum();
    Settings.high = maximum();
    const double Old = m_value;
    const double Next = StepSequence(Settings, Old, steps);
    const double Bounded = Bound(Next, Old, minimum(), maximum(), wrapping());
    showValue(Bounded, false);
    // A step moves the value its way, also where the text's resolution
    // would round it back (Int 0.7 shown "1", a step of 0.1 down: 0.6).
    if (Bounded == Next && (steps > 0 ? m_value < Old : m_value > Old)) showValue(Bounded, true);
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this)) selectNumber();
  }
}

void NumSpinBox::stepDigit(int steps) {
  QLineEdit* Edit = lineEdit();
  const QString Text = Edit->displayText();
  const bool Special = !specialValueText().isEmpty() && Text == specialValueText();
  // The special text has no digits to step, so the number it stands for is stepped instead, with
  // the caret behind its last character.
  const QString Number = Special ? textFromValue(m_value) : numberOf(Text);
  const int Begin = static_cast<int>(m_prefix.size());
  const int Caret = Special ? static_cast<int>(Number.size())
                            : std::clamp(Edit->cursorPosition() - Begin, 0, static_cast<int>(Number.size()));
  // The caret counts from the number's start: in "U = 4.50 V" with prefix "U = ", position 6
  // becomes 2. An empty result means no step was made, and wrapping is tried below.
  const auto Step = StepDigitAtCaret(*m_validator, Number, Caret, steps, m_stepText, m_stepCaret);
  if (Step) {
    m_value = Step->value;
    // Shown directly and not through showValue, as the caret has to go to the place the step
    // returned.
    showText(m_prefix + Step->text + m_suffix, Begin + Step->caret);
    return;
  }
  // At a bound a step onward wraps, with the caret as far from the
  // number's end as it was.
  const bool Up = steps > 0;
  if (!wrapping() || m_value != (Up ? maximum() : minimum())) return;
  // Counting from the end keeps the caret at the same decimal place when the length changes: with
  // range 10 to 100, "100" with the caret at 2 is 1 from its end, and after the wrap the caret
  // stands at 1 in "10".
  const int FromEnd = static_cast<int>(Number.size()) - Caret;
  showValue(Up ? minimum() : maximum(), false);
  const QString Shown = numberOf(Edit->displayText());
  if (Shown != specialValueText()) {
    const QSignalBlocker Blocker(Edit);
    Edit->setCursorPosition(Begin + std::max(0, static_cast<int>(Shown.size()) - FromEnd));
  }
}

void NumSpinBox::selectNumber() {
  QLineEdit* Edit = lineEdit();
  const QString Text = Edit->displayText();
  if ((!specialValueText().isEmpty() && Text == specialValueText()) || showsNoValue(Text)) {
    Edit->selectAll();
    return;
  }
  const int Begin = static_cast<int>(m_prefix.size());
  const int End = static_cast<int>(Text.size() - m_suffix.size());
  if (End > Begin) Edit->setSelection(End, Begin - End); // the caret at the number's start, as Qt has it
}

void NumSpinBox::copyValue() {
  QString Whole = lineEdit()->displayText();
  int Pos = 0;
  double Value = m_value;
  // An edited text is copied as the number it reads as, without being committed. If it is not
  // acceptable, the clipboard keeps what it had.
  if (Whole != m_shownText) {
    if (validate(Whole, Pos) != QValidator::Acceptable) return;
    Value = valueOfText(Whole);
  }
  const QString Text = ExactValueText(*m_validator, Value);
  if (!Text.isEmpty()) QGuiApplication::clipboard()->setText(Text);
}

void NumSpinBox::paste() {
  if (isReadOnly()) return;
  const QString Text = PastedText(QGuiApplication::clipboard()->text());
  userEdit([&] { lineEdit()->insert(Text); });
}

void NumSpinBox::clear() {
  // The number goes; prefix and suffix stay, the caret between them.
  QLineEdit* Edit = lineEdit();
  holdingSignals([&] {
    Edit->setText(m_prefix + m_suffix);
    Edit->setCursorPosition(static_cast<int>(m_prefix.size()));
  });
}

void NumSpinBox::keyPressEvent(QKeyEvent* event) {
  // Copy copies the selection as shown, as in every line edit (Copy Value
  // copies the value in full); a paste comes without its blanks.
  if (event->matches(QKeySequence::Paste)) {
    paste();
    event->accept();
    return;
  }
  // The no-value text goes at the first character typed, as a placeholder
  // would.
  if (!event->text().isEmpty() && event->text().at(0).isPrint() && showsNoValue(lineEdit()->text()) &&
      !isReadOnly())
    lineEdit()->selectAll();
  const QPointer<NumSpinBox> Self(this);
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // As QAbstractSpinBox: the commit, the number selected, then
    // editingFinished and returnPressed; the key goes on to the dialog.
    // Nothing touches the spin box after a signal: a handler may delete it
    // (the key is then accepted, so that it goes nowhere else).
    interpretText();
    if (!Self) {
      event->accept();
      return;
    }
    selectNumber();
    event->ignore();
    emit editingFinished();
    if (!Self) {
      event->accept();
      return;
    }
    emit lineEdit()->returnPressed();
    if (!Self) event->accept();
    return;
  default:
    break;
  }
  // Typing, steps, undo: the user's edits.
  if (!userEdit([&] { QAbstractSpinBox::keyPressEvent(event); })) {
    event->accept();
    return;
  }
}

bool NumSpinBox::event(QEvent* event) {
  // An input method's text goes to the line edit as typing does: the user's
  // edit, its signals once the line edit is done.
  if (event->type() != QEvent::InputMethod) return QAbstractSpinBox::event(event);
  bool Handled = false;
  if (!userEdit([&] { Handled = QAbstractSpinBox::event(event); })) return true;
  return Handled;
}

void NumSpinBox::mousePressEvent(QMouseEvent* event) {
  // The arrows step here, and QAbstractSpinBox goes on using the spin box
  // after the step.
  holdingSignals([&] { QAbstractSpinBox::mousePressEvent(event); });
}

void NumSpinBox::focusInEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusInEvent(event);
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) selectNumber();
}

void NumSpinBox::focusOutEvent(QFocusEvent* event) {
  // A popup (the context menu) takes the focus for a moment: no commit.
  if (event->reason() != Qt::PopupFocusReason) {
    const QPointer<NumSpinBox> Self(this);
    interpretText();
    if (!Self) return;
  }
  QAbstractSpinBox::focusOutEvent(event);
}

#if QT_CONFIG(wheelevent)
void NumSpinBox::wheelEvent(QWheelEvent* event) {
  // Only a spin box that has the focus takes the wheel: over any other the
  // wheel scrolls what holds it.
  if (!hasFocus()) {
    event->ignore();
    return;
  }
  // 120 units a notch; finer wheels add up to whole notches, and the sum is
  // held within a few thousand notches so that no wheel can overflow it.
  const long long Sum = std::clamp<long long>(
      static_cast<long long>(m_wheelRemainder) + event->angleDelta().y(), -120LL * 1000, 120LL * 1000);
  const auto Steps = static_cast<int>(Sum / 120);
  m_wheelRemainder = static_cast<int>(Sum - Steps * 120LL);
  // Ten steps a notch with the style's step modifier (Ctrl), as
  // QAbstractSpinBox takes them.
  const auto Faster =
      static_cast<Qt::KeyboardModifier>(style()->styleHint(QStyle::SH_SpinBox_StepModifier, nullptr, this));
  if (Steps != 0 && (stepEnabled() & (Steps > 0 ? StepUpEnabled : StepDownEnabled)))
    stepBy(Faster != Qt::NoModifier && (event->modifiers() & Faster) ? Steps * 10 : Steps);
  event->accept();
}
#endif

#if QT_CONFIG(contextmenu)
void NumSpinBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* Menu = lineEdit()->createStandardContextMenu();
  Menu->setAttribute(Qt::WA_DeleteOnClose);
  // Paste as the Paste key pastes.
  for (QAction* Action : Menu->actions()) {
    if (Action->objectName() != QLatin1String("edit-paste")) continue;
    disconnect(Action, &QAction::triggered, nullptr, nullptr);
    connect(Action, &QAction::triggered, this, &NumSpinBox::paste, Qt::QueuedConnection);
  }
  QAction* CopyValue = new QAction(tr("Copy &Value"), Menu);
  connect(CopyValue, &QAction::triggered, this, &NumSpinBox::copyValue);
  QString Whole = lineEdit()->displayText();
  int Pos = 0;
  CopyValue->setEnabled(Whole == m_shownText ? hasValue() : validate(Whole, Pos) == QValidator::Acceptable);
  InsertBesideCopy(*Menu, CopyValue);
  Menu->addSeparator();
  const StepEnabled Enabled = stepEnabled();
  // Their accelerators are not Undo's; the steps come after the menu has
  // gone, so that a handler of the value may delete the spin box (and the
  // menu with it).
  QAction* Up = Menu->addAction(tr("&Step Up"), this, &NumSpinBox::stepUp, Qt::QueuedConnection);
  QAction* Down = Menu->addAction(tr("Step &Down"), this, &NumSpinBox::stepDown, Qt::QueuedConnection);
  Up->setEnabled(Enabled & StepUpEnabled);
  Down->setEnabled(Enabled & StepDownEnabled);
  Menu->popup(event->globalPos());
  event->accept();
}
#endif

void NumSpinBox::showEvent(QShowEvent* event) {
  // The spin box filters its own events ahead of the filters installed
  // before it was shown (an item view installs its delegate's on the
  // editor it makes): see eventFilter.
  removeEventFilter(this);
  installEventFilter(this);
  QAbstractSpinBox::showEvent(event);
}

bool NumSpinBox::eventFilter(QObject* watched, QEvent* event) {
  // An item view's delegate takes the editor's value when Tab or a focus
  // out reaches its filter, before the editor has seen the event; it asks a
  // QAbstractSpinBox to interpret its text first, which reaches
  // QAbstractSpinBox's own interpretText, not this one. So the text is
  // committed here, ahead of such filters, also without keyboard tracking.
  if (watched == this) {
    const bool FocusOut = event->type() == QEvent::FocusOut &&
                          static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
    const bool TabKey =
        event->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab ||
                                              static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backtab);
    if (FocusOut || TabKey) {
      const QPointer<NumSpinBox> Self(this);
      interpretText();
      if (!Self) return true; // deleted by a handler: the event goes no further
    }
  }
  return QAbstractSpinBox::eventFilter(watched, event);
}

void NumSpinBox::paintEvent(QPaintEvent* event) {
  QAbstractSpinBox::paintEvent(event);
  if (!MarksNoValue(m_problem)) return;
  // A text that is no value: the outline of a refusal, for as long as it
  // is shown.
  PaintMark(*this, 1.0);
}

void NumSpinBox::changeEvent(QEvent* event) {
  switch (event->type()) {
  case QEvent::LocaleChange:
    // validatorChanged follows; Qt goes on using the spin box (and its
    // children) after the event, so the signals come from a queued call.
    ++m_keyDepth;
    m_validator->setLocale(locale());
    --m_keyDepth;
    QMetaObject::invokeMethod(
        this, [this] { announce(); }, Qt::QueuedConnection);
    break;
  case QEvent::FontChange:
  case QEvent::StyleChange:
    m_sizeHint = m_minimumSizeHint = QSize();
    break;
  default:
    break;
  }
  QAbstractSpinBox::changeEvent(event);
}

QSize NumSpinBox::sizeHint() const {
  if (m_sizeHint.isEmpty()) {
    ensurePolished();
    const QFontMetrics Metrics(fontMetrics());
    const QString Fixed = m_prefix + m_suffix + u' ';
    int Width = 0;
    for (const double Bound : {minimum(), maximum()})
      Width =
          std::max(Width, Metrics.horizontalAdvance(textFromValue(Bound).left(MeasuredCharacters) + Fixed));
    if (!specialValueText().isEmpty()) Width = std::max(Width, Metrics.horizontalAdvance(specialValueText()));
    Width = std::max(Width, Metrics.horizontalAdvance(m_noValueText));
    Width += 2; // the caret
    QStyleOptionSpinBox Option;
    initStyleOption(&Option);
    m_sizeHint = style()->sizeFromContents(QStyle::CT_SpinBox, &Option,
                                           QSize(Width, lineEdit()->sizeHint().height()), this);
  }
  return m_sizeHint;
}

// Unlike sizeHint, this leaves out the suffix and the special text, so a tight layout may cut
// those off.
QSize NumSpinBox::minimumSizeHint() const {
  if (m_minimumSizeHint.isEmpty()) {
    ensurePolished();
    const QFontMetrics Metrics(fontMetrics());
    const QString Fixed = m_prefix + u' ';
    int Width = 0;
    for (const double Bound : {minimum(), maximum()})
      Width =
          std::max(Width, Metrics.horizontalAdvance(textFromValue(Bound).left(MeasuredCharacters) + Fixed));
    Width += 2;
    QStyleOptionSpinBox Option;
    initStyleOption(&Option);
    m_minimumSizeHint = style()->sizeFromContents(QStyle::CT_SpinBox, &Option,
                                                  QSize(Width, lineEdit()->minimumSizeHint().height()), this);
  }
  return m_minimumSizeHint;
}

} // namespace numwidgets
