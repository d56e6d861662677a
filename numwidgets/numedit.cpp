#include "numwidgets/numedit.h"
#include "numwidgets/fieldshared_p.h"
#include "numwidgets/novalue_p.h"
#include "numwidgets/numvalidator_p.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QThread>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace numwidgets {
namespace {

// How long the red outline of a refusal takes to fade.
constexpr int CueMilliseconds = 450;

bool IsSeparator(QChar c) { return c == u'.' || c == u','; }

// NumEdit to assistive technology: an editable text (as a QLineEdit is) with
// a value (as a spin box has) whose step is a unit of the caret's digit.
class AccessibleNumEdit : public QAccessibleWidget,
                          public QAccessibleValueInterface,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
  explicit AccessibleNumEdit(NumEdit* Edit) : QAccessibleWidget(Edit, QAccessible::EditableText) {}

  NumEdit* edit() const { return static_cast<NumEdit*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType Type) override {
    switch (Type) {
    case QAccessible::ValueInterface:
      return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::TextInterface:
      return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
      return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
      return QAccessibleWidget::interface_cast(Type);
    }
  }

  QString text(QAccessible::Text Kind) const override {
    if (Kind == QAccessible::Value) return edit()->text();
    return QAccessibleWidget::text(Kind);
  }
  QAccessible::State state() const override {
    QAccessible::State State = QAccessibleWidget::state();
    State.editable = !edit()->isReadOnly();
    State.readOnly = edit()->isReadOnly();
    State.focusable = true;
    return State;
  }

  // The value.
  QVariant currentValue() const override {
    return edit()->hasValue() ? QVariant(edit()->value()) : QVariant();
  }
  void setCurrentValue(const QVariant& Value) override { edit()->setValue(Value.toDouble()); }
  QVariant maximumValue() const override { return edit()->maximum(); }
  QVariant minimumValue() const override { return edit()->minimum(); }
  // One unit of the digit that Up and Down step.
  QVariant minimumStepSize() const override {
    const QString Text = edit()->text();
    const int Caret = edit()->cursorPosition();
    const NumValidator::Format Format = edit()->format();
    const bool Radix =
        Format == NumValidator::Hex || Format == NumValidator::Oct || Format == NumValidator::Bin;
    if (Radix) {
      const int Base = Format == NumValidator::Hex ? 16 : Format == NumValidator::Oct ? 8 : 2;
      return std::pow(static_cast<double>(Base),
                      std::max(0, static_cast<int>(Text.size()) - std::max(Caret, 1)));
    }
    const auto [Start, End] = IntegerDigits(Text);
    if (End == Start && Start == Text.size()) return 1.0;
    // Left of the caret: a digit of the integer part, or of the fraction.
    const int Place = Caret <= End ? End - std::max(Caret, Start + 1) : End + 1 - Caret;
    return std::pow(10.0, Place);
  }

  // The text.
  void selection(int Index, int* Start, int* End) const override {
    *Start = *End = 0;
    if (Index != 0 || !edit()->hasSelectedText()) return;
    *Start = edit()->selectionStart();
    *End = *Start + static_cast<int>(edit()->selectedText().size());
  }
  int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int Start, int End) override { edit()->setSelection(Start, End - Start); }
  void removeSelection(int) override { edit()->deselect(); }
  void setSelection(int, int Start, int End) override { edit()->setSelection(Start, End - Start); }
  int cursorPosition() const override { return edit()->cursorPosition(); }
  void setCursorPosition(int Position) override { edit()->setCursorPosition(Position); }
  QString text(int Start, int End) const override { return edit()->text().mid(Start, End - Start); }
  int characterCount() const override { return static_cast<int>(edit()->text().size()); }
  QRect characterRect(int Offset) const override {
    const QFontMetrics Metrics = edit()->fontMetrics();
    const QString Text = edit()->text();
    const QRect Contents = edit()->contentsRect();
    const int X = Contents.left() + Metrics.horizontalAdvance(Text.left(Offset));
    const int Width = Offset < Text.size() ? Metrics.horizontalAdvance(Text.at(Offset)) : 0;
    const QPoint TopLeft =
        edit()->mapToGlobal(QPoint(X, Contents.top() + (Contents.height() - Metrics.height()) / 2));
    return {TopLeft, QSize(Width, Metrics.height())};
  }
  int offsetAtPoint(const QPoint& Point) const override {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(Point));
  }
  void scrollToSubstring(int, int End) override { edit()->setCursorPosition(End); }
  QString attributes(int, int* Start, int* End) const override {
    *Start = 0;
    *End = characterCount();
    return {};
  }

  // Edits go through the field's judgement, as typing does.
  void deleteText(int Start, int End) override {
    edit()->setSelection(Start, End - Start);
    edit()->del();
  }
  void insertText(int Offset, const QString& Text) override {
    edit()->setCursorPosition(Offset);
    edit()->insert(Text);
  }
  void replaceText(int Start, int End, const QString& Text) override {
    edit()->setSelection(Start, End - Start);
    edit()->insert(Text);
  }
};

