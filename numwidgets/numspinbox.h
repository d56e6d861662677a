// The numeric spin box: NumEdit's formats and edit model in a
// QAbstractSpinBox.
#pragma once

#include "numwidgets/numedit.h"
#include "numwidgets/numvalidator.h"

#include <QAbstractSpinBox>

#include <memory>

namespace numwidgets {

// A spin box for numbers of one of NumValidator's formats inside a range,
// as QDoubleSpinBox is one for fixed-point numbers: its texts are judged as
// NumEdit judges them (a key that can never belong at its place is refused
// while it is typed; "-", "1e" or "2" on the way to "20" in [5, 50] are
// unfinished; "207" there is kept and marked as out of the range), and it
// commits as Qt's spin boxes do: with keyboard tracking every complete text
// typed is the value at once (but see below), else at Return, at focus
// out and at the next step; an unfinished text is corrected by
// correctionMode at the commit, and the text is then written anew from the
// value ("1.5" becomes "1.50" in FixPoint). prefix, suffix,
// specialValueText, wrapping and accelerated work as in QDoubleSpinBox.
//
//   auto* span = new numwidgets::NumSpinBox(this);
//   span->setFormat(numwidgets::NumValidator::Exp);
//   span->setRange(1e-3, 1e3);
//   span->setStepType(numwidgets::NumSpinBox::OneTwoFive);   // 1, 2, 5, 10, 20...
//   span->setSuffix(" V/div");
//
// Defaults: Exp format, the full range +-1.7e308, value 0, Linear steps of
// 1, keyboard tracking on, CorrectToPreviousValue.
//
// As NumEdit: a text the validator keeps that is no value (out of range, a
// foreign unit, no number) stays as typed, marked by an outline, the
// accessible description and the dynamic property numState; the commit
// corrects it by correctionMode and emits inputRejected(), as a refused key
// does. A text a letter typed next could still scale ("4.7" in Engineering,
// "1.5e" on the way to "1.5e3") reports no value until it is complete or
// committed. setValue(NaN) shows noValueText as specialValueText is shown,
// with hasValue() false and value() NaN; no valueChanged carries NaN
// (hasValueChanged tells it); an infinity is the bound on its side. The
// wheel steps only a spin box that has the focus (the focus policy is
// Qt::StrongFocus: the wheel does not take the focus), and valueEdited()
// tells the user's changes from setValue's. A typed number that reads as
// specialValueText is that number ("5" with special text "5" is 5); a value
// shown is never cut by QLineEdit's maxLength, whatever the affixes.
//
// Porting from QDoubleSpinBox is a class swap, and setRange and setDecimals
// where QDoubleSpinBox's defaults were relied on (2 decimals in [0, 99.99]):
// correctionMode and stepType take QAbstractSpinBox's enumerations as well,
// showGroupSeparator is groupSeparators, and value() is the value in full.
//
// The spin box's own code never touches it after a signal it emits: a
// handler may delete it (valueChanged, valueEdited, hasValueChanged,
// textChanged, inputRejected, editingFinished on Return and focus out, the
// context menu's steps, which come after the menu has closed). The signals
// of a key, a click on an arrow or an input method's text come once Qt's
// line edit and QAbstractSpinBox are done with them; those of a change the
// line edit makes on its own (the standard menu's Undo, Redo, Cut and
// Delete, a drop, a program's text on the line edit) come from a queued
// call, which a deleted spin box does not receive.
//
// Steps (the arrows, Up and Down, PageUp and PageDown: ten steps, the
// wheel; the arrows, Up, Down and the wheel make ten steps with Ctrl, the
// style's step modifier) go by stepType:
//   DigitAtCaret  one unit of the digit left of the caret, as NumEdit's
//                 digit stepping does: "12.34" with the caret after the 3
//                 steps to "12.44"; at a bound the step stops
//   Linear        singleStep: 0.1 from 0.2 gives 0.3 (a decimal step, with
//                 no binary rounding error)
//   Decade        x10 up and /10 down above 0, the other way below it: 2, 20,
//                 200...; a step toward 0 that would come below singleStep
//                 gives 0, and from 0 a step gives +-singleStep
//   OneTwoFive    the next of ..., 0.5, 1, 2, 5, 10, 20, ... of either sign,
//                 with 0 between -f and f, f being singleStep (or the
//                 largest 1-2-5 number below it): with singleStep 1,
//                 -2, -1, 0, 1, 2, 5...
//   Adaptive      as QDoubleSpinBox's adaptive steps: one unit of the decade
//                 below the value's (10 from 100 up, 1 from 100 down), at
//                 least 10^-decimals (1 in Int, Hex, Oct and Bin)
// Ten steps of Decade or OneTwoFive are ten entries of the sequence. A step
// stops at the bound it would pass; with wrapping, a step from that bound
// onward goes to the other bound. The value of a step is that of the text
// it shows (in FixPoint, rounded to the decimals).
//
// A value that a program writes (setValue) is kept in full while the text
// shows it rounded: FixPoint with 2 decimals shows pi as "3.14", and value()
// stays pi until the user edits the text. Copy copies the selection as
// shown, as in every line edit; the context menu's Copy Value puts the
// shortest text that reads back as the value on the clipboard, one that the
// spin box takes when pasted. A paste drops the blanks and the line break
// around its text.
class NumSpinBox : public QAbstractSpinBox, public NumValidatorKeys {
  Q_OBJECT
  Q_PROPERTY(numwidgets::NumValidator::Format format READ format WRITE setFormat NOTIFY formatChanged)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY rangeChanged)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY rangeChanged)
  Q_PROPERTY(numwidgets::NumValidator::Separator decimalSeparator READ decimalSeparator WRITE
                 setDecimalSeparator NOTIFY decimalSeparatorChanged)
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
  Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY unitChanged)
  Q_PROPERTY(
      numwidgets::NumValidator::AngleForm angleForm READ angleForm WRITE setAngleForm NOTIFY angleFormChanged)
  Q_PROPERTY(int angleDecimals READ angleDecimals WRITE setAngleDecimals NOTIFY angleDecimalsChanged)
  Q_PROPERTY(bool groupSeparators READ groupSeparators WRITE setGroupSeparators NOTIFY groupSeparatorsChanged)
  Q_PROPERTY(StepType stepType READ stepType WRITE setStepType NOTIFY stepTypeChanged)
  Q_PROPERTY(double singleStep READ singleStep WRITE setSingleStep NOTIFY singleStepChanged)
  Q_PROPERTY(QString prefix READ prefix WRITE setPrefix NOTIFY prefixChanged)
  Q_PROPERTY(QString suffix READ suffix WRITE setSuffix NOTIFY suffixChanged)
  Q_PROPERTY(QString cleanText READ cleanText)
  // QAbstractSpinBox's, with a notification (set through a QAbstractSpinBox
  // pointer they take effect, but without it).
  Q_PROPERTY(
      QString specialValueText READ specialValueText WRITE setSpecialValueText NOTIFY specialValueTextChanged)
  Q_PROPERTY(bool wrapping READ wrapping WRITE setWrapping NOTIFY wrappingChanged)
  Q_PROPERTY(bool accelerated READ isAccelerated WRITE setAccelerated NOTIFY acceleratedChanged)
  Q_PROPERTY(
      bool keyboardTracking READ keyboardTracking WRITE setKeyboardTracking NOTIFY keyboardTrackingChanged)
  Q_PROPERTY(numwidgets::CorrectionModeProperty::Mode correctionMode READ correctionModeProperty WRITE
                 setCorrectionModeProperty NOTIFY correctionModeChanged)
  Q_PROPERTY(bool showGroupSeparator READ isGroupSeparatorShown WRITE setGroupSeparatorShown NOTIFY
                 groupSeparatorsChanged DESIGNABLE false)
  Q_PROPERTY(QString noValueText READ noValueText WRITE setNoValueText NOTIFY noValueTextChanged)
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged USER true)
  Q_PROPERTY(bool hasValue READ hasValue NOTIFY hasValueChanged)

