#include "numwidgets/numedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QThread>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace numwidgets {
namespace {

// How long the red outline of a refusal takes to fade.
constexpr int CueMilliseconds = 450;

} // namespace

NumEdit::NumEdit(QWidget* parent) : QLineEdit(parent), m_validator(new NumValidator(this)) {
  m_validator->setLocale(locale());
  setValidator(m_validator);
  // A number reads from left to right whatever the layout direction.
  setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText);

  m_cue = new QVariantAnimation(this);
  m_cue->setStartValue(1.0);
  m_cue->setEndValue(0.0);
  m_cue->setDuration(CueMilliseconds);
  m_cue->setEasingCurve(QEasingCurve::InQuad);
  connect(m_cue, &QVariantAnimation::valueChanged, this, [this] { update(); });

  connect(this, &QLineEdit::inputRejected, this, &NumEdit::refused);
  connect(this, &QLineEdit::textChanged, this, &NumEdit::onTextChanged);
}

NumEdit::~NumEdit() = default;

NumValidator::Format NumEdit::format() const { return m_validator->format(); }
double NumEdit::minimum() const { return m_validator->minimum(); }
double NumEdit::maximum() const { return m_validator->maximum(); }
NumValidator::Separator NumEdit::decimalSeparator() const { return m_validator->decimalSeparator(); }
int NumEdit::decimals() const { return m_validator->decimals(); }
bool NumEdit::acceptsEmpty() const { return m_validator->acceptsEmpty(); }

// Every settings write: the validator takes it, then the text is checked.
template <class Write> void NumEdit::changeSetting(Write&& write) {
  const double OldValue = value();
  const bool HadValue = hasValue();
  write();
  recheck(OldValue, HadValue);
}

void NumEdit::setFormat(NumValidator::Format format) {
  // The value stays, written anew in the new format ("255" would read as
  // 0x255 in Hex).
  const double OldValue = value();
  const bool HadValue = hasValue();
  m_validator->setFormat(format);
  if (HadValue) setValue(OldValue);
  recheck(OldValue, HadValue);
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

double NumEdit::value() const {
  const QString Text = text();
  double Value = 0;
  return m_validator->lastAccepted(Text, Value) ? Value : m_validator->valueFromText(Text);
}

bool NumEdit::hasValue() const {
  const QString Text = text();
  double Value = 0;
  return !Text.isEmpty() && (m_validator->lastAccepted(Text, Value) || hasAcceptableInput());
}

QString NumEdit::textFromValue(double value) const { return m_validator->textFromValue(value); }

void NumEdit::setValue(double value) {
  if (QThread::currentThread() != thread()) {
    // Widgets live in their own thread; the write goes there.
    QMetaObject::invokeMethod(this, [this, value] { setValue(value); }, Qt::QueuedConnection);
    return;
  }
  if (std::isnan(value)) {
    if (acceptsEmpty()) clear();
    return;
  }
  const QString New = textFromValue(std::clamp(value, minimum(), maximum()));
  if (New != text()) setText(New);
}

void NumEdit::stepBy(int steps) {
  if (isReadOnly() || steps == 0) return;
  const auto Step =
      numio::StepDigit(m_validator->editSettings(), toCheckText(text()), cursorPosition(), steps);
  if (!Step) {
    refused();
    return;
  }
  // An ordinary edit, so that undo takes it back: the whole text replaced.
  selectAll();
  insert(fromCheckText(Step->Text));
  setCursorPosition(Step->Caret);
}

template <class Edit> void NumEdit::asUserEdit(Edit&& edit) {
  const bool Outer = std::exchange(m_userEdit, true);
  m_validator->m_deferReformat = true;
  edit();
  m_validator->m_deferReformat = false;
  applyReformat();
  m_userEdit = Outer;
}

void NumEdit::applyReformat() {
  if (!m_reformatPending) return;
  m_reformatPending = false;
  const NumValidator::Reformat R = std::exchange(m_validator->m_reformat, {});
  if (text() != R.from) return;
  // The whole text replaced by one more edit in the history.
  selectAll();
  insert(R.to);
  setCursorPosition(R.caret);
}

void NumEdit::keyPressEvent(QKeyEvent* event) {
  if (m_digitStepping && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    stepBy(event->key() == Qt::Key_Up ? 1 : -1);
    event->accept();
    return;
  }
  // Undo and redo take a modifier or keys of their own; the bindings are
  // looked up only then, as they are not cheap.
  const bool MaybeHistory = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier ||
                            event->key() == Qt::Key_Undo || event->key() == Qt::Key_Redo;
  if (MaybeHistory && (event == QKeySequence::Undo || event == QKeySequence::Redo)) {
    // The history holds each typed text before its re-format: undo and redo
    // pass over such texts to the one shown before or after.
    const bool Back = event->matches(QKeySequence::Undo);
    asUserEdit([&] {
      do {
        m_validator->m_reformat = {};
        m_reformatPending = false;
        Back ? undo() : redo();
      } while (m_reformatPending && (Back ? isUndoAvailable() : isRedoAvailable()));
    });
    event->accept();
    return;
  }
  asUserEdit([&] { QLineEdit::keyPressEvent(event); });
}

void NumEdit::inputMethodEvent(QInputMethodEvent* event) {
  asUserEdit([&] { QLineEdit::inputMethodEvent(event); });
}

void NumEdit::dropEvent(QDropEvent* event) {
  asUserEdit([&] { QLineEdit::dropEvent(event); });
}

void NumEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection where the system has one.
  asUserEdit([&] { QLineEdit::mouseReleaseEvent(event); });
}