QAccessibleInterface* AccessibleFactory(const QString& ClassName, QObject* Object) {
  if (ClassName != QLatin1String(NumEdit::staticMetaObject.className())) return nullptr;
  auto* Edit = qobject_cast<NumEdit*>(Object);
  return Edit != nullptr ? new AccessibleNumEdit(Edit) : nullptr;
}

} // namespace

NumEdit::NumEdit(QWidget* parent) : QLineEdit(parent), m_noValueText(defaultNoValueText()) {
  static const bool FactoryInstalled = (QAccessible::installFactory(AccessibleFactory), true);
  Q_UNUSED(FactoryInstalled);
  // A paste is taken whole or refused; QLineEdit would cut it at 32767.
  setMaxLength(INT_MAX);
  // A number reads from left to right whatever the layout direction.
  setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText);
  auto* Validator = new NumValidator(this);
  Validator->setLocale(locale());
  m_snapshot.minimum = Validator->minimum();
  m_snapshot.maximum = Validator->maximum();
  adoptValidator(Validator);

  m_cue = new QVariantAnimation(this);
  m_cue->setStartValue(1.0);
  m_cue->setEndValue(0.0);
  m_cue->setDuration(CueMilliseconds);
  m_cue->setEasingCurve(QEasingCurve::InQuad);
  connect(m_cue, &QVariantAnimation::valueChanged, this, [this] { update(); });

  connect(this, &QLineEdit::inputRejected, this, &NumEdit::refused);
  connect(this, &QLineEdit::textChanged, this, &NumEdit::onTextChanged);
  markText(NumValidator::NoProblem);
}

NumEdit::~NumEdit() {
  if (m_validator != nullptr) m_validator->disconnect(this);
}

void NumEdit::setValidator(const QValidator* validator) {
  auto* Given = qobject_cast<NumValidator*>(const_cast<QValidator*>(validator));
  if (Given == nullptr) {
    qWarning("NumEdit::setValidator: a NumEdit judges its text with a NumValidator only; the validator is "
             "ignored");
    return;
  }
  if (Given == m_validator) return;
  const QString Text = text();
  m_validator->disconnect(this);
  adoptValidator(Given);
  changeSetting([&] { m_snapshot = Snapshot::of(*Given); });
}

bool NumEdit::event(QEvent* event) {
  if (m_validator != nullptr && QLineEdit::validator() != m_validator) {
    qWarning("NumEdit: its validator was replaced through QLineEdit::setValidator; the field keeps its own");
    QLineEdit::setValidator(m_validator);
  }
  // Input methods and drops edit as typing does: the user's edits, their
  // signals once QLineEdit is done.
  if (event->type() == QEvent::InputMethod || event->type() == QEvent::Drop) {
    bool Handled = false;
    if (!userEdit([&] { Handled = QLineEdit::event(event); })) return true;
    return Handled;
  }
  return QLineEdit::event(event);
}

void NumEdit::adoptValidator(NumValidator* validator) {
  m_validator = validator;
  QLineEdit::setValidator(validator);
  // Settings written to the validator directly are the field's as well.
  connect(validator, &QValidator::changed, this, [this] { m_snapshot = Snapshot::of(*m_validator); });
  // A field never types unchecked: a deleted validator is replaced.
  connect(validator, &QObject::destroyed, this, [this] {
    m_validator = nullptr; // events that the replacement's making sends find none
    auto* Fresh = new NumValidator(m_snapshot.format, m_snapshot.minimum, m_snapshot.maximum, this);
    Fresh->setDecimalSeparator(m_snapshot.separator);
    Fresh->setDecimals(m_snapshot.decimals);
    Fresh->setAcceptsEmpty(m_snapshot.acceptsEmpty);
    Fresh->setUnit(m_snapshot.unit);
    Fresh->setAngleForm(m_snapshot.angleForm);
    Fresh->setAngleDecimals(m_snapshot.angleDecimals);
    Fresh->setGroupSeparators(m_snapshot.groupSeparators);
    Fresh->setLocale(locale());
    adoptValidator(Fresh);
  });
}