public:
  // How a step goes (see the class comment). The keys and their numbers
  // stay (.ui files store them); setStepType also takes QAbstractSpinBox's.
  enum StepType : int { DigitAtCaret, Linear, Decade, OneTwoFive, Adaptive };
  Q_ENUM(StepType)

  explicit NumSpinBox(QWidget* parent = nullptr);
  ~NumSpinBox() override;

  // As NumEdit's. A settings change keeps the value (moved onto the new
  // range) and writes it anew; a text being edited is dropped, as in
  // QDoubleSpinBox.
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
  // As NumValidator's: Engineering's unit, Angle's written form and its
  // decimals, digit groups.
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
  // The text shown while the spin box holds no value (setValue(NaN)) [an
  // em dash].
  QString noValueText() const { return m_noValueText; }
  void setNoValueText(const QString& text);

  StepType stepType() const { return m_stepType; }
  void setStepType(StepType type);
  // QAbstractSpinBox's step types: DefaultStepType is Linear,
  // AdaptiveDecimalStepType Adaptive.
  void setStepType(QAbstractSpinBox::StepType type);
  // The step of Linear, and the smallest magnitude of Decade and OneTwoFive
  // [1]. Negative, NaN and infinite steps are ignored with a warning.
  double singleStep() const { return m_singleStep; }
  void setSingleStep(double step);

  // Shown before and after the number, as in QDoubleSpinBox; the caret
  // keeps out of them.
  QString prefix() const { return m_prefix; }
  void setPrefix(const QString& prefix);
  QString suffix() const { return m_suffix; }
  void setSuffix(const QString& suffix);
  // The text without prefix and suffix, blanks and all (an unfinished
  // "882 " is not the complete "882").
  QString cleanText() const;

  void setSpecialValueText(const QString& text);
  void setWrapping(bool on);
  void setAccelerated(bool on);
  void setKeyboardTracking(bool on);
  // QAbstractSpinBox's, with a notification. Values outside the
  // enumeration are ignored with a warning.
  void setCorrectionMode(CorrectionMode mode);

  // The committed value, always within the range; NaN while the spin box
  // holds no value.
  double value() const { return m_value; }
  bool hasValue() const { return !std::isnan(m_value); }

  // The number part of the text of value, without prefix and suffix: the
  // Acceptable text of the range's value nearest to value (see
  // NumValidator::textFromValue). An override must write texts that
  // validate() accepts and valueFromText() reads.
  virtual QString textFromValue(double value) const;
  // The number that text (without prefix and suffix) shows: exact for an
  // Acceptable text, else as NumValidator::valueFromText reads it.
  virtual double valueFromText(const QString& text) const;

  // The whole text with prefix and suffix (missing ones are put back, as
  // QDoubleSpinBox does); the number is judged as NumValidator judges it,
  // the empty number being Intermediate.
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  // steps steps of stepType (see the class comment).
  void stepBy(int steps) override;
  // Commits the text: its value when it is Acceptable or completed, else
  // the correction of correctionMode; then writes the value anew. Nothing
  // changes while the text is the one the spin box wrote.
  void interpretText();

  // As QDoubleSpinBox's: wide enough for the texts of both bounds (their
  // first 18 characters) with prefix and suffix, and the special value text.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

