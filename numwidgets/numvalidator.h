// The edit check of the numeric field as a QValidator, for any QLineEdit,
// editable QComboBox or form.
#pragma once

#include <QValidator>

#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace numwidgets {

struct NumValidatorCore;
struct TextJudgement;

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
//
// Quantities at an instrument panel (the formats Engineering and Angle, and
// groupSeparators for the decimal formats):
//
//   NumValidator v(NumValidator::Engineering, -1e6, 1e6);
//   v.setUnit("V");
//   "4.7k", "4k7", "4.7 kV", "4700 mV", "1.5e3 V" -> Acceptable (4700, 4700, 4700, 4.7, 1500)
//   "4.7 k" -> Intermediate (the unit follows the prefix after a blank)
//   "4.7 q", "4.7kX" -> Invalid;  textFromValue(4700) -> "4.7 kV"
//
//   NumValidator a(NumValidator::Angle, 0, 360);
//   "12.5", "12.5°", "12°30'", "12°30′15.5″", "12 30 15.5", "12:30:15.5" -> Acceptable
//   "12:60" -> Invalid (minutes and seconds stay below 60);  "12:" -> Intermediate
//   a.setAngleForm(NumValidator::DegMin); textFromValue(12.5) -> "12°30′"
//
//   NumValidator g(NumValidator::Float, -1e9, 1e9);  // dot decimal point
//   g.setGroupSeparators(true);
//   "1,234.5", "1 234 567.5" -> Acceptable;  textFromValue(1234567.5) -> "1,234,567.5"
class NumValidator : public QValidator {
  Q_OBJECT
  Q_PROPERTY(Format format READ format WRITE setFormat NOTIFY changed)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY changed)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY changed)
  Q_PROPERTY(Separator decimalSeparator READ decimalSeparator WRITE setDecimalSeparator NOTIFY changed)
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY changed)
  Q_PROPERTY(bool acceptsEmpty READ acceptsEmpty WRITE setAcceptsEmpty NOTIFY changed)
  Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY changed)
  Q_PROPERTY(AngleForm angleForm READ angleForm WRITE setAngleForm NOTIFY changed)
  Q_PROPERTY(int angleDecimals READ angleDecimals WRITE setAngleDecimals NOTIFY changed)
  Q_PROPERTY(bool groupSeparators READ groupSeparators WRITE setGroupSeparators NOTIFY changed)
  Q_PROPERTY(bool strictRange READ strictRange WRITE setStrictRange NOTIFY changed)

