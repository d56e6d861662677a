// The numeric input field as a QLineEdit.
#pragma once

#include "numwidgets/numvalidator.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <cmath>

class QVariantAnimation;

namespace numwidgets {

// QAbstractSpinBox's correction modes as the type of the fields'
// correctionMode property: the same keys (for .ui files) with a fixed
// underlying type, so that a property write of a number outside them is
// caught and ignored rather than loaded as an enumeration. Code uses
// QAbstractSpinBox::CorrectionMode.
struct CorrectionModeProperty {
  Q_GADGET
public:
  enum Mode : int { CorrectToPreviousValue, CorrectToNearestValue };
  Q_ENUM(Mode)
};

// A QLineEdit for numbers of one of eight formats inside a range, with the
// edit model of Qt's spin boxes: while the user types, the text may be
// unfinished (Intermediate: "-", "1e", "12." or "2" on the way to "20" in
// [5, 50]) or a number that is no value of the field (see below), but never
// a key that can never belong at its place (Invalid: a letter in Int, a
// second point; refused, with inputRejected(), a short red outline and the
// bell when beep is on).
// The value is that of the last complete text in the range; at a commit
// (Return, Enter, focus out, interpretText()) an unfinished text is completed
// or corrected by correctionMode, and FixPoint is written with exactly
// `decimals` decimals. editingFinished() follows the correction.
//
// A text that the validator keeps but that is no value of the field (out of
// the range, a foreign unit, no number: see NumValidator::problem) stays as
// typed and is marked as long as it is shown: an outline in the colour of a
// refusal, an accessible description saying why, and the dynamic property
// numState ("outOfRange", "foreignUnit", "notANumber"; "unfinished" for a
// text on its way to a number; "" for a value) that style sheets select
// (the namespace is written with "--"):
//   numwidgets--NumEdit[numState="outOfRange"] { color: red; }
// No value is reported for it; the commit corrects it by correctionMode and
// emits inputRejected(), as every commit that replaces what the user typed.
//
// While the user types, the value follows a complete text (keyboard
// tracking) unless a letter typed next could still scale it: in Engineering
// "4.7" waits for its prefix and in Exp "1.5e3" is reported as 1500 only,
// never as 1.5 on the way; digits still grow a value as in every spin box
// ("150" reports 1, 15, 150). The commit takes such a text as it stands.
//
//   auto* voltage = new numwidgets::NumEdit(this);
//   voltage->setFormat(numwidgets::NumValidator::Float);
//   voltage->setRange(0, 30);               // "31" is kept, marked, corrected at Return
//   form->addRow("Voltage", voltage);
//   connect(voltage, &numwidgets::NumEdit::valueChanged, label, &numwidgets::NumLabel::setValue);
//
// An instrument panel's quantities: the Engineering format reads "4.7k",
// "4k7", "4.7 kV" or "4700 mV" and a commit writes "4.7 kV"; Angle reads
// "12.5°", "12°30'15\"" or "12:30:15" and a commit writes the value in
// angleForm, rounded to angleDecimals as a spin box rounds to its decimals;
// with groupSeparators, "1 234 567.5" is typed and "1,234,567.5" written
// (see NumValidator for every rule):
//
//   auto* gain = new numwidgets::NumEdit(this);
//   gain->setFormat(numwidgets::NumEdit::Engineering);
//   gain->setUnit(QStringLiteral("Ω"));
//   gain->setRange(0, 10e6);                // "12.35k" + Return shows "12.35 kΩ"
//
// Defaults: Exp format, the full range +-1.7e308, the empty text accepted
// as "no value", beep off, digit stepping on, keyboard tracking on,
// CorrectToPreviousValue.
//
// No value: setValue(NaN) (a sensor that failed) shows the empty text with
// noValueText as its placeholder; hasValue() is false and value() NaN, so
// that a mapper writing the field back writes NaN, never the last reading.
// valueChanged never carries NaN: hasValueChanged tells it. An infinity is
// written as the bound on its side.
//
// Digit stepping: Up and Down (PageUp and PageDown: ten units), the mouse
// wheel while the field has the focus, and the context menu's Step Up / Step
// Down step the digit left of the caret by one unit of that digit, within
// the range, keeping the format, the decimals and the caret's digit place:
// in "12.34" with the caret after the 3, Up gives "12.44"; "10" with the
// caret after the 1 steps down to "0" and then "-10". A step is an ordinary
// edit: it can be undone. Grouped digits step as the digits alone, with the
// groups written anew ("9,999" + 1 -> "10,000"); Engineering steps its
// mantissa and keeps the prefix and unit ("4.7 kV" -> "4.8 kV"); Angle texts
// are not stepped (the step is refused with inputRejected()).
//
// Undo and redo, the clipboard, drag and drop and input methods work as in
// any QLineEdit; each of their edits is judged like typing, and the field
// never shows a text its check refuses, whatever brought it (an undo into
// old settings, a program's setText, QLineEdit's own line control): the
// last text it held comes back. A settings change drops the undo history.
// A paste is taken whole or refused, without the blanks and the line break
// around it (a spreadsheet cell "12.5\n"); the field has no length limit.
//
// A value that a program writes (setValue) is kept in full while the text
// shows it rounded to the format: FixPoint with 2 decimals shows pi as
// "3.14", and value() stays pi until the user edits the text. Copy copies
// the selection as shown, as in every QLineEdit; the context menu's Copy
// Value puts the shortest text that reads back as the value on the
// clipboard ("3.141592653589793"), one that the field takes when pasted.
//
// The wheel steps only a field that has the focus; over any other it
// scrolls what holds the field. valueEdited() tells the changes the user
// made (typing, steps, paste, undo, a commit's correction) apart from a
// program's setValue, so that read-backs written into the field do not loop.
//
// The field's own code never touches the field after a signal it emits, so
// a handler may delete it (editingFinished and returnPressed on Return and
// focus out, valueChanged, valueEdited, hasValueChanged, the inputRejected
// of a commit). The value's signals of a key, an input method's text or a
// drop come once QLineEdit is done with them; those of a change that Qt's
// line control makes on its own (QLineEdit::insert or undo through a
// QLineEdit pointer, the standard menu's Undo, Redo, Cut and Delete) come
// from a queued call. QLineEdit's own textChanged, textEdited and the
// inputRejected of a refused key come from inside its line control, which
// goes on using the field after them: delete the field from those with
// deleteLater(), as any QLineEdit.
class NumEdit : public QLineEdit, public NumValidatorKeys {
  Q_OBJECT
  Q_PROPERTY(numwidgets::NumValidator::Format format READ format WRITE setFormat NOTIFY formatChanged)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY rangeChanged)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY rangeChanged)
  Q_PROPERTY(numwidgets::NumValidator::Separator decimalSeparator READ decimalSeparator WRITE
                 setDecimalSeparator NOTIFY decimalSeparatorChanged)
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
  Q_PROPERTY(bool acceptsEmpty READ acceptsEmpty WRITE setAcceptsEmpty NOTIFY acceptsEmptyChanged)
  Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY unitChanged)
  Q_PROPERTY(
      numwidgets::NumValidator::AngleForm angleForm READ angleForm WRITE setAngleForm NOTIFY angleFormChanged)
  Q_PROPERTY(int angleDecimals READ angleDecimals WRITE setAngleDecimals NOTIFY angleDecimalsChanged)
  Q_PROPERTY(bool groupSeparators READ groupSeparators WRITE setGroupSeparators NOTIFY groupSeparatorsChanged)
  Q_PROPERTY(bool beep READ beep WRITE setBeep NOTIFY beepChanged)
  Q_PROPERTY(bool digitStepping READ digitStepping WRITE setDigitStepping NOTIFY digitSteppingChanged)
  Q_PROPERTY(
      bool keyboardTracking READ keyboardTracking WRITE setKeyboardTracking NOTIFY keyboardTrackingChanged)
  Q_PROPERTY(numwidgets::CorrectionModeProperty::Mode correctionMode READ correctionModeProperty WRITE
                 setCorrectionModeProperty NOTIFY correctionModeChanged)
  Q_PROPERTY(bool showGroupSeparator READ isGroupSeparatorShown WRITE setGroupSeparatorShown NOTIFY
                 groupSeparatorsChanged DESIGNABLE false)
  Q_PROPERTY(QString noValueText READ noValueText WRITE setNoValueText NOTIFY noValueTextChanged)
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged USER true)
  Q_PROPERTY(bool hasValue READ hasValue NOTIFY hasValueChanged)

