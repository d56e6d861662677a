#include "numwidgets/numedit.h"
#include "numwidgets/fieldshared_p.h"
#include "numwidgets/numvalidator_p.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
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

NumEdit::NumEdit(QWidget* parent) : QLineEdit(parent) {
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

// Every settings write: the validator takes it, the change is announced,
// then the text is judged anew.
template <class Write> void NumEdit::changeSetting(Write&& write, bool rewrite) {
  const Snapshot Before = m_snapshot;
  write();
  const Snapshot& After = m_snapshot;
  if (Before.format != After.format) emit formatChanged(After.format);
  if (Before.minimum != After.minimum || Before.maximum != After.maximum)
    emit rangeChanged(After.minimum, After.maximum);
  if (Before.separator != After.separator) emit decimalSeparatorChanged(After.separator);
  if (Before.decimals != After.decimals) emit decimalsChanged(After.decimals);
  if (Before.acceptsEmpty != After.acceptsEmpty) emit acceptsEmptyChanged(After.acceptsEmpty);
  if (Before.unit != After.unit) emit unitChanged(After.unit);
  if (Before.angleForm != After.angleForm) emit angleFormChanged(After.angleForm);
  if (Before.angleDecimals != After.angleDecimals) emit angleDecimalsChanged(After.angleDecimals);
  if (Before.groupSeparators != After.groupSeparators) emit groupSeparatorsChanged(After.groupSeparators);
  settingsChanged(rewrite && Before.writesOtherwise(After));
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
void NumEdit::setCorrectionMode(CorrectionMode mode) {
  if (mode != CorrectToPreviousValue && mode != CorrectToNearestValue) {
    qWarning("NumEdit::setCorrectionMode: %d is no correction mode", static_cast<int>(mode));
    return;
  }
  if (std::exchange(m_correctionMode, mode) != mode) emit correctionModeChanged(mode);
}

QString NumEdit::textFromValue(double value) const { return m_validator->textFromValue(value); }

void NumEdit::commit(double value, bool hasValue) {
  const bool ValueChanged = hasValue && value != m_value;
  const bool HasChanged = hasValue != m_hasValue;
  if (hasValue) m_value = value;
  m_hasValue = hasValue;
  if (HasChanged) emit hasValueChanged(hasValue);
  if (ValueChanged) {
    if (QAccessible::isActive()) {
      QAccessibleValueChangeEvent Event(this, value);
      QAccessible::updateAccessibility(&Event);
    }
    emit valueChanged(value);
  }
}

void NumEdit::writeText(const QString& text, bool asEdit, const double* exact) {
  const bool Outer = std::exchange(m_writing, true);
  if (text != this->text()) {
    if (asEdit && !text.isEmpty()) {
      // One more step of the history: undo brings back what was typed.
      selectAll();
      insert(text);
    } else {
      setText(text);
    }
  }
  m_writing = Outer;
  m_exactText.clear();
  double Value = 0;
  const QValidator::State State = m_validator->classify(this->text(), Value);
  if (State != QValidator::Acceptable) return;
  if (exact != nullptr && !this->text().isEmpty()) {
    // The value as written, while the text shows it rounded; a sign that
    // the text does not show is not kept (-0.001 shows "0.00": 0).
    if (std::signbit(*exact) == std::signbit(Value)) Value = *exact;
    m_exactText = this->text();
    m_exact = Value;
  }
  commit(Value, !this->text().isEmpty());
}

void NumEdit::setValue(double value) {
  if (QThread::currentThread() != thread()) {
    // Widgets live in their own thread; the write goes there.
    QMetaObject::invokeMethod(
        this, [this, value] { setValue(value); }, Qt::QueuedConnection);
    return;
  }
  if (std::isnan(value)) {
    if (acceptsEmpty()) writeText(QString(), false);
    return;
  }
  writeValue(value);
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
  double Value = 0;
  if (Text.isEmpty() && acceptsEmpty()) {
    commit(m_value, false);
    return;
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
    return;
  }
  // Not to be completed: corrected.
  double Target = m_value;
  if (m_correctionMode == CorrectToNearestValue) {
    if (const auto Read = m_validator->lenientValue(Text)) Target = *Read;
  }
  if (!m_hasValue && m_correctionMode == CorrectToPreviousValue && acceptsEmpty()) {
    writeText(QString(), true);
    commit(m_value, false);
    return;
  }
  const QString Corrected = textFromValue(Target);
  if (Corrected.isEmpty() && acceptsEmpty()) {
    writeText(QString(), false);
    commit(m_value, false);
    return;
  }
  writeText(Corrected, true);
}

void NumEdit::onTextChanged(const QString& text) {
  m_stepText.clear();
  if (m_writing) return;
  m_exactText.clear();
  double Value = 0;
  const QValidator::State State = m_validator->classify(text, Value);
  if (State != QValidator::Acceptable || !m_keyboardTracking) return;
  commit(Value, !text.isEmpty());
}

void NumEdit::settingsChanged(bool rewrite) {
  const QString Text = text();
  if (Text.isEmpty()) {
    // Nothing to judge, but a history that undo or redo could bring back.
    const bool Outer = std::exchange(m_writing, true);
    setText(QString());
    m_writing = Outer;
    return;
  }
  // A value that setValue wrote, and the user left, is written anew from
  // the full value (within the new range).
  if (!m_exactText.isEmpty() && Text == m_exactText) {
    writeValue(m_exact);
    return;
  }
  double Value = 0;
  if (!rewrite && m_validator->classify(Text, Value) == QValidator::Acceptable) {
    // The text stays, but not its history: undo would bring back texts of
    // the old settings that the new ones refuse.
    const int Caret = cursorPosition();
    const bool Outer = std::exchange(m_writing, true);
    setText(Text);
    setCursorPosition(Caret);
    m_writing = Outer;
    commit(Value, true);
    return;
  }
  // The value, in the new settings; a field without one is emptied.
  if (m_hasValue) {
    const QString New = textFromValue(m_value);
    if (!New.isEmpty()) {
      writeText(New, false);
      return;
    }
  }
  writeText(QString(), false);
  commit(m_value, false);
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
  const bool Outer = std::exchange(m_writing, true);
  selectAll();
  insert(Step->text);
  setCursorPosition(Step->caret);
  m_writing = Outer;
  m_exactText.clear();
  m_stepText = MemoryText;
  m_stepCaret = MemoryCaret;
  if (m_keyboardTracking) commit(Step->value, true);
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

void NumEdit::keyPressEvent(QKeyEvent* event) {
  // Copy of the whole field copies its value in full.
  if (event->matches(QKeySequence::Copy) && echoMode() == Normal &&
      (!hasSelectedText() || selectedText() == text())) {
    double Value = 0;
    if (shownValue(Value)) {
      copyValue();
      event->accept();
      return;
    }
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
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // The commit first, so that returnPressed and editingFinished follow it.
    interpretText();
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (Modifiers == Qt::NoModifier && separatorKey(event)) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void NumEdit::focusOutEvent(QFocusEvent* event) {
  // A popup (the context menu) takes the focus for a moment: no commit.
  if (event->reason() != Qt::PopupFocusReason) interpretText();
  QLineEdit::focusOutEvent(event);
}

#ifndef QT_NO_CONTEXTMENU
void NumEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* Menu = createStandardContextMenu();
  Menu->setAttribute(Qt::WA_DeleteOnClose);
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
    QAction* Up = Menu->addAction(tr("Step &Up"), this, &NumEdit::stepUp);
    QAction* Down = Menu->addAction(tr("Step &Down"), this, &NumEdit::stepDown);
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
  const double Strength =
      m_cue->state() == QAbstractAnimation::Running ? m_cue->currentValue().toDouble() : 0.0;
  if (Strength <= 0) return;
  // The cue of a refusal: a red outline over the frame that fades out.
  QPainter P(this);
  P.setRenderHint(QPainter::Antialiasing);
  QColor Red(220, 38, 38);
  Red.setAlphaF(static_cast<float>(0.85 * Strength));
  P.setPen(QPen(Red, 2));
  P.setBrush(Qt::NoBrush);
  P.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}

void NumEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) changeSetting([&] { m_validator->setLocale(locale()); });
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
