/*
 * Edits a real number in a line edit with prefix and suffix, leaving format, range, unit and
 * locale to a NumValidator it owns. Numbers go out through showValue, which clamps and stores the
 * value and hands its text to showText; typed text comes back through validate and valueOfText,
 * while typing in onEdited or at a commit in takeText. m_shownText is the text the box last wrote
 * itself, so a line edit that differs from it holds an edit not yet committed. Operations that may
 * change the value save the old one, let the helpers write m_value silently, and then call
 * announce, which emits valueChanged if it differs.
 */
#include "numwidgets/numspinbox.h"
#include "numwidgets/fieldshared_p.h"
#include "numwidgets/numvalidator_p.h"
#include "numwidgets/stepsequence_p.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>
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

NumSpinBox::NumSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {
  m_validator = std::make_unique<NumValidator>();
  m_validator->setAcceptsEmpty(false);
  m_validator->setLocale(locale());
  // Connected after the first settings are made, so those do not call validatorChanged on a
  // half-built box.
  connect(m_validator.get(), &QValidator::changed, this, &NumSpinBox::validatorChanged);
  QLineEdit* Edit = lineEdit();
  // A number reads from left to right whatever the layout direction.
  Edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText);
  // This is textChanged, not textEdited, so a setText from code counts as an edit too. That is why
  // showText blocks the line edit's signals.
  connect(Edit, &QLineEdit::textChanged, this, &NumSpinBox::onEdited);
  connect(Edit, &QLineEdit::cursorPositionChanged, this, &NumSpinBox::onCaretMoved);
  showValue(0, true);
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
  // The setter runs with m_forwarding set, which makes validatorChanged return at once if the
  // validator reports the change itself. The property's own signal can then go out first, and the
  // value is shown anew once, at the end.
  NumValidator& Validator = *m_validator;
  // What the validator holds before and after is compared, not the argument, so a setting it
  // refuses is not announced and one it adjusts is announced as adjusted.
  const auto Before = (Validator.*get)();
  const bool Outer = std::exchange(m_forwarding, true);
  (Validator.*set)(value);
  // The earlier flag is put back instead of false, so that a nested call does not end the
  // suppression of the outer one.
  m_forwarding = Outer;
  const auto After = (Validator.*get)();
  if (After == Before) return;
  emit(this->*signal)(After);
  validatorChanged();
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
// A minimum above the maximum takes the maximum along: with range 0 to 10, setMinimum(20) gives 20
// to 20. setMaximum does the same downwards.
void NumSpinBox::setMinimum(double minimum) { setRange(minimum, std::max(minimum, maximum())); }
void NumSpinBox::setMaximum(double maximum) { setRange(std::min(minimum(), maximum), maximum); }
void NumSpinBox::setRange(double minimum, double maximum) {
  const double Low = this->minimum(), High = this->maximum();
  const bool Outer = std::exchange(m_forwarding, true);
  m_validator->setRange(minimum, maximum);
  m_forwarding = Outer;
  // As in forward, the bounds are read back from the validator, and nothing is announced when they
  // ended up as they were.
  if (this->minimum() == Low && this->maximum() == High) return;
  emit rangeChanged(this->minimum(), this->maximum());
  validatorChanged();
}

// Brings text, value and size hints in line with changed settings. The text is formed from
// m_value, so an edit not yet committed is replaced. The value itself changes when a new range
// clamps it, or when the new text no longer shows its sign.
void NumSpinBox::validatorChanged() {
  if (m_forwarding) return;
  m_sizeHint = m_minimumSizeHint = QSize();
  updateGeometry();
  const double Before = m_value;
  showValue(m_value, true);
  announce(Before);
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
  // The signal goes out before the line edit is rewritten, so a slot sees the new prefix() but
  // still the old text.
  emit prefixChanged(prefix);
  validatorChanged();
}

void NumSpinBox::setSuffix(const QString& suffix) {
  if (suffix == m_suffix) return;
  m_suffix = suffix;
  emit suffixChanged(suffix);
  validatorChanged();
}