NumValidator::Format NumEdit::format() const { return m_validator->format(); }
double NumEdit::minimum() const { return m_validator->minimum(); }
double NumEdit::maximum() const { return m_validator->maximum(); }
NumValidator::Separator NumEdit::decimalSeparator() const { return m_validator->decimalSeparator(); }
int NumEdit::decimals() const { return m_validator->decimals(); }
bool NumEdit::acceptsEmpty() const { return m_validator->acceptsEmpty(); }
QString NumEdit::unit() const { return m_validator->unit(); }
NumValidator::AngleForm NumEdit::angleForm() const { return m_validator->angleForm(); }
int NumEdit::angleDecimals() const { return m_validator->angleDecimals(); }
bool NumEdit::groupSeparators() const { return m_validator->groupSeparators(); }

NumEdit::Snapshot NumEdit::Snapshot::of(const NumValidator& validator) {
  return {validator.format(),        validator.minimum(),
          validator.maximum(),       validator.decimalSeparator(),
          validator.decimals(),      validator.acceptsEmpty(),
          validator.unit(),          validator.angleForm(),
          validator.angleDecimals(), validator.groupSeparators()};
}

bool NumEdit::Snapshot::writesOtherwise(const Snapshot& other) const {
  return format != other.format || unit != other.unit || angleForm != other.angleForm ||
         angleDecimals != other.angleDecimals || groupSeparators != other.groupSeparators;
}

// Every settings write: the validator takes it, the text is judged anew,
// then the settings' signals and the value's. Nothing of the field is used
// after a signal whose handler deleted it.
template <class Write> bool NumEdit::changeSetting(Write&& write, bool rewrite) {
  const Snapshot Before = m_snapshot;
  write();
  const Snapshot After = m_snapshot;
  ++m_keyDepth; // the value's signals after the settings'
  settingsChanged(rewrite && Before.writesOtherwise(After));
  --m_keyDepth;
  const QPointer<NumEdit> Self(this);
  const auto Tell = [&](bool changed, auto signal, auto... args) {
    if (changed && Self) (this->*signal)(args...);
  };
  Tell(Before.format != After.format, &NumEdit::formatChanged, After.format);
  Tell(Before.minimum != After.minimum || Before.maximum != After.maximum, &NumEdit::rangeChanged,
       After.minimum, After.maximum);
  Tell(Before.separator != After.separator, &NumEdit::decimalSeparatorChanged, After.separator);
  Tell(Before.decimals != After.decimals, &NumEdit::decimalsChanged, After.decimals);
  Tell(Before.acceptsEmpty != After.acceptsEmpty, &NumEdit::acceptsEmptyChanged, After.acceptsEmpty);
  Tell(Before.unit != After.unit, &NumEdit::unitChanged, After.unit);
  Tell(Before.angleForm != After.angleForm, &NumEdit::angleFormChanged, After.angleForm);
  Tell(Before.angleDecimals != After.angleDecimals, &NumEdit::angleDecimalsChanged, After.angleDecimals);
  Tell(Before.groupSeparators != After.groupSeparators, &NumEdit::groupSeparatorsChanged,
       After.groupSeparators);
  return Self && announce();
}

void NumEdit::setFormat(NumValidator::Format format) {
  // The value stays, written anew in the new format ("255" would read as
  // 0x255 in Hex).
  changeSetting([&] { m_validator->setFormat(format); }, true);
}
void NumEdit::setMinimum(double minimum) {
  changeSetting([&] { m_validator->setMinimum(minimum); });
}
void NumEdit::setMaximum(double maximum) {
  changeSetting([&] { m_validator->setMaximum(maximum); });
}
void NumEdit::setRange(double minimum, double maximum) {
  changeSetting([&] { m_validator->setRange(minimum, maximum); });
}
void NumEdit::setDecimalSeparator(NumValidator::Separator separator) {
  changeSetting([&] { m_validator->setDecimalSeparator(separator); });
}
void NumEdit::setDecimals(int decimals) {
  changeSetting([&] { m_validator->setDecimals(decimals); });
}
void NumEdit::setAcceptsEmpty(bool accepts) {
  changeSetting([&] { m_validator->setAcceptsEmpty(accepts); });
}
void NumEdit::setUnit(const QString& unit) {
  changeSetting([&] { m_validator->setUnit(unit); }, true);
}
void NumEdit::setAngleForm(NumValidator::AngleForm form) {
  changeSetting([&] { m_validator->setAngleForm(form); }, true);
}
void NumEdit::setAngleDecimals(int decimals) {
  changeSetting([&] { m_validator->setAngleDecimals(decimals); }, true);
}
void NumEdit::setGroupSeparators(bool on) {
  changeSetting([&] { m_validator->setGroupSeparators(on); }, true);
}