public:
  // What a commit does with an unfinished text, as QAbstractSpinBox does:
  // show the previous value again, or the value of the range nearest to
  // what the text reads as ("1000" in [5, 50] becomes "50"). The type is
  // QAbstractSpinBox's, so that code written for a spin box compiles.
  using CorrectionMode = QAbstractSpinBox::CorrectionMode;
  static constexpr CorrectionMode CorrectToPreviousValue = QAbstractSpinBox::CorrectToPreviousValue;
  static constexpr CorrectionMode CorrectToNearestValue = QAbstractSpinBox::CorrectToNearestValue;

  explicit NumEdit(QWidget* parent = nullptr);
  ~NumEdit() override;

  // The validator the field judges with. Its settings are the field's; a
  // deleted one is replaced with the same settings.
  NumValidator* numValidator() const { return m_validator; }
  // A NumValidator given to the field becomes its validator (the field then
  // takes its settings; it stays owned by whoever owned it). Any other
  // validator is refused with a warning and changes nothing: the field's
  // values come from its own judgement of the text. A validator set through
  // a QLineEdit pointer is refused the same way, at the field's next event.
  void setValidator(const QValidator* validator);

  // A settings change judges the text anew: a text that is no longer
  // Acceptable is replaced by the field's value in the new settings (the
  // nearest value of the new range), or emptied when the field had no value.
  // A new format always writes the value anew: 255 shown as "255" becomes
  // "FF" in Hex.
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
  // The quantities' settings (NumValidator's unit, angleForm, angleDecimals,
  // groupSeparators); a change writes the value anew, as a new format does.
  QString unit() const;
  void setUnit(const QString& unit);
  NumValidator::AngleForm angleForm() const;
  void setAngleForm(NumValidator::AngleForm form);
  int angleDecimals() const;
  void setAngleDecimals(int decimals);
  bool groupSeparators() const;
  void setGroupSeparators(bool on);
  // QAbstractSpinBox's name of groupSeparators.
  bool isGroupSeparatorShown() const { return groupSeparators(); }
  void setGroupSeparatorShown(bool on) { setGroupSeparators(on); }
  // The placeholder shown while the field holds no value after setValue(NaN)
  // [an em dash].
  QString noValueText() const { return m_noValueText; }
  void setNoValueText(const QString& text);
  // Rings the bell (QApplication::beep) on every refusal [false].
  bool beep() const { return m_beep; }
  void setBeep(bool beep);
  bool digitStepping() const { return m_digitStepping; }
  void setDigitStepping(bool on);
  // Whether the value follows every complete text typed (true), or changes
  // only at a commit (false), as in QAbstractSpinBox.
  bool keyboardTracking() const { return m_keyboardTracking; }
  void setKeyboardTracking(bool on);
  // Values outside the enumeration are ignored with a warning.
  CorrectionMode correctionMode() const { return m_correctionMode; }
  void setCorrectionMode(CorrectionMode mode);

  // The committed value: that of the last Acceptable text (with keyboard
  // tracking, the last one typed), or the value setValue wrote, in full; a
  // value never set is the range's value nearest to 0 (100 in [100, 200]).
  // While the user has emptied the field (hasValue() false) it keeps the
  // value it had, so an item view or mapper never takes an emptied field
  // for 0; after setValue(NaN) it is NaN.
  double value() const { return m_value; }
  // False while the field shows the empty text, whether acceptsEmpty is on
  // or not.
  bool hasValue() const { return m_hasValue; }

  // QLineEdit's, judged: a text the field refuses is not shown (a warning
  // says so, and the text stays); an unfinished one is shown with no value,
  // a complete one is the value. Also the text property of .ui files.
  void setText(const QString& text);

  // The text setValue writes: the Acceptable text of the range's value
  // nearest to value (see NumValidator::textFromValue). Override it to write
  // values otherwise; the text must be Acceptable.
  virtual QString textFromValue(double value) const;