#ifndef QT_NO_CONTEXTMENU
void NumEdit::contextMenuEvent(QContextMenuEvent* event) {
  asUserEdit([&] { QLineEdit::contextMenuEvent(event); });
}
#endif

void NumEdit::wheelEvent(QWheelEvent* event) {
  // Only a field that has the focus takes the wheel, so that scrolling a
  // form over it does not change its value.
  if (!m_digitStepping || !hasFocus() || isReadOnly()) {
    QLineEdit::wheelEvent(event);
    return;
  }
  // 120 units a notch; finer wheels add up to whole notches.
  m_wheelRemainder += event->angleDelta().y();
  const int Steps = m_wheelRemainder / 120;
  m_wheelRemainder -= Steps * 120;
  if (Steps != 0) stepBy(Steps);
  event->accept();
}

void NumEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  const double Strength = m_cue->state() == QAbstractAnimation::Running ? m_cue->currentValue().toDouble() : 0.0;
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

void NumEdit::onTextChanged(const QString& text) {
  if (text == m_lastText) return; // a refused edit, put back as it was
  if (m_validator->m_deferReformat) {
    const NumValidator::Reformat& R = m_validator->m_reformat;
    // The re-format follows at once (applyReformat) and reports the value.
    if (R.from == text && R.to != text) {
      m_reformatPending = true;
      return;
    }
  }
  m_lastText = text;
  const double Value = value();
  const bool Has = hasValue();
  // Every edit of the user's counts; a text set by program code counts when
  // it changes the value.
  const bool Report = m_userEdit || Has != m_lastHasValue || Value != m_lastValue;
  m_lastValue = Value;
  m_lastHasValue = Has;
  if (Report) emit valueChanged(Value);
}

void NumEdit::refused() {
  if (m_beep) QApplication::beep();
  m_cue->stop();
  m_cue->start();
}

void NumEdit::recheck(double oldValue, bool hadValue) {
  QString Text = text();
  if (Text.isEmpty()) return;
  int Pos = cursorPosition();
  if (m_validator->validate(Text, Pos) == QValidator::Acceptable) {
    if (Text != text()) {
      setText(Text);
      setCursorPosition(Pos);
    }
    return;
  }
  if (hadValue) {
    setValue(oldValue);
    if (hasValue()) return;
  }
  clear();
}

} // namespace numwidgets
