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

// Judges texts of one of the number formats against a range, as Qt's
// validators do, under one rule: a key never turns what the user typed into
// a value of another magnitude. So a text is
//   Acceptable    a complete number of the format inside [minimum, maximum];
//   Intermediate  kept, but no value, and problem() says why: Unfinished
//                 while typing more can still make it a value ("-", "1e",
//                 "1." and, with a range of [5, 50], "2" on the way to
//                 "20"); OutOfRange for a well-formed number that no typing
//                 brings into the range ("31" in Float with maximum 30,
//                 also beyond the format's own limits: digits are never
//                 refused for their magnitude); ForeignUnit and NotANumber
//                 (Engineering and digit groups, below). A field shows such
//                 a text as it is and corrects it when it is committed;
//   Invalid       what can never belong at its place, so a QLineEdit keeps
//                 its previous text and emits inputRejected(): a letter in
//                 Int, a second point, a decimal beyond `decimals`, a sign
//                 the range can never take ('-' over a range without
//                 negative values, "-0" included, as QDoubleValidator).
// The decision is exact for every format: a text counts by the double it
// reads as, so "1e-1" is in a range that starts at 0.1.
//
//   NumValidator v(NumValidator::Int, 0, 100);
//   "42" -> Acceptable   "420" -> Intermediate (OutOfRange)   "4a", "-" -> Invalid
//   v.setFormat(NumValidator::Hex); v.setRange(0, 255);
//   "ff" -> Acceptable   "100" -> Intermediate (OutOfRange)   "$" -> Intermediate (Unfinished)
//
// strictRange (off by default) brings back the older refusal: a text that
// no typing can bring into the range is Invalid ("31" with maximum 30 is
// refused while it is typed, as "420" above). It does NOT meet the rule
// above: a refused key leaves the shorter number in the field ("22M" typed
// into [1, 10e6] leaves "22"), which a commit then takes as the value.
//
// A QLineEdit judges its text when it changes, not when the validator's
// settings do, and its undo brings texts back without asking the validator:
// after changing the settings of a validator in use, set the line edit's
// text (setText also drops the undo history). NumEdit does this itself.
//
// fixup() completes what can be completed: FixPoint gets exactly `decimals`
// decimals ("1.5" -> "1.50", "-0" -> "0.00"), a trailing separator or
// exponent without digits goes ("1." -> "1"). A text that is no value for
// another reason than the range stays as it is ("1,5" with groups). The empty text is Acceptable when
// acceptsEmpty is true (the default), Intermediate otherwise. `System` takes the decimal separator of the
// validator's locale(), as Qt's own validators do.
//
// Quantities at an instrument panel (the formats Engineering and Angle, and
// groupSeparators for the decimal formats):
//
//   NumValidator v(NumValidator::Engineering, -1e6, 1e6);
//   v.setUnit("V");
//   "4.7k", "4k7", "4.7 kV", "4700 mV", "1.5e3 V" -> Acceptable (4700, 4700, 4700, 4.7, 1500)
//   "4.7 k" -> Intermediate (the unit follows the prefix after a blank)
//   "4.7 q", "4.7kX", "100 pF" -> Intermediate (ForeignUnit);  "4.7 k5" -> Intermediate (NotANumber)
//   "2M" -> Intermediate (OutOfRange);  textFromValue(4700) -> "4.7 kV"
//
//   NumValidator a(NumValidator::Angle, 0, 360);
//   "12.5", "12.5°", "12°30'", "12°30′15.5″", "12 30 15.5", "12:30:15.5" -> Acceptable
//   "12:60" -> Invalid (minutes and seconds stay below 60);  "12:" -> Intermediate
//   a.setAngleForm(NumValidator::DegMin); textFromValue(12.5) -> "12°30′"
//   a.setAngleForm(NumValidator::DegMinSec); a.setAngleDecimals(1);
//   textFromValue(12.5 + 5.0 / 3600) -> "12°30′05.0″" (minutes and seconds of two digits)
//
//   NumValidator g(NumValidator::Float, -1e9, 1e9);  // dot decimal point
//   g.setGroupSeparators(true);
//   "1,234.5", "1 234 567.5" -> Acceptable;  textFromValue(1234567.5) -> "1,234,567.5"
//   "1,5", "1,5000" -> Intermediate (NotANumber: a group has three digits; never 15)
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
  // (10^-18 .. 10^15; 'u', µ U+00B5 and μ U+03BC are micro; 'K' is kilo as
  // well wherever it is not the unit ("4K7", "4.7K"); 'E' is the exponent).
  // In a field whose unit is the ohm (Ω U+03A9, Ω U+2126, "ohm" or "Ohm"),
  // 'R' stands for the decimal point as on resistors: "4R7" is 4.7, "R47"
  // 0.47, "47R" 47 (beside "4k7" and "2M2"). At most one blank at each place; a
  // prefix after a blank waits for the unit ("4.7 k" is Intermediate with a
  // unit). Letters that are both a prefix and a unit, or a unit's beginning,
  // follow one rule: letters that are the whole unit are the unit, else the
  // first letter is a prefix. With unit "m", "5m" is 5 and "5mm" 0.005; with
  // unit "Pa", "5P" is 5e15, "5Pa" 5 and "5PPa" 5e15; with "T", "5T" is 5;
  // with "min", "5m" is 0.005 and "5min" 5. A text is judged exactly, as
  // every format is: in [1e-9, 1e-6], "4.7" is Intermediate (on the way to
  // "4.7n") and "4.7m" Intermediate out of the range. After a number, a
  // unit other than the field's, with a prefix or without ("100 pF" in an
  // ohm field, "4.7 q"), is Intermediate with ForeignUnit, and anything else
  // that cannot follow it but a point, a comma or a sign (refused) is
  // Intermediate with NotANumber ("4.7  V", "4.7 k5"). With '.' as the
  // point, a ',' stands for the point where it can be nothing else: the
  // first mark in the number, not followed by a group of three digits, and
  // followed by a prefix, a blank or the unit ("4,7k" is 4.7k, "4,7 Ω"
  // 4.7 Ω); "4,7" alone may still become "4,700" and "4,700k" is a group
  // (with groupSeparators) or no value, never 4.7k. A ',' point takes '.'
  // the same way. Written texts: the shortest mantissa that
  // reads back as the value, between 1 and 1000, with its prefix and the
  // unit after a blank ("4.7 kV", "12.35 kΩ", "-12.5 µA", "0 V"; "4.7k"
  // without a unit); beyond the prefixes the exponent form ("1e+30 V").
  //
  // Dynamic reads "0x1F", "0o17" and "0b101" (either case) as well.
  //
  // Angle: degrees, as decimal degrees ("12.5", "12.5°"), degrees and
  // minutes or degrees, minutes and seconds: "12°30'15.5\"" (or with ′ and
  // ″, a blank after each sign allowed, the last sign optional), "12 30
  // 15.5" or "12:30:15.5". Minutes and seconds take two integer digits at
  // most and stay below 60 ("12:6" is 12°06', "12:60" Invalid); only the
  // last field takes decimals; the sign is the whole angle's ("-0°30'" is
  // -0.5). The range is in degrees; the value is the double nearest to the
  // angle. Written in angleForm with angleDecimals decimals on its smallest
  // unit, the digits of NumLabel's angle forms, without blanks, minutes
  // and seconds of two digits: "12.50°", "12°30′", "12°05′03.5″".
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
  // ignored (with a warning); infinities are limited to +-1.7e308. Always
  // minimum() <= maximum(): both bounds move within the format's limit
  // (Int, setRange(inf, inf): both 2^53 - 1).
  void setMinimum(double minimum);
  void setMaximum(double maximum);
  void setRange(double minimum, double maximum);
  Separator decimalSeparator() const;
  void setDecimalSeparator(Separator separator);
  // The decimals of FixPoint, limited to 0..8 [2]; with 0 a FixPoint text
  // takes no point, as QDoubleSpinBox with 0 decimals.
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
  // Typed texts may hold group separators in the integer part, each one
  // followed by exactly three digits up to the next separator, the point
  // or what follows the digits ("1,500" is 1500 with a '.' point); any other
  // separator between digits makes the text Intermediate with NotANumber
  // ("1,5" while fewer than three digits follow, never read as 15; "1,5000").
  // Separators are blanks, U+00A0, U+2009 and U+202F, and ',' when the point
  // is '.', '.' when it is ','; with Both neither ',' nor '.'. Written texts (textFromValue, fixup) group the
  // integer digits by three with the locale's group separator where a text may take it, else ',' for a '.'
  // point, '.' for a ',' point and a thin space for Both: "1,234,567.5"; German locale: "1.234.567,5".
  bool groupSeparators() const;
  void setGroupSeparators(bool on);

  // The older refusal of what no typing brings into the range [false]; see
  // above: it does not meet the rule that a key never changes the
  // magnitude of what the user typed.
  bool strictRange() const;
  void setStrictRange(bool strict);
  // Why text is not a value: NoProblem for a value (and for a refused text).
  Problem problem(const QString& text) const;

  // The number a text shows, its unfinished parts completed as fixup() does
  // and the range not applied: "1e" -> 1, "1e400" -> 0 (beyond the format);
  // 0 for the empty text and for a text that is no number ("1,5" with
  // groups, "100 pF" in ohms).
  double valueFromText(const QString& text) const;
  // The Acceptable text of the value of the range nearest to value: the
  // shortest text that reads back as value where the format can show it,
  // else value rounded to the format (FixPoint to `decimals` decimals, the
  // integer formats to integers) as QDoubleSpinBox rounds: as QLocale
  // (the exact binary value, a tie away from zero), with no sign on a text
  // of zero; then moved inward onto the range where rounding left it.
  // Empty for NaN and when the range holds no value of the format.
  //   Exp: 20000 -> "20000", 1.5e-7 -> "1.5e-07"; Hex: 255 -> "FF"; FixPoint, 2 decimals: 1 -> "1.00"
  //   FixPoint, 2 decimals: 0.125 -> "0.13", -0.001 -> "0.00";  Int: 2.5 -> "3", -2.5 -> "-3"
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
