/*
 * Steps the digit at a field's caret, writes a value exactly for the clipboard, and shows on the
 * field why its text is no value. Nothing is stored here between calls: the caller owns the step
 * memory and the last description written, and must pass the same variables each time. Judging a
 * number is left to the validator, so a stepped text counts only once classify accepts it.
 */
#include "numwidgets/fieldshared_p.h"
#include "numwidgets/numvalidator_p.h"

#include <QAccessible>
#include <QAction>
#include <QColor>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace numwidgets {
// Digits of other scripts end the run, although isDigit accepts them. Without an integer digit
// both indexes are equal: ".5" gives {0, 0}.
std::pair<int, int> IntegerDigits(const QString& text) {
  int I = 0;
  while (I < text.size() && text[I] == u' ') ++I;
  if (I < text.size() && (text[I] == u'-' || text[I] == u'+')) ++I;
  const int Start = I;
  while (I < text.size() && text[I].isDigit() && text[I].unicode() < 0x80) ++I;
  return {Start, I};
}

std::optional<DigitStepResult> StepDigitAtCaret(const NumValidator& validator, QString text, int caret,
                                                int steps, QString& memoryText, int& memoryCaret) {
  if (steps == 0) return std::nullopt;
  // The zero restores the place that the last step removed. "10" stepped down at the tens left "0"
  // with caret 0; here it becomes "00" with caret 1, so the step works on the tens again. text is
  // a copy, so a refusal leaves the caller's text alone.
  if (text == memoryText && caret == memoryCaret) {
    const auto [Start, End] = IntegerDigits(text);
    if (caret == Start && End > Start) {
      text.insert(Start, u'0');
      ++caret;
    }
  }
  const auto Step = NumValidatorAccess::steppedText(validator, text, caret, steps);
  if (!Step) return std::nullopt;
  DigitStepResult Result{Step->first, Step->second, 0};
  // classify also fills in Result.value. An Intermediate text is refused just as an Invalid one
  // is.
  if (NumValidatorAccess::classify(validator, Result.text, Result.value) != QValidator::Acceptable)
    return std::nullopt;
  // A refused step has returned by now and leaves the memory as it was.
  memoryText = Result.text;
  memoryCaret = Result.caret;
  return Result;
}

QString ExactValueText(const NumValidator& validator, double value) {
  if (!std::isfinite(value)) return {};
  // -0.0 compares equal to 0 and loses its sign here; to_chars would write "-0".
  if (value == 0) return QStringLiteral("0");
  const NumValidator::Format Format = validator.format();
  const bool Radix =
      Format == NumValidator::Hex || Format == NumValidator::Oct || Format == NumValidator::Bin;
  // The field's own digits are used only if they read back as the same value; otherwise the
  // decimal form below is written.
  if (Radix && value == std::nearbyint(value)) {
    const QString Text = validator.textFromValue(value);
    double Shown = 0;
    if (NumValidatorAccess::classify(validator, Text, Shown) == QValidator::Acceptable && Shown == value)
      return Text;
  }
  // The longest shortest text: the 309 digits of 1.7e308, or the 324
  // decimals of the smallest subnormal in the plain form.
  std::array<char, 400> Buffer{};
  // For 1e-7 the plain form is "0.0000001", the other the shorter "1e-07". Hex, Oct and Bin values
  // that got past the block above take the second.
  const bool Plain = Format == NumValidator::Float || Format == NumValidator::FixPoint ||
                     Format == NumValidator::Int || Format == NumValidator::Angle;
  const auto Result =
      Plain ? std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), value, std::chars_format::fixed)
            : std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), value);
  if (Result.ec != std::errc()) return {};
  // to_chars writes no terminating null, so the length comes from its end pointer.
  QString Text = QString::fromLatin1(Buffer.data(), static_cast<qsizetype>(Result.ptr - Buffer.data()));
  const QChar Point = validator.decimalPoint();
  // to_chars ignores the locale and writes '.' as the point.
  if (Point != u'.') Text.replace(u'.', Point);
  return Text;
}

