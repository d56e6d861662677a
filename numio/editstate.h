// The state of a whole text of a numeric field as Qt's edit model sees it:
// Acceptable, Intermediate or Invalid, decided exactly from the format and
// the range, with the completion of unfinished texts and the text of a value
// that the range accepts. No Qt: the Qt face's validator and field decide
// here, beside the toolkit field's own check (editcheck.h).
#pragma once

#include "numio/editcheck.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numio {

enum TEditState : uint8_t { esInvalid, esIntermediate, esAcceptable };

// Why a text that is kept is not a value of the field.
enum TTextProblem : uint8_t {
  tpNone,        // Acceptable (or Invalid: the text is refused)
  tpUnfinished,  // a beginning of a number of the format ("1e", "-", "4.7 k")
  tpOutOfRange,  // a well-formed number outside the range
  tpForeignUnit, // a number followed by a unit other than the field's ("100 pF" in ohms)
  tpNotANumber,  // anything else that is kept but reads as no value ("1,5" with '.' as point)
};

struct TTextState {
  TEditState State = esInvalid;
  // The number of an Acceptable text (never -0); 0 otherwise.
  double Value = 0;
  // Intermediate texts: why they are not a value.
  TTextProblem Problem = tpNone;
  // An Acceptable text whose number a letter typed at its end would still
  // scale (an exponent or a prefix): "1.5" in itExp, "4.7" in engineering.
  bool AwaitsScale = false;
};

// The largest magnitude a text of the format can show in this model:
// 2^53 - 1 for itInt (every integer a double holds exactly), 2^31 for the
// radix formats (32 bits of two's complement, so -2^31 .. 2^31 - 1), and
// 1.7e308 for the real formats.
double FormatLimit(TInFormat Format);

// Classifies whole texts for one set of settings (made once per settings
// change: it keeps the range's bounds as exact decimals).
//
// One rule decides: a key never turns what the user typed into a value of
// another magnitude. So a text is
//   Acceptable   a complete number of the format that lies in
//                [RangeLow, RangeHigh];
//   Intermediate a text that is kept but is no value of the field, with its
//                Problem: tpUnfinished when some text that begins with it is
//                Acceptable ("1e", "-", "2" in [5, 50]), else tpOutOfRange
//                for every other well-formed beginning of a number, a number
//                beyond the format's own limits included (digits are never
//                refused for their magnitude: "200" in [5, 50], "1e400");
//   Invalid      what can never belong at its place: a character the
//                grammar does not take there (a letter in itInt, a second
//                point, a decimal beyond FixPointDecPlaces, a blank after
//                the number), and a sign the range can never take ('-' when
//                RangeLow >= 0, so "-0" too, as QDoubleValidator refuses
//                it; '+' when RangeHigh < 0).
// With StrictRange, a text that no typing can bring into the range is
// Invalid instead (tpOutOfRange never occurs): the older refusal, under
// which a key that can only lead out of the range is refused. It does not
// meet the rule above (a refused key leaves a shorter number, of another
// magnitude, in the field), and is kept for the fields that opt into it.
//
// The texts, after any leading blanks (0x20):
//   itExp, itDynamic   [+-] digits [sep digits] [e [+-] digits]
//   itFloat            [+-] digits [sep digits]
//   itFixPoint         [+-] digits [sep digits], at most FixPointDecPlaces
//                      decimals (0..8; with 0 no separator)
//   itInt              [+-] digits (a value within +-(2^53 - 1))
//   itHex, itOct, itBin  ['$' / '&' / '%'] digits of the radix, a value
//                      within 32 bits, from 2^31 on read as negative
//                      ("FFFFFFFF" is -1)
//   itDynamic          also "$hex", "%bin", "&oct", and "0x1F", "0o17", "0b101"
//                      (the letter in either case)
// sep is '.' (dsDot), ',' (dsComma), either (dsBoth), or by CommaMode for
// dsSystem. A number is complete when its mantissa holds a digit and the text
// ends with a digit: "1.", "1e", "1e-", "-", "$" and "" are not. A real is
// read as its nearest double, and one beyond +-1.7e308 is out of every range.
// Bounds are compared with the number a text reads as, so a text that rounds
// onto a bound is in the range.
//
//   itFloat [5, 50]:      "2" Intermediate (unfinished), "20" Acceptable, "200" Intermediate (out of range)
//   itFloat [100, 200]:   "12.34" Intermediate (out of range), "-" Invalid
//   itExp [0.001, 0.01]:  "5" Intermediate, "5e-" Intermediate, "5e-3" Acceptable
//   itExp [-30, 30]:      "31" Intermediate (unfinished: 31e-1), "-" Intermediate
//   itFloat [-30, 30]:    "31" Intermediate (out of range; Invalid with StrictRange)
//   itFixPoint, 2 places: "12.3" Acceptable, "12.345" Invalid
//   itHex [0, 255]:       "ff" Acceptable, "100" Intermediate (out of range), "fg" Invalid
//
// AwaitsScale: an Acceptable text of itExp (or a decimal text of itDynamic)
// without an exponent, and not zero: "1.5" and "12" may still become
// "1.5e3" and "12e-3", so a field reports no value for them while the user
// types. Never for the other formats.
class TEditClassifier {
public:
  explicit TEditClassifier(const TEditSettings& Settings, bool StrictRange = false);
  // The same range (and StrictRange) for texts of Format (itExp or itFloat) whose number
  // stands for that number x 10^Shift / Divisor (Divisor 1, 60 or 3600): the
  // mantissa of a prefixed text ("4.7" of "4.7k" with Shift 3), or an angle
  // counted in minutes (60) or seconds (3600). The range's exact bounds are
  // scaled once, so every text is still judged exactly: an Acceptable text's
  // Value is the double nearest to its number x 10^Shift / Divisor.
  //   itFloat, Shift 3, range [1000, 5000]:  "4.7" Acceptable (4700), "4." Intermediate,
  //                                          "6" Intermediate (out of range)
  //   itFloat, Divisor 60, range [12, 13]:   "750" Acceptable (12.5), "78" out of range (13.0 is 780)
  TEditClassifier(const TEditClassifier& Base, TInFormat Format, int Shift, int Divisor);