void NumEdit::setBeep(bool beep) {
  if (std::exchange(m_beep, beep) != beep) emit beepChanged(beep);
}
void NumEdit::setDigitStepping(bool on) {
  if (std::exchange(m_digitStepping, on) != on) emit digitSteppingChanged(on);
}
void NumEdit::setKeyboardTracking(bool on) {
  if (std::exchange(m_keyboardTracking, on) != on) emit keyboardTrackingChanged(on);
}
void NumEdit::setNoValueText(const QString& text) {
  if (text == m_noValueText) return;
  if (m_noValue && placeholderText() == m_noValueText) setPlaceholderText(text);
  m_noValueText = text;
  emit noValueTextChanged(text);
}

void NumEdit::setCorrectionModeProperty(CorrectionModeProperty::Mode mode) {
  const int Mode = static_cast<int>(mode);
  if (Mode != CorrectToPreviousValue && Mode != CorrectToNearestValue) {
    qWarning("NumEdit::setCorrectionMode: %d is no correction mode", Mode);
    return;
  }
  setCorrectionMode(static_cast<CorrectionMode>(Mode));
}

void NumEdit::setCorrectionMode(CorrectionMode mode) {
  // Read as a number: a cast from outside the enumeration holds any.
  int Mode = 0;
  std::memcpy(&Mode, &mode, std::min(sizeof Mode, sizeof mode));
  if (Mode != CorrectToPreviousValue && Mode != CorrectToNearestValue) {
    qWarning("NumEdit::setCorrectionMode: %d is no correction mode", Mode);
    return;
  }
  if (std::exchange(m_correctionMode, mode) != mode) emit correctionModeChanged(mode);
}

QString NumEdit::textFromValue(double value) const { return m_validator->textFromValue(value); }

bool NumEdit::commit(double value, bool hasValue) {
  const bool ValueChanged = hasValue && !(value == m_value); // also from NaN
  if (hasValue) {
    m_value = value;
    leaveNoValue();
  }
  m_hasValue = hasValue;
  if (ValueChanged && m_userDepth > 0) m_pendingEdited = true;
  return announce();
}

bool NumEdit::announce() {
  // While QLineEdit changes the text, its line control goes on using the
  // field after the change: the signals wait until it is done (the end of
  // holdingSignals, or a queued call), so that a handler may delete the
  // field.
  if (m_keyDepth > 0) return true;
  const bool HasMoved = m_hasValue != m_announcedHas;
  const bool ValueMoved = m_hasValue && !(m_value == m_announcedValue); // also from NaN
  m_announcedHas = m_hasValue;
  if (m_hasValue) m_announcedValue = m_value;
  const QPointer<NumEdit> Self(this);
  const bool Edited = std::exchange(m_pendingEdited, false) && ValueMoved;
  if (HasMoved) {
    emit hasValueChanged(m_hasValue);
    if (!Self) return false;
  }
  if (!ValueMoved) return true;
  return AnnounceValue(this, m_value, Edited);
}

template <class Change> bool NumEdit::holdingSignals(Change&& change) {
  const QPointer<NumEdit> Self(this);
  ++m_keyDepth;
  change();
  if (!Self) return false; // deleted from QLineEdit's own signals
  // Qt's line control can change the text without telling it (a refused key
  // after undo and redo leaves "11\u00001" in Qt 6.4): the text is checked
  // after every change.
  if (text() != m_lastGood && NumValidatorAccess::judge(*m_validator, text()).state == QValidator::Invalid)
    onTextChanged(text());
  if (!Self) return false;
  --m_keyDepth;
  if (std::exchange(m_pendingRejected, false)) {
    emit inputRejected();
    if (!Self) return false;
  }
  return announce();
}

template <class Change> bool NumEdit::userEdit(Change&& change) {
  ++m_userDepth;
  if (!holdingSignals(std::forward<Change>(change))) return false;
  --m_userDepth;
  return true;
}

NumValidator::Problem NumEdit::problemOf(const QString& text, const TextJudgement* judgement) const {
  const TextJudgement J = judgement != nullptr ? *judgement : NumValidatorAccess::judge(*m_validator, text);
  if (J.state != QValidator::Intermediate) return NumValidator::NoProblem;
  // No value shown for want of one is no unfinished typing.
  if (text.isEmpty() && m_noValue) return NumValidator::NoProblem;
  return J.problem == NumValidator::NoProblem ? NumValidator::Unfinished : J.problem;
}

void NumEdit::markText(NumValidator::Problem problem) {
  if (problem == m_problem && property("numState").isValid()) return;
  m_problem = problem;
  ShowProblem(*this, problem, m_ownDescription);
}

void NumEdit::shown(const TextJudgement* judgement) {
  m_lastGood = text();
  markText(problemOf(m_lastGood, judgement));
}

