// The check of every edit of a numeric input field, as pure functions of the
// field's settings and texts. No Qt, no toolkit: the field TNumIO and the Qt
// face's NumValidator and NumEdit all decide here, so that a text is accepted
// or refused in one place only.
#pragma once

#include "compbase/enums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numio {

enum TInFormat : uint8_t { itExp, itFloat, itFixPoint, itInt, itHex, itOct, itBin, itDynamic };

// The number of input formats; every value below it is a TInFormat.
inline constexpr int InFormatCount = itDynamic + 1;

// Whether Text is a number of InputFormat under DecPlaceSep, and which (X).
//
// Made for texts still being typed: an unfinished number (a lone sign or
// point, a prefix without digits, an exponent letter or exponent sign without
// digits, blanks only) is recognised, as 0 where it holds no digit. Only the
// empty text is never recognised; it leaves X untouched. Otherwise X is set,
// but it is meaningful only when the result is true.
//
// Steps: leading blanks (0x20 only) are dropped; a blank left anywhere
// refuses the text; ASCII letters are lower-cased; itDynamic picks its format
// by the first character ('$' itHex, '%' itBin, '&' itOct, else itExp). Then
//   itExp             a trailing 'e', 'e-' or 'e+' at the first 'e' is
//                     dropped; real number with exponent
//   itFloat/FixPoint  real number without exponent
//   itInt             decimal integer with optional sign
//   itHex/Oct/Bin     one leading '$' / '&' / '%' is dropped; digits of the
//                     radix, wrapping modulo 2^32 into a signed 32-bit value
// The text is recognised when its scanner takes every character. The
// decimal separator is '.' for dsDot, ',' for dsComma, either for dsBoth and
// for dsSystem the one of rtl::FormatSettings() (',' if that is ',', else
// '.'), read on every call.
//
//   RecognizeText("2.5E-3", itExp, dsDot, X)   -> true,  X = 0.0025
//   RecognizeText("1e-", itExp, dsDot, X)      -> true,  X = 1
//   RecognizeText("1,5", itFloat, dsComma, X)  -> true,  X = 1.5
//   RecognizeText("ffffffff", itHex, dsDot, X) -> true,  X = -1
//   RecognizeText("%101", itDynamic, dsDot, X) -> true,  X = 5
//   RecognizeText("1 2", itInt, dsDot, X)      -> false
bool RecognizeText(std::string Text, TInFormat InputFormat, compbase::TDecPSep DecPlaceSep, double& X);

// Whether DecPlaceSep takes ',' (and only ',') as the decimal separator now:
// dsComma, or dsSystem while the system separator of rtl::FormatSettings()
// is ','. A field in comma mode also writes its texts with ','.
bool CommaMode(compbase::TDecPSep DecPlaceSep);

// The settings of a field that its check depends on.
struct TEditSettings {
  TInFormat InputFormat = itDynamic;
  compbase::TDecPSep DecPlaceSep = compbase::dsSystem;
  double RangeLow = 0;
  double RangeHigh = 0;
  int FixPointDecPlaces = 2; // 1..8
  bool Beep = false;
};

// What a field does with one edit of its text.
struct TEditDecision {
  // The text passes: it becomes the last valid text (as typed), and the
  // field's change notification fires while it still shows it.
  bool Accepted = false;
  // The number the text shows (when accepted).
  double Value = 0;
  // First of all the caret goes to Caret on the new text (characters before
  // it); -1 only drops the selection.
  bool MoveCaret = false;
  int32_t Caret = 0;
  // Last of all the field shows Text instead, set without a check, with the
  // caret kept where it is (within the new length).
  bool Replace = false;
  std::string Text;
  // The refusal beeps.
  bool Beep = false;
};

// The check of one edit: NewText is the text after the edit, Caret the
// caret's place in it (characters before it), LastValidText the text that
// last passed. In this order:
//   1. itFixPoint: the caret is placed by the decimal points. p1 and p2 are
//      the first two points of NewText, q the first point of LastValidText.
//      A text without a point puts the caret where the point stood (q - 1,
//      q when q is 1); a text with two points or more puts it on q; nothing
//      moves when LastValidText holds no point.
//   2. The text is recognised (RecognizeText), and in the integer formats
//      its digits must fit: itInt a signed 32-bit value, itHex, itOct and
//      itBin 32 bits (also itDynamic's '$', '%' and '&' texts), so a text
//      that RecognizeText reads wrapped is not recognised here. Leading
//      zeros do not count: "ffffffff" (-1) fits, "100000000" does not.
//   3. itFixPoint, recognised: the text is re-formatted to
//      FixPointDecPlaces decimals (Replace), the caret kept where it is,
//      unless fixed point could not read the re-formatted text (from 2^120
//      on it takes the exponent form): then the typed text stays.
//   4. Recognised and in [RangeLow, RangeHigh], or exactly 0: accepted.
//   5. Otherwise refused: the caret steps back by one, LastValidText comes
//      back (Replace), and the refusal beeps when Beep is on.
// In comma mode the re-formatted text is written with ','. The empty text is
// never recognised, so it is always refused.
//   itExp [-100, 100], "" -> "-1.5e1", caret 6  -> accepted, Value -15
//   itExp [-100, 100], "12" -> "125", caret 3   -> refused, caret 2, Text "12"
//   itFixPoint, 2 places, "1.50" -> "1.505"     -> accepted, Text "1.50" (or "1.51")
//   itInt [1, 100], "" -> "4294967296"          -> refused (the scanner's wrap would read 0)
//   itHex [-10, 10], "" -> "ffffffff"           -> accepted, Value -1
TEditDecision CheckEdit(const TEditSettings& Settings, std::string_view LastValidText,
                        std::string_view NewText, int32_t Caret);

