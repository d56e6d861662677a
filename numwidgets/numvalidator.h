// The edit check of the numeric field as a QValidator, for any QLineEdit,
// editable QComboBox or form.
#pragma once

#include <QValidator>

#include <QString>

#include <memory>

namespace numwidgets {

struct NumValidatorCore;

// Judges texts of one of eight number formats against a range, as Qt's
// validators do: a complete number of the format inside [minimum, maximum]
// is Acceptable; a text that is not, but that typing more characters can
// still make one, is Intermediate ("-", "1e", "1." and, with a range of
// [5, 50], "2" on the way to "20"); a text that no typing can complete is
// Invalid, so a QLineEdit keeps its previous text and emits
// inputRejected(). Unlike QDoubleValidator, a number that can only lead out
// of the range is refused while it is typed ("31" in Float with maximum 30).
// The decision is exact for every format: a text counts by the double it
// reads as, so "1e-1" is in a range that starts at 0.1.
//
//   NumValidator v(NumValidator::Int, 0, 100);
//   "42" -> Acceptable     "420" -> Invalid     "-" -> Invalid (no negative value)
//   v.setFormat(NumValidator::Hex); v.setRange(0, 255);
//   "ff" -> Acceptable     "100" -> Invalid     "$" -> Intermediate
//
// A QLineEdit judges its text when it changes, not when the validator's
// settings do, and its undo brings texts back without asking the validator:
// after changing the settings of a validator in use, set the line edit's
// text (setText also drops the undo history). NumEdit does this itself.
//
// fixup() completes what can be completed: FixPoint gets exactly `decimals`
// decimals ("1.5" -> "1.50"), a trailing separator or exponent without
// digits goes ("1." -> "1"). The empty text is Acceptable when acceptsEmpty
// is true (the default), Intermediate otherwise. `System` takes the decimal
// separator of the validator's locale(), as Qt's own validators do.
class NumValidator : public QValidator {
  Q_OBJECT
  Q_PROPERTY(Format format READ format WRITE setFormat NOTIFY changed)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY changed)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY changed)
  Q_PROPERTY(Separator decimalSeparator READ decimalSeparator WRITE setDecimalSeparator NOTIFY changed)
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY changed)
  Q_PROPERTY(bool acceptsEmpty READ acceptsEmpty WRITE setAcceptsEmpty NOTIFY changed)

public:
  // The number formats: Exp a real with optional exponent ("-1.5e3"), Float
  // a real without exponent, FixPoint a real re-formatted to `decimals`
  // decimals, Int a decimal integer, Hex / Oct / Bin digits of the radix
  // (one leading '$' / '&' / '%' allowed, 32 bits), Dynamic any of Exp,
  // "$hex", "%bin" and "&oct" by the first character.
  enum Format : int { Exp, Float, FixPoint, Int, Hex, Oct, Bin, Dynamic };
  Q_ENUM(Format)
  // Which decimal separator a text takes: System the locale's ("," when the
  // locale's decimal point is ",", else "."), Dot ".", Comma ",", Both
  // either. Texts the field writes itself use "," in Comma mode and under a
  // comma locale, else ".".
  enum Separator : int { System, Dot, Comma, Both };
  Q_ENUM(Separator)

  // Exp over the full range, +-1.7e308.
  explicit NumValidator(QObject* parent = nullptr);
  NumValidator(Format format, double minimum, double maximum, QObject* parent = nullptr);
  ~NumValidator() override;

  State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

  Format format() const;
  void setFormat(Format format);
  // The range as the format can hold it: Int keeps to +-(2^53 - 1), Hex, Oct
  // and Bin to 32 bits (-2^31 .. 2^31 - 1), the real formats to +-1.7e308;
  // the range set stays, and a format that holds more shows more of it.
  double minimum() const;
  double maximum() const;
  // As Qt's range widgets do: a minimum above the maximum moves the maximum
  // up to it, a maximum below the minimum moves the minimum down. NaN is
  // ignored (with a warning); infinities are limited to +-1.7e308.
  void setMinimum(double minimum);
  void setMaximum(double maximum);
  void setRange(double minimum, double maximum);
  Separator decimalSeparator() const;
  void setDecimalSeparator(Separator separator);
  // The decimals of FixPoint, limited to 1..8 [2].
  int decimals() const;
  void setDecimals(int decimals);
  bool acceptsEmpty() const;
  void setAcceptsEmpty(bool accepts);

  // The number a text shows, its unfinished parts completed as fixup() does
  // and the range not applied: "1e" -> 1, "1e400" -> 0 (beyond the format);
  // 0 for the empty text and for a text that is no number.
  double valueFromText(const QString& text) const;
  // The Acceptable text of the value of the range nearest to value: the
  // shortest text that reads back as value where the format can show it,
  // else value rounded to the format (FixPoint to `decimals` decimals,
  // integers halves to even) and moved inward onto the range where rounding
  // left it. Empty for NaN and when the range holds no value of the format.
  //   Exp: 20000 -> "20000", 1.5e-7 -> "1.5e-07"; Hex: 255 -> "FF"; FixPoint, 2 decimals: 1 -> "1.00"
  //   FixPoint, 2 decimals, range [0.125, 1]: 0.125 -> "0.13"
  QString textFromValue(double value) const;
  // The character that texts written by the validator use as decimal point.
  QChar decimalPoint() const;

private:
  friend class NumEdit;
  friend struct NumValidatorAccess;
  // The state of a text and the number of an Acceptable one.
  State classify(const QString& text, double& value) const;
  void settingsChanged();

  // The classification made anew for the current settings and locale.
  void rebuild();

  std::unique_ptr<NumValidatorCore> m_core;
  Separator m_separator = System;
  bool m_acceptsEmpty = true;
  // The locale's decimal point is ',' (System).
  bool m_localeComma = false;
};

} // namespace numwidgets