void NumEdit::leaveNoValue() {
  if (!m_noValue) return;
  m_noValue = false;
  if (placeholderText() == m_noValueText) setPlaceholderText(m_userPlaceholder);
}

bool NumEdit::writeText(const QString& text, bool asEdit, const double* exact) {
  const bool Outer = std::exchange(m_writing, true);
  if (text != this->text()) {
    if (asEdit && !text.isEmpty()) {
      // One more step of the history: undo brings back what was typed.
      selectAll();
      insert(text);
    } else {
      QLineEdit::setText(text);
    }
  }
  m_writing = Outer;
  m_exactText.clear();
  if (!text.isEmpty()) leaveNoValue();
  shown();
  // The empty text is no value, also where it is unfinished.
  if (this->text().isEmpty()) return commit(m_value, false);
  double Value = 0;
  const QValidator::State State = m_validator->classify(this->text(), Value);
  if (State != QValidator::Acceptable) return true;
  if (exact != nullptr) {
    // The value as written, in full, while the text shows it rounded
    // (-0.001 shows "0.00" in FixPoint and stays -0.001).
    Value = *exact == 0 ? 0.0 : *exact;
    m_exactText = this->text();
    m_exact = Value;
  }
  return commit(Value, !this->text().isEmpty());
}

void NumEdit::setText(const QString& text) {
  if (m_validator == nullptr) return;
  if (NumValidatorAccess::judge(*m_validator, text).state == QValidator::Invalid) {
    qWarning("NumEdit::setText: the field refuses \"%s\"; its text stays", qUtf8Printable(text.left(64)));
    return;
  }
  // A program's text: the value it shows whatever keyboardTracking says,
  // and no undo history.
  const bool Outer = std::exchange(m_writing, true);
  QLineEdit::setText(text);
  m_writing = Outer;
  m_exactText.clear();
  m_stepText.clear();
  if (!text.isEmpty()) leaveNoValue();
  const TextJudgement J = NumValidatorAccess::judge(*m_validator, text);
  shown(text == this->text() ? &J : nullptr); // QLineEdit may have cut the text
  if (text.isEmpty())
    commit(m_value, false);
  else if (J.state == QValidator::Acceptable)
    commit(J.value, true);
}

void NumEdit::setValue(double value) {
  if (QThread::currentThread() != thread()) {
    // Widgets live in their own thread; the write goes there.
    QMetaObject::invokeMethod(
        this, [this, value] { setValue(value); }, Qt::QueuedConnection);
    return;
  }
  // A program's write, also from a handler of the user's edit: no
  // valueEdited, so that a handler writing read-backs does not loop.
  const int UserDepth = std::exchange(m_userDepth, 0);
  const QPointer<NumEdit> Self(this);
  m_editing = false;
  if (std::isnan(value))
    showNoValue();
  else
    writeValue(value);
  if (Self) m_userDepth = UserDepth;
}

void NumEdit::showNoValue() {
  const bool Outer = std::exchange(m_writing, true);
  QLineEdit::setText(QString());
  m_writing = Outer;
  m_exactText.clear();
  m_stepText.clear();
  if (!m_noValue) {
    m_noValue = true;
    m_userPlaceholder = placeholderText();
    setPlaceholderText(m_noValueText);
  }
  // No valueChanged carries NaN: hasValueChanged tells it.
  m_value = std::numeric_limits<double>::quiet_NaN();
  shown();
  m_hasValue = false;
  m_announcedValue = m_value; // any value after it is a change
  announce();
}

void NumEdit::writeValue(double value) {
  const double Kept = WithinRange(value, minimum(), maximum());
  const QString Text = textFromValue(Kept);
  if (Text.isEmpty()) {
    // The range holds no value of the format: nothing can be shown (the
    // empty text is at worst unfinished, where the text shown before may
    // be no number of the new settings at all).
    writeText(QString(), false);
    return;
  }
  writeText(Text, false, &Kept);
}

void NumEdit::interpretText() {
  const QString Text = text();
  // Unedited since setValue: the value stays as written.
  if (!m_exactText.isEmpty() && Text == m_exactText) return;
  // No value, and nothing typed since.
  if (Text.isEmpty() && m_noValue) return;
  // The commit is the user's edit (valueEdited).
  ++m_userDepth;
  const QPointer<NumEdit> Self(this);
  const bool Corrected = interpret(Text);
  if (!Self) return;
  m_editing = false;
  --m_userDepth;
  // A commit that replaced what the user typed refuses it, as a key would.
  if (Corrected) emit inputRejected();
}