void NumSpinBox::setSpecialValueText(const QString& text) {
  if (text == specialValueText()) return;
  QAbstractSpinBox::setSpecialValueText(text);
  emit specialValueTextChanged(text);
  // A value that stands at the minimum changes between its number and the special text here.
  validatorChanged();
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

// The casts between the two enumerations in the functions below rely on these equal numbers.
static_assert(int{NumSpinBox::CorrectToPreviousValue} == int{QAbstractSpinBox::CorrectToPreviousValue} &&
              int{NumSpinBox::CorrectToNearestValue} == int{QAbstractSpinBox::CorrectToNearestValue});

NumSpinBox::CorrectionMode NumSpinBox::correctionMode() const {
  return static_cast<CorrectionMode>(QAbstractSpinBox::correctionMode());
}

void NumSpinBox::setCorrectionMode(CorrectionMode mode) {
  if (mode != CorrectToPreviousValue && mode != CorrectToNearestValue) {
    qWarning("NumSpinBox::setCorrectionMode: %d is no correction mode", static_cast<int>(mode));
    return;
  }
  if (mode == correctionMode()) return;
  QAbstractSpinBox::setCorrectionMode(static_cast<QAbstractSpinBox::CorrectionMode>(mode));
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

// Read from the line edit, so during an edit this is the unfinished text, not the text of value().
QString NumSpinBox::cleanText() const { return numberOf(lineEdit()->displayText()).trimmed(); }

QString NumSpinBox::textFromValue(double value) const { return m_validator->textFromValue(value); }

double NumSpinBox::valueFromText(const QString& text) const {
  double Value = 0;
  // Judging the text also reads its number, which counts only when the text is acceptable. For
  // other texts the validator's own reading decides.
  if (NumValidatorAccess::classify(*m_validator, text, Value) == QValidator::Acceptable) return Value;
  return m_validator->valueFromText(text);
}

// Writes to both arguments, so callers that must leave the line edit alone pass copies. With
// prefix "U = " and suffix " V", the input "4.5" with the caret at 3 becomes "U = 4.5 V" with the
// caret at 7.
QValidator::State NumSpinBox::validate(QString& input, int& pos) const {
  const QString Special = specialValueText();
  // Tested before the prefix and suffix are put back, as the special text stands without them.
  if (!Special.isEmpty() && input == Special) return QValidator::Acceptable;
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

// The counterpart of showValue, which writes the special text in place of the number when the
// value equals the minimum. Both must keep to the same rule, or a commit would change the value.
double NumSpinBox::valueOfText(const QString& text) const {
  const QString Special = specialValueText();
  if (!Special.isEmpty() && text == Special) return minimum();
  return valueFromText(numberOf(text));
}

void NumSpinBox::setValue(double value) {
  if (QThread::currentThread() != thread()) {
    // Widgets live in their own thread; the write goes there.
    QMetaObject::invokeMethod(
        this, [this, value] { setValue(value); }, Qt::QueuedConnection);
    return;
  }
  // NaN differs even from itself, so once stored it would make announce report a change each time.
  if (std::isnan(value)) {
    qWarning("NumSpinBox::setValue: NaN is no value; the value stays %g", m_value);
    return;
  }
  const double Before = m_value;
  // The value is kept in full even where the text rounds it: with two decimals, 3.14159 shows
  // "3.14" and value() still returns 3.14159.
  showValue(value, true);
  announce(Before);
}

// Clamps, stores and shows a value, without announcing it. With exact the value keeps digits that
// the text does not show; without it the value becomes what the text reads as, so 3.14159 shown as
// "3.14" is stored as 3.14. If the text cannot be read back, the clamped value stays.
void NumSpinBox::showValue(double value, bool exact) {
  value = WithinRange(value, minimum(), maximum());
  const QString Number = textFromValue(value);
  double Shown = 0;
  if (NumValidatorAccess::classify(*m_validator, Number, Shown) == QValidator::Acceptable) {
    // In full, but not with a sign that the text does not show (-0.001
    // shows "0.00": 0).
    if (!exact || std::signbit(value) != std::signbit(Shown)) value = Shown;
  }
  // Turns -0.0 into 0.0.
  m_value = value == 0 ? 0.0 : value;
  const QString Special = specialValueText();
  // The stored value decides, not its text: with minimum 0 and two decimals, an exact 0.001 shows
  // "0.00" and not the special text. The -1 asks showText to keep the caret where it can.
  showText(!Special.isEmpty() && m_value == minimum() ? Special : m_prefix + Number + m_suffix, -1);
}

// Writes a text of the box's own and records it as committed. A caret of 0 or more is an exact
// position, used by stepDigit; a negative one keeps the present position within the number.
void NumSpinBox::showText(const QString& text, int caret) {
  QLineEdit* Edit = lineEdit();
  m_shownText = text;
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
      // The special text may be shorter than prefix and suffix together, and std::clamp needs its
      // upper bound not below the lower one.
      const int End = std::max(Begin, static_cast<int>(text.size() - m_suffix.size()));
      // For "U = 4.5 V" the number spans 4 to 7, so a caret at 9 goes to 7.
      Cursor = Old.isEmpty() ? Begin : std::clamp(Cursor, Begin, End);
      const QSignalBlocker Blocker(Edit);
      if (Selected > 0)
        Edit->setSelection(Cursor, static_cast<int>(std::min<qsizetype>(Selected, End - Cursor)));
      else
        Edit->setCursorPosition(Cursor);
    }
    // Emitted by hand, since the line edit's own signal was blocked above and onEdited did not
    // pass it on.
    emit textChanged(text);
  }
  if (caret >= 0) {
    const QSignalBlocker Blocker(Edit);
    Edit->setCursorPosition(caret);
  }
  update(); // the arrows follow the value
}

// Callers pass the value from before their change, so several writes to m_value within one
// operation give at most one signal.
void NumSpinBox::announce(double before) {
  if (m_value == before) return;
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent Event(this, m_value);
    QAccessible::updateAccessibility(&Event);
  }
  emit valueChanged(m_value);
}