public:
  // The number formats: Exp a real with optional exponent ("-1.5e3"), Float
  // a real without exponent, FixPoint a real re-formatted to `decimals`
  // decimals, Int a decimal integer, Hex / Oct / Bin digits of the radix
  // (one leading '$' / '&' / '%' allowed, 32 bits), Dynamic any of Exp,
  // "$hex", "%bin" and "&oct" by the first character.
  //
  // Engineering: a real with a prefix of a power of 1000 and the `unit`,
  // both optional: [+-] mantissa [blank] [prefix] [blank] [unit], or the
  // prefix in place of the point ("4k7" is 4.7k), or a mantissa with an
  // exponent and no prefix ("1.5e3 V"). Prefixes: a f p n u µ m k M G T P
  // (10^-18 .. 10^15; 'u', µ U+00B5 and μ U+03BC are micro; kilo is 'k'
  // only, and 'E' is the exponent). At most one blank at each place; a
  // prefix after a blank waits for the unit ("4.7 k" is Intermediate with a
  // unit). Letters that are both a prefix and a unit, or a unit's beginning,
  // follow one rule: letters that are the whole unit are the unit, else the
  // first letter is a prefix. With unit "m", "5m" is 5 and "5mm" 0.005; with
  // unit "Pa", "5P" is 5e15, "5Pa" 5 and "5PPa" 5e15; with "T", "5T" is 5;
  // with "min", "5m" is 0.005 and "5min" 5. A text is judged exactly, as
  // every format is: in [1e-9, 1e-6], "4.7" is Intermediate (on the way to
  // "4.7n") and "4.7m" Invalid. Written texts: the shortest mantissa that
  // reads back as the value, between 1 and 1000, with its prefix and the
  // unit after a blank ("4.7 kV", "12.35 kΩ", "-12.5 µA", "0 V"; "4.7k"
  // without a unit); beyond the prefixes the exponent form ("1e+30 V").
  //
  // Angle: degrees, as decimal degrees ("12.5", "12.5°"), degrees and
  // minutes or degrees, minutes and seconds: "12°30'15.5\"" (or with ′ and
  // ″, a blank after each sign allowed, the last sign optional), "12 30
  // 15.5" or "12:30:15.5". Minutes and seconds take two integer digits at
  // most and stay below 60 ("12:6" is 12°06', "12:60" Invalid); only the
  // last field takes decimals; the sign is the whole angle's ("-0°30'" is
  // -0.5). The range is in degrees; the value is the double nearest to the
  // angle. Written in angleForm with angleDecimals decimals on its smallest
  // unit, the digits of NumLabel's angle forms: "12.50°", "12°30′",
  // "12°30′15.5″".
  enum Format : int { Exp, Float, FixPoint, Int, Hex, Oct, Bin, Dynamic, Engineering, Angle };
  Q_ENUM(Format)
  // How Angle writes its texts: decimal degrees, degrees and minutes, or
  // degrees, minutes and seconds.
  enum AngleForm : int { Degrees, DegMin, DegMinSec };
  Q_ENUM(AngleForm)
  // Which decimal separator a text takes: System the locale's ("," when the
  // locale's decimal point is ",", else "."), Dot ".", Comma ",", Both
  // either. Texts the field writes itself use "," in Comma mode and under a
  // comma locale, else ".".
  enum Separator : int { System, Dot, Comma, Both };
  Q_ENUM(Separator)
  // Why a text is not a value (problem()).
  enum Problem : int { NoProblem, Unfinished, OutOfRange, ForeignUnit, NotANumber };
  Q_ENUM(Problem)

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
  // Engineering's unit [""]: "V", "Ω", "Hz". A unit that would make texts
  // ambiguous (with an ASCII digit, blank, sign, '.' or ',', or more than 32
  // bytes of UTF-8) is refused with a warning.
  QString unit() const;
  void setUnit(const QString& unit);
  // Angle's written form [Degrees] and its decimals, 0..8 [0].
  AngleForm angleForm() const;
  void setAngleForm(AngleForm form);
  int angleDecimals() const;
  void setAngleDecimals(int decimals);
  // Digit groups in Exp, Float, FixPoint, Int and Engineering [false].
  // Typed texts may hold group separators anywhere between two digits of
  // the integer part (as QDoubleValidator allows; they do not count, so
  // "1,5" reads 15 with a '.' point): blanks, U+00A0, U+2009 and U+202F,
  // and ',' when the point is '.', '.' when it is ','; with Both neither
  // ',' nor '.'. Written texts (textFromValue, fixup) group the integer
  // digits by three with the locale's group separator where a text may take
  // it, else ',' for a '.' point, '.' for a ',' point and a thin space for
  // Both: "1,234,567.5"; German locale: "1.234.567,5".
  bool groupSeparators() const;
  void setGroupSeparators(bool on);

  // The number a text shows, its unfinished parts completed as fixup() does
  // and the range not applied: "1e" -> 1, "1e400" -> 0 (beyond the format);
  // 0 for the empty text and for a text that is no number.
  bool strictRange() const;
  void setStrictRange(bool strict);
  // Why text is not a value: NoProblem for a value (and for a refused text).
  Problem problem(const QString& text) const;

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
  struct TextJudgement judge(const QString& text) const;
  // The number of a text completed (valueFromText), or nothing.
  std::optional<double> lenientValue(const QString& text) const;
  // The text and caret of a digit step (NumEdit::stepBy), or nothing.
  std::optional<std::pair<QString, int>> steppedText(const QString& text, int caret, int steps) const;
  void settingsChanged();

  // The classification made anew for the current settings and locale.
  void rebuild();

  std::unique_ptr<NumValidatorCore> m_core;
  Separator m_separator = System;
  bool m_acceptsEmpty = true;
  // The locale's decimal point is ',' (System).
  bool m_localeComma = false;
  bool m_strictRange = false;
};

// The formats, angle forms and separators under a field's own name as well
// (NumEdit and NumSpinBox derive from this), so that code and .ui files may
// write NumEdit::Hex and a bare "Hex" (which uic makes NumEdit::Hex).
struct NumValidatorKeys {
  static constexpr NumValidator::Format Exp = NumValidator::Exp, Float = NumValidator::Float,
                                        FixPoint = NumValidator::FixPoint, Int = NumValidator::Int,
                                        Hex = NumValidator::Hex, Oct = NumValidator::Oct,
                                        Bin = NumValidator::Bin, Dynamic = NumValidator::Dynamic,
                                        Engineering = NumValidator::Engineering, Angle = NumValidator::Angle;
  static constexpr NumValidator::AngleForm Degrees = NumValidator::Degrees, DegMin = NumValidator::DegMin,
                                           DegMinSec = NumValidator::DegMinSec;
  static constexpr NumValidator::Separator System = NumValidator::System, Dot = NumValidator::Dot,
                                           Comma = NumValidator::Comma, Both = NumValidator::Both;
};

} // namespace numwidgets