const char* StateName(NumValidator::Problem problem) {
  switch (problem) {
  case NumValidator::Unfinished:
    return "unfinished";
  case NumValidator::OutOfRange:
    return "outOfRange";
  case NumValidator::ForeignUnit:
    return "foreignUnit";
  case NumValidator::NotANumber:
    return "notANumber";
  case NumValidator::NoProblem:
    break;
  }
  return "";
}

// Unfinished is left out, since further typing can still complete such a text.
bool MarksNoValue(NumValidator::Problem problem) {
  return problem == NumValidator::OutOfRange || problem == NumValidator::ForeignUnit ||
         problem == NumValidator::NotANumber;
}

namespace {
// The texts are looked up in the translation context QWidget, where a translation file must hold
// them.
QString Description(NumValidator::Problem problem) {
  switch (problem) {
  case NumValidator::Unfinished:
    return QWidget::tr("Unfinished number");
  case NumValidator::OutOfRange:
    return QWidget::tr("Out of range");
  case NumValidator::ForeignUnit:
    return QWidget::tr("Not the field's unit");
  case NumValidator::NotANumber:
    return QWidget::tr("Not a number");
  case NumValidator::NoProblem:
    break;
  }
  return {};
}
} // namespace

void ShowProblem(QWidget& field, NumValidator::Problem problem, QString& ownDescription) {
  const QByteArray Name = StateName(problem);
  // An unset property reads as empty, just like NoProblem's name, so isValid makes the first call
  // write numState even then.
  if (field.property("numState").toByteArray() != Name || !field.property("numState").isValid()) {
    field.setProperty("numState", QString::fromLatin1(Name));
    // Style sheets that select the property see the change.
    QStyle* Style = field.style();
    Style->unpolish(&field);
    Style->polish(&field);
    field.update();
  }
  // A description that a program wrote stays.
  const QString Current = field.accessibleDescription();
  // An empty description counts as free to write, whoever emptied it.
  if (!Current.isEmpty() && Current != ownDescription) return;
  const QString New = Description(problem);
  if (New == Current) return;
  ownDescription = New;
  field.setAccessibleDescription(New); // which tells assistive technology
}

QColor MarkColor(const QPalette& palette) {
  // Lightness runs from 0 to 255, so a base in the darker half gets the lighter red.
  return palette.color(QPalette::Base).lightness() < 128 ? QColor(248, 113, 113) : QColor(220, 38, 38);
}

void TellValueChanged(QObject* field, double value) {
  // Without an active accessibility client no event is built.
  if (!QAccessible::isActive()) return;
  QAccessibleValueChangeEvent Event(field, value);
  QAccessible::updateAccessibility(&Event);
}

// Call it from the field's paint event, since a QPainter may open on a widget only there.
void PaintMark(QWidget& field, double strength) {
  QPainter P(&field);
  P.setRenderHint(QPainter::Antialiasing);
  QColor Red = MarkColor(field.palette());
  // Full strength gives an opacity of 0.85, half strength 0.425.
  Red.setAlphaF(static_cast<float>(0.85 * strength));
  P.setPen(QPen(Red, 2));
  P.setBrush(Qt::NoBrush);
  // The pen is 2 pixels wide and centred on its path, so the inset of 1 keeps the whole stroke
  // inside the field.
  P.drawRoundedRect(QRectF(field.rect()).adjusted(1, 1, -1, -1), 3, 3);
}

QString PastedText(const QString& clipboard) { return clipboard.trimmed(); }

void InsertBesideCopy(QMenu& menu, QAction* action) {
  const QList<QAction*> Actions = menu.actions();
  // The object name finds Qt's Copy action whatever language its text is in.
  const auto Copy = std::find_if(Actions.begin(), Actions.end(), [](const QAction* A) {
    return A->objectName() == QLatin1String("edit-copy");
  });
  // insertAction puts the new action before the one given, hence Copy + 1; when Copy is last,
  // appending gives the same place.
  if (Copy != Actions.end() && Copy + 1 != Actions.end())
    menu.insertAction(*(Copy + 1), action);
  else
    menu.addAction(action);
}

} // namespace numwidgets