public slots:
  // Writes value as textFromValue(value) (the nearest value of the range;
  // an infinity is the bound on its side). NaN shows the no-value state
  // (see the class comment). Emits valueChanged when the value changes.
  // Called from another thread than the field's, the write is queued to the
  // field's thread.
  void setValue(double value);
  // Steps the digit at the caret by steps units (see digit stepping above);
  // a step beyond the range stops at the bound or is refused.
  void stepBy(int steps);
  void stepUp() { stepBy(1); }
  void stepDown() { stepBy(-1); }
  // Commits the text: completes it (fixup), or corrects it by
  // correctionMode when it is not Acceptable, and takes its value.
  void interpretText();
  // Puts the shortest text that reads back as the value of the text shown on
  // the clipboard (see ExactValueText in the class comment); nothing while
  // the text is empty or unfinished.
  void copyValue();
  // QLineEdit's paste, without the blanks and line breaks around the text.
  void paste();

signals:
  // When the value changes, with value(); with keyboard tracking on also
  // while typing, else at commits. Never NaN.
  void valueChanged(double value);
  // When the user changed the value (typing, a step, paste, undo, a
  // commit), never for setValue or a settings change.
  void valueEdited(double value);
  void noValueTextChanged(const QString& text);
  void hasValueChanged(bool hasValue);
  void formatChanged(numwidgets::NumValidator::Format format);
  void rangeChanged(double minimum, double maximum);
  void decimalSeparatorChanged(numwidgets::NumValidator::Separator separator);
  void decimalsChanged(int decimals);
  void acceptsEmptyChanged(bool accepts);
  void unitChanged(const QString& unit);
  void angleFormChanged(numwidgets::NumValidator::AngleForm form);
  void angleDecimalsChanged(int decimals);
  void groupSeparatorsChanged(bool on);
  void beepChanged(bool beep);
  void digitSteppingChanged(bool on);
  void keyboardTrackingChanged(bool on);
  void correctionModeChanged(QAbstractSpinBox::CorrectionMode mode);

protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
#ifndef QT_NO_CONTEXTMENU
  void contextMenuEvent(QContextMenuEvent* event) override;
#endif

private:
  CorrectionModeProperty::Mode correctionModeProperty() const {
    return static_cast<CorrectionModeProperty::Mode>(static_cast<int>(m_correctionMode));
  }
  void setCorrectionModeProperty(CorrectionModeProperty::Mode mode);

  struct Snapshot {
    NumValidator::Format format = NumValidator::Exp;
    double minimum = 0, maximum = 0;
    NumValidator::Separator separator = NumValidator::System;
    int decimals = 2;
    bool acceptsEmpty = true;
    QString unit;
    NumValidator::AngleForm angleForm = NumValidator::Degrees;
    int angleDecimals = 0;
    bool groupSeparators = false;

    static Snapshot of(const NumValidator& validator);
    // Whether the texts the field writes differ.
    bool writesOtherwise(const Snapshot& other) const;
  };

  void adoptValidator(NumValidator* validator);
  void onTextChanged(const QString& text);
  void refused();
  // Takes value as the committed value, with the signals of what changed
  // (valueEdited while m_userDepth is above 0); while a key is handled,
  // valueChanged waits for the key's end (flushValue).
  // False when a handler deleted the field.
  bool commit(double value, bool hasValue);
  // hasValueChanged and valueChanged (valueEdited) of what changed since
  // the last announcement; nothing while m_keyDepth is above 0.
  bool announce();
  bool announceRejected();
  // The judgement of a text the user changed: the refused one undone, the
  // mark, the value.
  void judgeText(const QString& text);
  // Runs change (QLineEdit's handling of a key, a paste) with the value's
  // signals held until it is done; false when the field was deleted.
  template <class Change> bool holdingSignals(Change&& change);
  // holdingSignals for the user's edits (typing, a paste, an input method):
  // what change commits is edited (valueEdited).
  template <class Change> bool userEdit(Change&& change);
  // Why text is no value of the field (judgement: the validator's of text,
  // where the caller has it).
  NumValidator::Problem problemOf(const QString& text, const TextJudgement* judgement = nullptr) const;
  // The mark of a text that is no value: numState, the outline, the
  // accessible description.
  void markText(NumValidator::Problem problem);
  // After every text shown: the last good text and the mark. judgement:
  // the validator's of the text shown, where the caller has it.
  void shown(const TextJudgement* judgement = nullptr);
  // The no-value state (setValue(NaN)), and leaving it.
  void showNoValue();
  void leaveNoValue();
  // Commits Text; true when it replaced a text the user typed.
  bool interpret(const QString& Text);
  // Shows a text of the field's own (setValue, corrections, settings): as one
  // undoable edit when asEdit, else as a program's setText.
  // With exact, the value taken is *exact rather than the text's (setValue).
  // False when a handler deleted the field.
  bool writeText(const QString& text, bool asEdit, const double* exact = nullptr);
  // Shows value (within the range) and keeps it in full.
  void writeValue(double value);
  // The value the shown text stands for, when it is Acceptable and not empty.
  bool shownValue(double& value) const;
  // After a settings write: keeps, re-reads or replaces the text.
  void settingsChanged(bool rewrite);
  // False when a handler deleted the field.
  template <class Write> bool changeSetting(Write&& write, bool rewrite = false);
  // Keys that step over or around the decimal separator; true when handled.
  bool separatorKey(QKeyEvent* event);

  NumValidator* m_validator = nullptr;
  Snapshot m_snapshot;
  QVariantAnimation* m_cue = nullptr;
  bool m_beep = false;
  bool m_digitStepping = true;
  bool m_keyboardTracking = true;
  CorrectionMode m_correctionMode = CorrectToPreviousValue;
  double m_value = 0;
  // The value and hasValue before the user's edit began (m_editing: since
  // the last commit, program write or committed step the user has typed):
  // what CorrectToPreviousValue goes back to, never a value that keyboard
  // tracking took on the way ("4" of "45" typed into [0, 30]).
  bool m_editing = false;
  double m_startValue = 0;
  bool m_startHasValue = false;
  bool m_hasValue = false;
  // The field writes its own text: textChanged is not the user's typing.
  bool m_writing = false;
  long long m_wheelRemainder = 0;
  // The text and caret a digit step left, so that the next step keeps the
  // caret's decade where the step took a digit away ("10" -> "0" -> "-10").
  QString m_stepText;
  int m_stepCaret = -1;
  // The text setValue wrote for m_exact, until the user edits it.
  QString m_exactText;
  double m_exact = 0;
  // The last text shown that the check does not refuse, brought back when
  // a refused one arrives.
  QString m_lastGood;
  NumValidator::Problem m_problem = NumValidator::NoProblem;
  QString m_ownDescription;
  QString m_noValueText;
  // The no-value state: the placeholder it replaced.
  bool m_noValue = false;
  QString m_userPlaceholder;
  // The changes being made are the user's (valueEdited), and a key is being
  // handled (valueChanged waits for its end).
  int m_userDepth = 0;
  int m_keyDepth = 0;
  bool m_pendingEdited = false;
  bool m_pendingRejected = false;
  // What the signals told last.
  double m_announcedValue = 0;
  bool m_announcedHas = false;
};

} // namespace numwidgets