// The number a field's text shows; 0 when the text is no number. The text is
// recognised with its decimal separator taken either way: in dot and both
// mode its first ',' counts as '.', in comma mode its first '.' counts as ','
// when the text as it stands is not a number. So every text that a field
// accepted or wrote reads as its number, in every separator mode.
//   "1,5" in itFloat, dsDot    -> 1.5
//   "1.5" in itFloat, dsComma  -> 1.5
//   "ff" in itHex              -> 255
//   "-" in itExp               -> 0
//   "" or "abc" in itExp       -> 0
double ValueOfText(std::string_view Text, TInFormat InputFormat, compbase::TDecPSep DecPlaceSep);

// The text a field writes for X: itExp and itDynamic: FormatRealField(12, -2,
// X); itFloat: 8 decimals; itFixPoint: FixPointDecPlaces decimals; itInt:
// none; itHex, itOct, itBin: the low 32 bits of X rounded half to even, as 8
// digits without prefix. In comma mode the decimal point is written ','.
// Throws rtl::EInvalidOp when itHex, itOct or itBin gets a value that does
// not fit a signed 64-bit integer, or NaN; and when a decimal format would
// write a text that the field's check cannot read: NaN and the infinities in
// every decimal format, the exponent form that itFloat, itFixPoint and itInt
// get from 2^120 on, itInt digits beyond the signed 32-bit range, and the
// twelve '*' that FormatRealField writes for itExp and itDynamic where the
// exponent needs three digits. A format outside the enumeration gives
// nothing.
//   20000 in itExp              -> " 2.00000E+04"
//   1e200 in itExp              -> throws rtl::EInvalidOp
//   1e50 in itFloat             -> throws rtl::EInvalidOp
//   3e9 in itInt                -> throws rtl::EInvalidOp
//   1.5 in itFixPoint, 2 places -> "1.50" ("1,50" in comma mode)
//   300 in itBin                -> "00101100"
//   -1 in itHex                 -> "FFFFFFFF"
std::optional<std::string> FieldTextOfValue(const TEditSettings& Settings, double X);

// The shortest text of X that the format reads back as X, for fields that
// show a value written by a program in full: itExp and itDynamic the
// shortest of the plain and the exponent form, itFloat the plain form,
// itFixPoint FixPointDecPlaces decimals, itInt the nearest integer (halves
// to even); itHex, itOct and itBin the digits of the nearest integer
// without leading zeros, a negative one as 32 bits of two's complement. X is
// first limited to what the format can hold (+-MaxRealRange, the signed
// 32-bit range for itInt and the radix formats); NaN gives nothing. In comma mode the
// decimal point is written ','.
//   20000 in itExp            -> "20000"
//   1.5e-7 in itExp           -> "1.5e-07"
//   0.1 in itFloat            -> "0.1"
//   2.5 in itFixPoint, 3      -> "2.500"
//   255 in itHex              -> "FF"
//   -1 in itHex               -> "FFFFFFFF"
std::optional<std::string> ShortestTextOfValue(const TEditSettings& Settings, double X);

} // namespace numio

namespace numio {

// A text after a step of one of its digits, and the caret in it.
struct TDigitStep {
  std::string Text;
  int32_t Caret = 0;
};

// Steps the digit left of the caret (the one right of it when the left one
// is none) by Steps units of that digit, as instruments do: in "12.34" with
// the caret after the 3, one step up gives "12.44". The digit's place keeps
// its meaning: carries and borrows run into the digits left of it, the
// number of decimals and the exponent stay, and the caret stays on the same
// digit place (counted from the decimal point, or from the end of the text
// for exponent and radix digits). A digit of the exponent steps the
// exponent. Radix texts keep their prefix, their digit count and the case of
// their letters. A text without digits counts as 0.
//
// The result lies in [RangeLow, RangeHigh]: a step beyond a bound stops at
// the bound where the text can show it with its decimals, otherwise it is no
// step. Nothing comes back when the text is no number of the format, when
// no digit is near the caret, or when the step would leave the range or the
// text's own limits (32 bits for itInt and the radix formats); the text the result
// holds always passes CheckEdit.
//   "12.34", caret 4 (after the 3), +1     -> "12.44", caret 4
//   "9.9", caret 1, +1                     -> "10.9", caret 2
//   "0.05", caret 4, -1 (range [-1, 1])    -> "0.04"
//   "1.5e3", caret 5, +1                   -> "1.5e4"
//   "$0F", caret 3, +1                     -> "$10"
//   "95", caret 1, +1 (range [0, 100])     -> "100"
std::optional<TDigitStep> StepDigit(const TEditSettings& Settings, std::string_view Text, int32_t Caret,
                                    int Steps);

} // namespace numio
