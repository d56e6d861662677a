/*
 * Works on the text of a number field, leaving the judgement of what is valid to the validator. A
 * digit step goes through the validator twice, once to form the new text and once to accept it and
 * read its value. The caller keeps the memory of the last step, so these functions hold no state
 * between calls.
 */
#include "numwidgets/fieldshared_p.h"
#include "numwidgets/numvalidator_p.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace numwidgets {
std::pair<int, int> IntegerDigits(const QString& text) {
  int I = 0;
  while (I < text.size() && text[I] == u' ') ++I;
  if (I < text.size() && (text[I] == u'-' || text[I] == u'+')) ++I;
  // Equal indexes mean that there are no integer digits: "-.5" gives {1, 1}. The test below 0x80
  // is needed because isDigit also accepts the digits of other scripts.
  const int Start = I;
  while (I < text.size() && text[I].isDigit() && text[I].unicode() < 0x80) ++I;
  return {Start, I};
}

std::optional<DigitStepResult> StepDigitAtCaret(const NumValidator& validator, QString text, int caret,
                                                int steps, QString& memoryText, int& memoryCaret) {
  if (steps == 0) return std::nullopt;
  // Before the first digit there is nothing left of the caret to step, so a 0 is put there to
  // stand for the lost decade: "0" with caret 0 becomes "00" with caret 1.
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
  // classify also fills in Result.value. The memory is written only after this test, so a refused
  // step leaves it as it was.
  if (NumValidatorAccess::classify(validator, Result.text, Result.value) != QValidator::Acceptable)
    return std::nullopt;
  memoryText = Result.text;
  memoryCaret = Result.caret;
  return Result;
}

QString ExactValueText(const NumValidator& validator, double value) {
  if (!std::isfinite(value)) return {};
  // Also catches -0.0, which compares equal to 0 and which to_chars would write with its sign.
  if (value == 0) return QStringLiteral("0");
  const NumValidator::Format Format = validator.format();
  const bool Radix =
      Format == NumValidator::Hex || Format == NumValidator::Oct || Format == NumValidator::Bin;
  // The field's digits are used only if they read back as the same value; otherwise the decimal
  // form below is taken.
  if (Radix && value == std::nearbyint(value)) {
    const QString Text = validator.textFromValue(value);
    double Shown = 0;
    if (NumValidatorAccess::classify(validator, Text, Shown) == QValidator::Acceptable && Shown == value)
      return Text;
  }
  // The longest shortest text: the 309 digits of 1.7e308, or the 324
  // decimals of the smallest subnormal in the plain form.
  std::array<char, 400> Buffer{};
  const bool Plain =
      Format == NumValidator::Float || Format == NumValidator::FixPoint || Format == NumValidator::Int;
  const auto Result =
      Plain ? std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), value, std::chars_format::fixed)
            : std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), value);
  if (Result.ec != std::errc()) return {};
  QString Text = QString::fromLatin1(Buffer.data(), static_cast<qsizetype>(Result.ptr - Buffer.data()));
  const QChar Point = validator.decimalPoint();
  if (Point != u'.') Text.replace(u'.', Point);
  return Text;
}

void InsertBesideCopy(QMenu& menu, QAction* action) {
  const QList<QAction*> Actions = menu.actions();
  const auto Copy = std::find_if(Actions.begin(), Actions.end(), [](const QAction* A) {
    return A->objectName() == QLatin1String("edit-copy");
  });
  // insertAction places the action before the given one, hence Copy's successor; a Copy that
  // stands last has none, and appending gives the same place.
  if (Copy != Actions.end() && Copy + 1 != Actions.end())
    menu.insertAction(*(Copy + 1), action);
  else
    menu.addAction(action);
}

} // namespace numwidgets