void NumSpinBox::onEdited(const QString& text) {
  // The text and caret remembered from the last digit step belong to a text that is now edited.
  m_stepText.clear();
  emit textChanged(text);
  if (!keyboardTracking()) return;
  // A copy, since validate may put prefix and suffix back, and the line edit must not change under
  // the user's typing.
  QString Text = text;
  int Pos = lineEdit()->cursorPosition();
  if (validate(Text, Pos) != QValidator::Acceptable) return;
  const double Value = valueOfText(Text);
  if (std::isnan(Value)) return; // an override of valueFromText that reads no number
  const double Before = m_value;
  // The value follows the typing, but neither the text nor m_shownText is touched. The typed text
  // is therefore not reformatted before the commit, and takeText still sees that there is
  // something to take.
  m_value = WithinRange(Value, minimum(), maximum());
  announce(Before);
}

void NumSpinBox::onCaretMoved(int, int newPos) {
  // The caret keeps out of prefix and suffix, but for a selection.
  QLineEdit* Edit = lineEdit();
  if (Edit->hasSelectedText() || Edit->text() == specialValueText()) return;
  const int Begin = static_cast<int>(m_prefix.size());
  const int End = static_cast<int>(Edit->text().size() - m_suffix.size());
  // While an affix is being edited the text can be shorter than both together, which leaves no
  // range to clamp to.
  if (End < Begin) return;
  const int Pos = std::clamp(newPos, Begin, End);
  if (Pos != newPos) {
    // Keeps the correction from calling this slot again.
    const QSignalBlocker Blocker(Edit);
    Edit->setCursorPosition(Pos);
  }
}

// Commits the edited text without announcing it: as it stands if acceptable, else as fixup
// completes it, else corrected by correctionMode().
void NumSpinBox::takeText() {
  const QString Text = lineEdit()->displayText();
  // An untouched text must not be read back: the value 3.14159 shown as "3.14" would lose its
  // digits as soon as the box lost the focus.
  if (Text == m_shownText) return;
  QString Whole = Text;
  int Pos = lineEdit()->cursorPosition();
  if (validate(Whole, Pos) == QValidator::Acceptable) {
    showValue(valueOfText(Whole), true);
    return;
  }
  QString Fixed = Whole;
  fixup(Fixed);
  if (validate(Fixed, Pos) == QValidator::Acceptable) {
    showValue(valueOfText(Fixed), true);
    return;
  }
  // Not to be completed: corrected.
  if (correctionMode() == CorrectToNearestValue) {
    const QString Number = numberOf(Whole);
    // Reads what number it can from the text; showValue then brings it into the range, so a
    // reading of 150 in a range of 0 to 100 ends as 100.
    if (const auto Read = NumValidatorAccess::classifier(*m_validator).LenientValue(toCheckText(Number))) {
      showValue(*Read, false);
      return;
    }
  }
  // With keyboard tracking, m_value is the last acceptable text typed, so that is the value
  // returned to, not the one from before the edit began.
  showValue(m_value, true);
}

