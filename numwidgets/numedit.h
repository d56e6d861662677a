// The numeric input field as a QLineEdit.
#pragma once

#include "numwidgets/numvalidator.h"

#include <QLineEdit>

class QVariantAnimation;

namespace numwidgets {

// A QLineEdit that checks every edit against a number format and a range
// (its own NumValidator) and refuses what does not fit: the field keeps its
// previous text, emits inputRejected(), shows a short red outline, and
// beeps when beep is on. So while the user types, the text is always a
// number of the format inside the range (or an unfinished one: "-", "1e").
//
//   auto* voltage = new numwidgets::NumEdit(this);
//   voltage->setRange(0, 30);               // "31" cannot be typed
//   form->addRow("Voltage", voltage);
//   connect(voltage, &numwidgets::NumEdit::valueChanged, label, &numwidgets::NumLabel::setValue);
//
// Defaults: Exp format, the full range +-1.7e308, the empty text accepted
// as "no value", beep off, digit stepping on.
//
// Digit stepping: Up and Down, and the mouse wheel while the field has the
// focus, step the digit left of the caret by one unit of that digit, within
// the range, keeping the format, the decimals and the caret's digit place:
// in "12.34" with the caret after the 3, Up gives "12.44". A step is an
// ordinary edit: it can be undone, and it emits valueChanged.
//
// Undo and redo, the clipboard, drag and drop and input methods work as in
// any QLineEdit; each of their edits goes through the same check.
class NumEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(numwidgets::NumValidator::Format format READ format WRITE setFormat)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(numwidgets::NumValidator::Separator decimalSeparator READ decimalSeparator WRITE setDecimalSeparator)
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
  Q_PROPERTY(bool acceptsEmpty READ acceptsEmpty WRITE setAcceptsEmpty)
  Q_PROPERTY(bool beep READ beep WRITE setBeep)
  Q_PROPERTY(bool digitStepping READ digitStepping WRITE setDigitStepping)
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged USER true)
  Q_PROPERTY(bool hasValue READ hasValue)

public:
  explicit NumEdit(QWidget* parent = nullptr);
  ~NumEdit() override;

  // The validator the field owns and checks with. Its settings are the
  // field's; replacing it with setValidator() is not supported.
  NumValidator* numValidator() const { return m_validator; }

  // A settings change checks the text at once: a text that no longer passes
  // is replaced by the field's value in the new settings (limited to the new
  // range), or emptied when the field had no value. A new format always
  // writes the value anew: 255 shown as "255" becomes "FF" in Hex.
  NumValidator::Format format() const;
  void setFormat(NumValidator::Format format);
  double minimum() const;
  void setMinimum(double minimum);
  double maximum() const;
  void setMaximum(double maximum);
  void setRange(double minimum, double maximum);
  NumValidator::Separator decimalSeparator() const;
  void setDecimalSeparator(NumValidator::Separator separator);
  int decimals() const;
  void setDecimals(int decimals);
  bool acceptsEmpty() const;
  void setAcceptsEmpty(bool accepts);
  // Rings the bell (QApplication::beep) on every refusal [false].
  bool beep() const { return m_beep; }
  void setBeep(bool beep) { m_beep = beep; }
  bool digitStepping() const { return m_digitStepping; }
  void setDigitStepping(bool on) { m_digitStepping = on; }

  // The number the text shows; 0 when it shows none (see hasValue).
  double value() const;
  // False for the empty text (and for a text set by program code that the
  // check refuses).
  bool hasValue() const;

  // The text setValue writes: the shortest text of value in the format that
  // reads back as value (see NumValidator::textFromValue). Override it to
  // write values otherwise; the text must pass the check.
  virtual QString textFromValue(double value) const;

public slots:
  // Writes value, limited to the range, as textFromValue(value). NaN empties
  // the field when it accepts the empty text, and is ignored otherwise.
  // Emits valueChanged when the value changes. Called from another thread
  // than the field's, the write is queued to the field's thread.
  void setValue(double value);
  // Steps the digit at the caret by steps units (see digit stepping above);
  // a step beyond the range stops at the bound or is refused.
  void stepBy(int steps);

signals:
  // Once for every edit that the check accepts, and for every change of the
  // value by program code; with value().
  void valueChanged(double value);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
#ifndef QT_NO_CONTEXTMENU
  void contextMenuEvent(QContextMenuEvent* event) override;
#endif

private:
  void onTextChanged(const QString& text);
  void refused();
  // Runs an edit of the user's (a key, input method text, a drop, the
  // context menu) with the FixPoint re-format made an edit of its own
  // afterwards, so that undo takes back the typing and the re-format
  // together instead of losing the history.
  template <class Edit> void asUserEdit(Edit&& edit);
  void applyReformat();
  // A settings write, then the check of the text (recheck).
  template <class Write> void changeSetting(Write&& write);
  // After a settings change: keeps, re-formats or replaces the text.
  void recheck(double oldValue, bool hadValue);

  NumValidator* m_validator = nullptr;
  QVariantAnimation* m_cue = nullptr;
  bool m_beep = false;
  bool m_digitStepping = true;
  int m_wheelRemainder = 0;
  bool m_reformatPending = false;
  // An edit of the user's is under way (asUserEdit).
  bool m_userEdit = false;
  QString m_lastText;
  double m_lastValue = 0;
  bool m_lastHasValue = false;
};

} // namespace numwidgets