public slots:
  // Writes value (within the range) and keeps it in full. NaN shows
  // noValueText; an infinity is the bound on its side. Called from another
  // thread than the spin box's, the write is queued to its thread.
  void setValue(double value);
  // Puts the shortest text that reads back as the value of the text shown
  // on the clipboard; nothing while the text is unfinished.
  void copyValue();
  // The line edit's paste, without the blanks and line breaks around the
  // text (a spreadsheet cell "12.5\n").
  void paste();
  void clear() override;

signals:
  // Never NaN: hasValueChanged tells the no-value state.
  void valueChanged(double value);
  // When the user changed the value (typing, a step, paste, undo, a
  // commit), never for setValue or a settings change.
  void valueEdited(double value);
  void hasValueChanged(bool hasValue);
  // A key or paste the spin box refused, and a commit that corrected what
  // the user typed.
  void inputRejected();
  void noValueTextChanged(const QString& text);
  // Whenever the text changes, with prefix and suffix.
  void textChanged(const QString& text);
  void formatChanged(numwidgets::NumValidator::Format format);
  void rangeChanged(double minimum, double maximum);
  void decimalSeparatorChanged(numwidgets::NumValidator::Separator separator);
  void decimalsChanged(int decimals);
  void unitChanged(const QString& unit);
  void angleFormChanged(numwidgets::NumValidator::AngleForm form);
  void angleDecimalsChanged(int decimals);
  void groupSeparatorsChanged(bool on);
  void stepTypeChanged(numwidgets::NumSpinBox::StepType type);
  void singleStepChanged(double step);
  void prefixChanged(const QString& prefix);
  void suffixChanged(const QString& suffix);
  void specialValueTextChanged(const QString& text);
  void wrappingChanged(bool on);
  void acceleratedChanged(bool on);
  void keyboardTrackingChanged(bool on);
  void correctionModeChanged(QAbstractSpinBox::CorrectionMode mode);