void NumSpinBox::interpretText() {
  const double Before = m_value;
  takeText();
  announce(Before);
}

QAbstractSpinBox::StepEnabled NumSpinBox::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  // With wrapping, a step at a bound goes to the other bound, so neither direction is ever shut.
  if (wrapping()) return StepUpEnabled | StepDownEnabled;
  StepEnabled Enabled = StepNone;
  if (m_value < maximum()) Enabled |= StepUpEnabled;
  if (m_value > minimum()) Enabled |= StepDownEnabled;
  return Enabled;
}

void NumSpinBox::stepBy(int steps) {
  if (isReadOnly() || steps == 0) return;
  const double Before = m_value;
  // A text being edited is taken first, as in QAbstractSpinBox; an
  // unfinished one is corrected, and not stepped.
  if (lineEdit()->displayText() != m_shownText) {
    QString Whole = lineEdit()->displayText();
    int Pos = lineEdit()->cursorPosition();
    const bool Complete = validate(Whole, Pos) == QValidator::Acceptable;
    // A complete text is not taken first for DigitAtCaret: stepDigit works on the text and caret
    // as they stand, and rewriting the text could move the digit away from the caret.
    if (!Complete || m_stepType != DigitAtCaret) takeText();
    if (!Complete) {
      announce(Before);
      return;
    }
  }
  if (m_stepType == DigitAtCaret) {
    stepDigit(steps);
  } else {
    const NumValidator::Format Format = format();
    const bool Integers = Format == Int || Format == Hex || Format == Oct || Format == Bin;
    SequenceSettings Settings;
    Settings.kind = SequenceOf[m_stepType];
    Settings.singleStep = m_singleStep;
    // One unit of the last decimal shown: 0.01 with two decimals, and 1 for the integer formats.
    Settings.smallestStep = Integers ? 1.0 : std::pow(10.0, -decimals());
    Settings.low = minimum();
    Settings.high = maximum();
    const double Next = StepSequence(Settings, m_value, steps);
    // Stored as the text reads, not exact, so the next step starts from the number the user sees.
    showValue(Bound(Next, m_value, minimum(), maximum(), wrapping()), false);
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this)) selectNumber();
  }
  announce(Before);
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
  if (!specialValueText().isEmpty() && Text == specialValueText()) {
    Edit->selectAll();
    return;
  }
  const int Begin = static_cast<int>(m_prefix.size());
  const int End = static_cast<int>(Text.size() - m_suffix.size());
  if (End > Begin) Edit->setSelection(End, Begin - End); // the caret at the number's start, as Qt has it
}

// No selection counts as the whole, so Copy then takes the value. A selected part of the number is
// left to the line edit's own copying.
bool NumSpinBox::copiesWhole() const {
  const QLineEdit* Edit = lineEdit();
  if (!Edit->hasSelectedText()) return true;
  const QString Selected = Edit->selectedText();
  return Selected == Edit->displayText() || Selected == numberOf(Edit->displayText());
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

void NumSpinBox::clear() {
  // The number goes; prefix and suffix stay, the caret between them.
  QLineEdit* Edit = lineEdit();
  // Signals are not blocked, so this counts as an edit: onEdited runs, m_shownText stays, and the
  // next commit decides about the emptied text.
  Edit->setText(m_prefix + m_suffix);
  Edit->setCursorPosition(static_cast<int>(m_prefix.size()));
}

void NumSpinBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy) && copiesWhole()) {
    QString Whole = lineEdit()->displayText();
    int Pos = 0;
    // For an unfinished text the key goes on to QAbstractSpinBox, which copies the selected
    // characters as usual.
    if (Whole == m_shownText || validate(Whole, Pos) == QValidator::Acceptable) {
      copyValue();
      event->accept();
      return;
    }
  }
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // The commit first: QAbstractSpinBox then selects the text and emits
    // editingFinished.
    interpretText();
    QAbstractSpinBox::keyPressEvent(event);
    selectNumber();
    return;
  default:
    break;
  }
  QAbstractSpinBox::keyPressEvent(event);
}