  const TEditSettings& Settings() const { return S; }
  // The range as this model holds it: both bounds of the settings' range
  // moved within the format's limit (FormatLimit), so Lowest() <= Highest()
  // for every range with RangeLow <= RangeHigh.
  double Lowest() const { return Low; }
  double Highest() const { return High; }
  bool StrictRange() const { return Strict; }

  TTextState Classify(std::string_view Text) const;
  // Classify for a whole text of a field, with one rule more: a '.' or ','
  // that is not the format's decimal point (the other mark, or either in
  // itInt and the radix formats, or a point in itFixPoint with 0 places),
  // typed after a number's digits, keeps the text as no number
  // (Intermediate, tpNotANumber) instead of being refused, so that the
  // digits typed after it never join the number before it: "1,5" with '.'
  // as the point is never read as 15, nor "1.5" in itInt. What follows the
  // mark may be digits of the format and more marks; anything else is
  // refused as Classify refuses it.
  TTextState ClassifyWhole(std::string_view Text) const;
  // A number that nothing may follow (a prefix or a unit closes it, as in
  // "4.7k"): Acceptable when it is complete and in the range, Intermediate
  // (tpOutOfRange) when it is complete and outside it (Invalid with
  // StrictRange), else Invalid. Never AwaitsScale.
  TTextState ClassifyClosed(std::string_view Number) const;

  // Completes what can be completed, and nothing else: leading blanks go,
  // an exponent or decimal separator without digits after it goes ("1." and
  // "1e-" -> "1"), and itFixPoint gets exactly FixPointDecPlaces decimals
  // ("1" -> "1.00", ".5" -> "0.50", "-0" -> "0.00"). A text without a digit, or that is no
  // beginning of a number, comes back as it is. The range is not applied.
  std::string Fixup(std::string_view Text) const;

  // The number a text reads as when its unfinished parts are completed
  // (Fixup), the range not applied; nothing when it shows no number.
  std::optional<double> LenientValue(std::string_view Text) const;

  // The Acceptable text of the value of the range nearest to X: the
  // shortest text that reads back exactly where the format can show X
  // (itExp, itDynamic, itFloat), else X rounded to the format's grid
  // (FixPointDecPlaces decimals, integers) by the Qt face's rule (FixedDigits
  // in roundedtext.h: ties away from zero on the exact binary value, no sign
  // on zero), moved inward onto the range when rounding left it. Nothing for
  // NaN, or when the range holds no value of the format (itInt [0.2, 0.8]).
  //   itFixPoint, 2 places: 0.125 -> "0.13", -0.001 -> "0.00";  itInt: 2.5 -> "3", -2.5 -> "-3"
  //   itFixPoint, 2 places, [0, 0.124]: 0.125 -> "0.12" (moved inward)
  //   itExp: 1.5e-7 -> "1.5e-07";  -1e-300 in itInt -> "0"
  std::optional<std::string> NearestText(double X) const;

  // Exact decimals of the range bounds, widened to every number that rounds
  // onto a bound; for each sign the magnitudes the range holds. Internal.
  struct TDecimal {
    std::string D; // significant digits, no leading or trailing zeros; empty for 0
    int64_t Q = 0; // the value is 0.D x 10^Q
  };
  struct TSide {
    bool Exists = false;
    TDecimal Lo, Hi;
    bool LoIncl = true, HiIncl = true;
  };

private:
  bool SignTaken(char Sign) const;
  TTextState Judge(std::string_view Text, bool Closed) const;

  TEditSettings S;
  bool Strict = false;
  int Shift = 0, Divisor = 1;
  double Low = 0, High = 0;
  TSide Positive, Negative;
};

} // namespace numio