protected:
  StepEnabled stepEnabled() const override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
#if QT_CONFIG(wheelevent)
  void wheelEvent(QWheelEvent* event) override;
#endif
#if QT_CONFIG(contextmenu)
  void contextMenuEvent(QContextMenuEvent* event) override;
#endif
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  CorrectionModeProperty::Mode correctionModeProperty() const {
    return static_cast<CorrectionModeProperty::Mode>(static_cast<int>(correctionMode()));
  }
  void setCorrectionModeProperty(CorrectionModeProperty::Mode mode);

  // The number part of a whole text (without prefix and suffix).
  QString numberOf(const QString& text) const;
  // The value of a whole Acceptable text.
  double valueOfText(const QString& text) const;
  // Shows value (within the range). exact keeps it in full; else the value
  // is that of the text shown. No signal but textChanged: see announce.
  void showValue(double value, bool exact);
  // Shows text as the spin box's own, caret at caret (-1: kept within the
  // number as QAbstractSpinBox keeps it).
  void showText(const QString& text, int caret);
  // What changed since the signals told last: inputRejected, textChanged,
  // hasValueChanged, valueChanged (valueEdited while m_userDepth is above
  // 0); nothing while m_keyDepth is above 0. False when a handler deleted
  // the spin box.
  bool announce();
  // Runs change with textChanged and the value's signals held until it is
  // done; false when the spin box was deleted.
  template <class Change> bool holdingSignals(Change&& change);
  // holdingSignals for the user's edits (typing, a paste, an input method):
  // what change commits is edited (valueEdited).
  template <class Change> bool userEdit(Change&& change);
  // The value of a text being edited, or its correction, taken silently;
  // true when it corrected a text the user typed.
  bool takeText();
  // Why the text shown is no value, and its mark.
  NumValidator::Problem problemOf(const QString& text) const;
  void markText(NumValidator::Problem problem);
  // The no-value state, and whether text is its text.
  void showNoValue();
  bool showsNoValue(const QString& text) const { return !hasValue() && text == m_noValueText; }
  void onEdited(const QString& text);
  // The judgement of a text the user changed: the refused one undone, the
  // mark, the value (recorded: announce tells it).
  void judgeText(const QString& text);
  void onCaretMoved(int oldPos, int newPos);
  // After a change of the validator's settings: the value in them.
  void validatorChanged();
  void stepDigit(int steps);
  // stepBy's step, without its signals.
  void step(int steps);
  // Selects the number between prefix and suffix.
  void selectNumber();
  template <class Get, class Set, class Value, class Signal>
  void forward(Get get, Set set, Value value, Signal signal);

  // The spin box's own, no child object, so that nobody can take or delete
  // it from under the spin box.
  std::unique_ptr<NumValidator> m_validator;
  // The validator's settings are being written by the spin box, which
  // follows them itself.
  bool m_forwarding = false;
  double m_value = 0;
  // The value before the user's edit began (m_editing: typed since the last
  // commit, program write or step): what CorrectToPreviousValue goes back
  // to, never a value that keyboard tracking took on the way.
  bool m_editing = false;
  double m_startValue = 0;
  // The text the spin box wrote last; another one shown is being edited.
  QString m_shownText;
  StepType m_stepType = Linear;
  double m_singleStep = 1;
  QString m_prefix, m_suffix;
  int m_wheelRemainder = 0;
  QString m_stepText;
  int m_stepCaret = -1;
  mutable QSize m_sizeHint, m_minimumSizeHint;
  QString m_noValueText;
  // The last text shown that the check does not refuse.
  QString m_lastGood;
  NumValidator::Problem m_problem = NumValidator::NoProblem;
  QString m_ownDescription;
  int m_userDepth = 0;
  int m_keyDepth = 0;
  bool m_pendingEdited = false;
  bool m_pendingText = false;
  bool m_pendingRejected = false;
  // The value the signals told last.
  double m_announcedValue = 0;
};

} // namespace numwidgets