bool NumEdit::interpret(const QString& Text) {
  double Value = 0;
  if (Text.isEmpty() && acceptsEmpty()) {
    commit(m_value, false);
    return false;
  }
  QString Fixed = Text;
  m_validator->fixup(Fixed);
  if (m_validator->classify(Fixed, Value) == QValidator::Acceptable && !Fixed.isEmpty()) {
    // A quantity is written in the field's own form: "4k7" as "4.7 kV",
    // "12:30" as "12°30′" (rounded to its decimals, as a spin box rounds).
    if (format() == NumValidator::Engineering || format() == NumValidator::Angle) {
      const QString Written = textFromValue(Value);
      if (!Written.isEmpty()) Fixed = Written;
    }
    writeText(Fixed, true);
    return false;
  }
  // Not to be completed: corrected, to the previous value or to the range's
  // value nearest what was typed. A number kept as no value (out of the
  // range, a foreign unit) goes back to what the field held before the
  // user's edit began: keyboard tracking took "4" on the way to "45" in
  // [0, 30], a number of another magnitude than the one on show.
  const bool Editing = std::exchange(m_editing, false) && m_validator->problem(Text) > NumValidator::Unfinished;
  const double Before = Editing ? m_startValue : m_value;
  const bool HadValue = Editing ? m_startHasValue : m_hasValue;
  double Target = Before;
  if (m_correctionMode == CorrectToNearestValue) {
    Target = m_value;
    if (const auto Read = m_validator->lenientValue(Text)) Target = *Read;
  } else if (std::isnan(Before)) {
    showNoValue();
    return !Text.isEmpty();
  }
  if (!HadValue && m_correctionMode == CorrectToPreviousValue && acceptsEmpty()) {
    // The field was empty: it is again, with the value it had.
    if (!(Before == m_value) && !commit(Before, true)) return !Text.isEmpty();
    if (writeText(QString(), true)) commit(m_value, false);
    return !Text.isEmpty();
  }
  const QString Corrected = std::isnan(Target) ? QString() : textFromValue(Target);
  if (Corrected.isEmpty() && acceptsEmpty()) {
    if (writeText(QString(), false)) commit(m_value, false);
    return !Text.isEmpty();
  }
  writeText(Corrected, true);
  return !Text.isEmpty();
}

void NumEdit::onTextChanged(const QString& text) {
  m_stepText.clear();
  if (m_writing || m_validator == nullptr) return;
  if (m_keyDepth == 0) {
    // A change that Qt's line control makes on its own (a program's insert
    // or undo through QLineEdit, the standard menu's actions, a drop): the
    // control goes on using the field after textChanged, so the signals come
    // from a queued call, which a deleted field does not receive.
    ++m_keyDepth;
    judgeText(text);
    --m_keyDepth;
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (std::exchange(m_pendingRejected, false) && !announceRejected()) return;
          announce();
        },
        Qt::QueuedConnection);
    return;
  }
  judgeText(text);
}

bool NumEdit::announceRejected() {
  const QPointer<NumEdit> Self(this);
  emit inputRejected();
  return !Self.isNull();
}

void NumEdit::judgeText(const QString& text) {
  m_exactText.clear();
  if (!m_editing) {
    m_editing = true;
    m_startValue = m_value;
    m_startHasValue = m_hasValue;
  }
  const TextJudgement J = NumValidatorAccess::judge(*m_validator, text);
  if (J.state == QValidator::Invalid) {
    // A text the check refuses is never shown, whatever brought it: an undo
    // into texts of old settings, QLineEdit::setText through a base
    // pointer, Qt's line control after undo and redo. The last good text
    // comes back.
    const int Caret = std::min(cursorPosition(), static_cast<int>(m_lastGood.size()));
    const bool Outer = std::exchange(m_writing, true);
    QLineEdit::setText(m_lastGood);
    setCursorPosition(Caret);
    m_writing = Outer;
    m_pendingRejected = true; // emitted once the line control is done
    return;
  }
  if (!text.isEmpty()) leaveNoValue();
  shown(text == this->text() ? &J : nullptr);
  // The user's edit; commit only records it here (m_keyDepth is above 0).
  ++m_userDepth;
  if (text.isEmpty()) {
    commit(m_value, false); // the empty text is no value, also where it is unfinished
  } else if (J.state == QValidator::Acceptable && m_keyboardTracking && !J.awaitsScale) {
    // A text that a letter typed next could still scale ("4.7" on its way
    // to "4.7k") is reported at its commit only.
    commit(J.value, true);
  }
  --m_userDepth;
}

