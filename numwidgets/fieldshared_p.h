// What NumEdit and NumSpinBox share of their edit model beyond the
// validator: the step of the digit at the caret, and the exact text of a
// value for the clipboard. Not installed.
#pragma once

#include "numwidgets/numvalidator.h"

#include <QPointer>
#include <QString>

#include <optional>
#include <utility>

class QAction;
class QColor;
class QMenu;
class QPalette;
class QWidget;

namespace numwidgets {

// value moved onto [low, high]. A validator's range holds no value when the
// format cannot show one of it (Int in [1e300, 1e300]: low 1e300, high
// 2^53 - 1): then low, never the undefined std::clamp.
inline double WithinRange(double value, double low, double high) {
  return value < low ? low : high < value ? high : value;
}

// Where a decimal text's integer digits start (after blanks and a sign),
// and the index just past them: "-12.5" -> {1, 3}.
std::pair<int, int> IntegerDigits(const QString& text);

// A number text after a digit step, its caret, and the number it shows.
struct DigitStepResult {
  QString text;
  int caret = 0;
  double value = 0;
};

// Steps the digit left of the caret in a number text (no prefix or suffix)
// by steps units of that digit, for the validator's settings (see
// numio::StepDigit). Nothing comes back when the step is refused: no
// number, no digit, beyond the range or the format's limits.
//
// memoryText and memoryCaret hold the text and caret that the last step
// left: a step on that same text and caret keeps the decade the last step
// was on where it took a digit away ("10" stepped down at the tens shows
// "0" with the caret before it, and the next step down is one of the tens
// again: "-10"). They are written on every step taken.
//   "12.34", caret 4, +1 -> "12.44", caret 4
//   "10", caret 1, -1 -> "0", caret 0; again -1 -> "-10"
std::optional<DigitStepResult> StepDigitAtCaret(const NumValidator& validator, QString text, int caret,
                                                int steps, QString& memoryText, int& memoryCaret);

// The shortest text that reads back as value exactly (std::to_chars'
// shortest round trip), with the validator's decimal point, for Copy: the
// plain or exponent form in Exp and Dynamic, the plain form in Float,
// FixPoint and Int (whose fields take no exponent), and in Hex, Oct and Bin
// the field's own digits for a whole number (a fraction that a program wrote
// there is copied as a decimal), and in Angle the plain form of its degrees
// (Angle takes no exponent). Zero is "0", never "-0".
//   Exp: 0.1 -> "0.1", 1e-7 -> "1e-07";  FixPoint, 2 decimals: pi -> "3.141592653589793"
//   Float, Comma: 2.5 -> "2,5";  Hex: 255 -> "FF"
QString ExactValueText(const NumValidator& validator, double value);

// What a field shows of a text that is no value: the dynamic property
// numState (for style sheets), an accessible description saying why, and,
// for a text that typing cannot make a value of the range (out of range, a
// foreign unit, no number), a lasting outline.
//   NoProblem ""  Unfinished "unfinished"  OutOfRange "outOfRange"
//   ForeignUnit "foreignUnit"  NotANumber "notANumber"
const char* StateName(NumValidator::Problem problem);
bool MarksNoValue(NumValidator::Problem problem);
// Writes numState and the description on field (repolished when numState
// changes). ownDescription holds the description the field wrote last: one
// that a program set itself is left alone.
void ShowProblem(QWidget& field, NumValidator::Problem problem, QString& ownDescription);
// The colour of the refusal cue and of the mark: a red that stands out from
// the palette's base, lighter over a dark base.
QColor MarkColor(const QPalette& palette);
// Paints that red outline over field's frame, at strength (0 to 1: a cue
// fading out, 1 for the mark).
void PaintMark(QWidget& field, double strength);

// Tells assistive technology that field shows value.
void TellValueChanged(QObject* field, double value);

// The announcement of a field's new value: assistive technology, then
// valueChanged and, for the user's edit, valueEdited. value is taken before
// any handler runs (one may write the field). False when a handler deleted
// the field.
template <class Field> bool AnnounceValue(Field* field, double value, bool edited) {
  const QPointer<Field> Self(field);
  TellValueChanged(field, value);
  emit field->valueChanged(value);
  if (!Self) return false;
  if (edited) emit field->valueEdited(value);
  return !Self.isNull();
}

// A pasted text without the blanks and line breaks around it: a spreadsheet
// cell comes as "12.5\n".
QString PastedText(const QString& clipboard);

// Puts Action (Copy Value) just after a line edit's standard context menu's
// Copy, or last when the menu has no Copy.
void InsertBesideCopy(QMenu& menu, QAction* action);

} // namespace numwidgets