void NumSpinBox::focusInEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusInEvent(event);
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) selectNumber();
}

void NumSpinBox::focusOutEvent(QFocusEvent* event) {
  // A popup (the context menu) takes the focus for a moment: no commit.
  if (event->reason() != Qt::PopupFocusReason) interpretText();
  QAbstractSpinBox::focusOutEvent(event);
}

#if QT_CONFIG(wheelevent)
void NumSpinBox::wheelEvent(QWheelEvent* event) {
  // 120 units a notch; finer wheels add up to whole notches, and the sum is
  // held within a few thousand notches so that no wheel can overflow it.
  const long long Sum = std::clamp<long long>(
      static_cast<long long>(m_wheelRemainder) + event->angleDelta().y(), -120LL * 1000, 120LL * 1000);
  // The division truncates towards zero, so the remainder keeps the sign of the turn: a sum of
  // -180 gives one step down and leaves -60. Two events of 60 make one step up.
  const auto Steps = static_cast<int>(Sum / 120);
  m_wheelRemainder = static_cast<int>(Sum - Steps * 120LL);
  // Ten steps a notch with the style's step modifier (Ctrl), as
  // QAbstractSpinBox takes them.
  const auto Faster =
      static_cast<Qt::KeyboardModifier>(style()->styleHint(QStyle::SH_SpinBox_StepModifier, nullptr, this));
  if (Steps != 0 && (stepEnabled() & (Steps > 0 ? StepUpEnabled : StepDownEnabled)))
    stepBy(Faster != Qt::NoModifier && (event->modifiers() & Faster) ? Steps * 10 : Steps);
  // Accepted also when no step was made, so that a scroll area around the box does not scroll once
  // a bound is reached.
  event->accept();
}
#endif

#if QT_CONFIG(contextmenu)
void NumSpinBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* Menu = lineEdit()->createStandardContextMenu();
  // The menu from the line edit belongs to the caller, and popup returns while it is still open.
  // Closing it deletes it together with the actions added below, which are its children.
  Menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* CopyValue = new QAction(tr("Copy &Value"), Menu);
  connect(CopyValue, &QAction::triggered, this, &NumSpinBox::copyValue);
  QString Whole = lineEdit()->displayText();
  int Pos = 0;
  CopyValue->setEnabled(Whole == m_shownText || validate(Whole, Pos) == QValidator::Acceptable);
  InsertBesideCopy(*Menu, CopyValue);
  Menu->addSeparator();
  const StepEnabled Enabled = stepEnabled();
  QAction* Up = Menu->addAction(tr("Step &Up"), this, &NumSpinBox::stepUp);
  QAction* Down = Menu->addAction(tr("Step &Down"), this, &NumSpinBox::stepDown);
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
    // The event itself goes on. The commit that follows in focusOutEvent then finds the text equal
    // to m_shownText and does nothing.
    if (FocusOut || TabKey) interpretText();
  }
  return QAbstractSpinBox::eventFilter(watched, event);
}

void NumSpinBox::changeEvent(QEvent* event) {
  switch (event->type()) {
  case QEvent::LocaleChange:
    m_validator->setLocale(locale()); // validatorChanged follows
    break;
  case QEvent::FontChange:
  case QEvent::StyleChange:
    // Both hints were measured with the old font or style; an empty size makes the next call
    // measure again.
    m_sizeHint = m_minimumSizeHint = QSize();
    break;
  default:
    break;
  }
  QAbstractSpinBox::changeEvent(event);
}

// Measured once and kept until validatorChanged or a font or style change empties it. The bounds
// stand for the longest numbers, cut to MeasuredCharacters so that a huge range does not ask for a
// huge box.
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
    Width += 2; // the caret
    QStyleOptionSpinBox Option;
    initStyleOption(&Option);
    // The style adds the room for its frame and buttons around the text.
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