void NumEdit::settingsChanged(bool rewrite) {
  const QString Text = text();
  // No settings change leaves a history: undo would bring back texts of the
  // old settings that the new ones refuse (also where the text stays as it
  // is: "0°" + Backspace, Float, undo).
  const auto DropHistory = [this] {
    const int Caret = cursorPosition();
    const QString Same = text();
    const bool Outer = std::exchange(m_writing, true);
    QLineEdit::setText(Same);
    setCursorPosition(Caret);
    m_writing = Outer;
  };
  if (Text.isEmpty()) {
    DropHistory();
    // A value never shown lies in the range, as a spin box's does.
    m_value = WithinRange(m_value, minimum(), maximum());
    shown();
    return;
  }
  // A value that setValue wrote, and the user left, is written anew from
  // the full value (within the new range).
  if (!m_exactText.isEmpty() && Text == m_exactText) {
    DropHistory();
    writeValue(m_exact);
    return;
  }
  double Value = 0;
  if (!rewrite && m_validator->classify(Text, Value) == QValidator::Acceptable) {
    // The text stays, but not its history.
    DropHistory();
    shown();
    commit(Value, true);
    return;
  }
  DropHistory();
  // The value, in the new settings; a field without one is emptied.
  if (m_hasValue) {
    const QString New = textFromValue(m_value);
    if (!New.isEmpty()) {
      writeText(New, false);
      return;
    }
  }
  if (writeText(QString(), false)) commit(m_value, false);
}

void NumEdit::stepBy(int steps) {
  if (isReadOnly() || steps == 0) return;
  // The decade the last step was on stays, where the step took its digit
  // away (m_stepText, m_stepCaret).
  QString MemoryText = m_stepText;
  int MemoryCaret = m_stepCaret;
  const auto Step = StepDigitAtCaret(*m_validator, text(), cursorPosition(), steps, MemoryText, MemoryCaret);
  if (!Step) {
    emit inputRejected();
    return;
  }
  // An ordinary edit, so that undo takes it back: the whole text replaced.
  const QPointer<NumEdit> Self(this);
  const bool Outer = std::exchange(m_writing, true);
  selectAll();
  insert(Step->text);
  if (!Self) return; // deleted from QLineEdit's textChanged
  setCursorPosition(Step->caret);
  m_writing = Outer;
  m_exactText.clear();
  m_stepText = MemoryText;
  m_stepCaret = MemoryCaret;
  shown();
  if (!m_keyboardTracking) return;
  ++m_userDepth; // a step is the user's edit
  m_editing = false;
  if (!commit(Step->value, true)) return;
  --m_userDepth;
}

bool NumEdit::separatorKey(QKeyEvent* event) {
  if (format() != NumValidator::FixPoint || hasSelectedText()) return false;
  const QString Text = text();
  const int Caret = cursorPosition();
  const int Point = static_cast<int>(std::max(Text.indexOf(u'.'), Text.indexOf(u',')));
  if (Point < 0) return false;
  const bool HasDecimals = Point + 1 < Text.size();
  // Typing the separator just before the one there steps over it.
  if (event->text().size() == 1 && IsSeparator(event->text()[0]) && Caret == Point) {
    setCursorPosition(Caret + 1);
    return true;
  }
  // Deleting the separator would move the decimals into the integer digits:
  // the caret passes over it instead.
  if (HasDecimals && event->key() == Qt::Key_Backspace && Caret == Point + 1) {
    setCursorPosition(Point);
    return true;
  }
  if (HasDecimals && event->key() == Qt::Key_Delete && Caret == Point) {
    setCursorPosition(Point + 1);
    return true;
  }
  return false;
}

bool NumEdit::shownValue(double& value) const {
  const QString Text = text();
  if (Text.isEmpty() || m_validator->classify(Text, value) != QValidator::Acceptable) return false;
  if (!m_exactText.isEmpty() && Text == m_exactText) value = m_exact;
  return true;
}

void NumEdit::copyValue() {
  double Value = 0;
  if (!shownValue(Value)) return;
  const QString Text = ExactValueText(*m_validator, Value);
  if (!Text.isEmpty()) QGuiApplication::clipboard()->setText(Text);
}

void NumEdit::paste() {
  if (isReadOnly()) return;
  const QString Text = PastedText(QGuiApplication::clipboard()->text());
  userEdit([&] { insert(Text); });
}

void NumEdit::keyPressEvent(QKeyEvent* event) {
  // Copy copies the selection as shown, as in every QLineEdit (Copy Value
  // copies the value in full); a paste comes without its blanks.
  if (event->matches(QKeySequence::Paste)) {
    paste();
    event->accept();
    return;
  }
  const Qt::KeyboardModifiers Modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (m_digitStepping && Modifiers == Qt::NoModifier) {
    int Steps = 0;
    switch (event->key()) {
    case Qt::Key_Up:
      Steps = 1;
      break;
    case Qt::Key_Down:
      Steps = -1;
      break;
    case Qt::Key_PageUp:
      Steps = 10;
      break;
    case Qt::Key_PageDown:
      Steps = -10;
      break;
    default:
      break;
    }
    if (Steps != 0) {
      stepBy(Steps);
      event->accept();
      return;
    }
  }
  const QPointer<NumEdit> Self(this);
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // The commit first, so that returnPressed and editingFinished follow it.
    interpretText();
    if (!Self) {
      event->accept(); // deleted by a handler: the key goes nowhere else
      return;
    }
    QLineEdit::keyPressEvent(event);
    if (!Self) event->accept();
    return;
  }
  if (Modifiers == Qt::NoModifier && separatorKey(event)) {
    event->accept();
    return;
  }
  // Typing, undo, redo, cut: the user's edits.
  if (!userEdit([&] { QLineEdit::keyPressEvent(event); })) {
    event->accept();
    return;
  }
}

void NumEdit::focusOutEvent(QFocusEvent* event) {
  // A popup (the context menu) takes the focus for a moment: no commit.
  if (event->reason() != Qt::PopupFocusReason) {
    const QPointer<NumEdit> Self(this);
    interpretText();
    if (!Self) return;
  }
  QLineEdit::focusOutEvent(event);
}

#ifndef QT_NO_CONTEXTMENU
void NumEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* Menu = createStandardContextMenu();
  Menu->setAttribute(Qt::WA_DeleteOnClose);
  // Paste as the Paste key pastes.
  for (QAction* Action : Menu->actions()) {
    if (Action->objectName() != QLatin1String("edit-paste")) continue;
    Action->disconnect(this);
    disconnect(Action, &QAction::triggered, nullptr, nullptr);
    connect(Action, &QAction::triggered, this, &NumEdit::paste, Qt::QueuedConnection);
  }
  double Value = 0;
  if (echoMode() == Normal) {
    // Beside Copy, which copies the selection.
    QAction* CopyValue = new QAction(tr("Copy &Value"), Menu);
    connect(CopyValue, &QAction::triggered, this, &NumEdit::copyValue);
    CopyValue->setEnabled(shownValue(Value));
    InsertBesideCopy(*Menu, CopyValue);
  }
  if (m_digitStepping) {
    Menu->addSeparator();
    // Their accelerators are not Undo's; the steps come after the menu has
    // gone, so that a handler of the value may delete the field (and the
    // menu with it).
    QAction* Up = Menu->addAction(tr("&Step Up"), this, &NumEdit::stepUp, Qt::QueuedConnection);
    QAction* Down = Menu->addAction(tr("Step &Down"), this, &NumEdit::stepDown, Qt::QueuedConnection);
    Up->setEnabled(!isReadOnly());
    Down->setEnabled(!isReadOnly());
  }
  Menu->popup(event->globalPos());
}
#endif

void NumEdit::wheelEvent(QWheelEvent* event) {
  // Only a field that has the focus takes the wheel, so that scrolling a
  // form over it does not change its value.
  if (!m_digitStepping || !hasFocus() || isReadOnly()) {
    QLineEdit::wheelEvent(event);
    return;
  }
  // 120 units a notch; finer wheels add up to whole notches. The sum is
  // held within a few notches, so that no wheel can overflow it.
  m_wheelRemainder =
      std::clamp<long long>(m_wheelRemainder + event->angleDelta().y(), -120LL * 1000, 120LL * 1000);
  const auto Steps = static_cast<int>(m_wheelRemainder / 120);
  m_wheelRemainder -= static_cast<long long>(Steps) * 120;
  if (Steps != 0) stepBy(Steps);
  event->accept();
}

void NumEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  const double Cue = m_cue->state() == QAbstractAnimation::Running ? m_cue->currentValue().toDouble() : 0.0;
  const double Strength = std::max(Cue, MarksNoValue(m_problem) ? 1.0 : 0.0);
  if (Strength <= 0) return;
  // The cue of a refusal: a red outline over the frame that fades out; it
  // stays while the text is no value of the field.
  PaintMark(*this, Strength);
}

void NumEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) {
    // Qt goes on using the field (and its children) after the event: the
    // value's signals of the new locale come from a queued call.
    ++m_keyDepth;
    changeSetting([&] { m_validator->setLocale(locale()); });
    --m_keyDepth;
    QMetaObject::invokeMethod(
        this, [this] { announce(); }, Qt::QueuedConnection);
  }
  QLineEdit::changeEvent(event);
}

void NumEdit::refused() {
  if (m_beep) QApplication::beep();
  // Not only a colour: assistive technology hears of the refusal.
  QAccessibleEvent Alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&Alert);
  m_cue->stop();
  m_cue->start();
}

} // namespace numwidgets
