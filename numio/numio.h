// The numeric input field and the recognition of its texts.
#pragma once

#include <cstdint>
#include <string>

#include "compbase/frames.h"

namespace numio {

enum TInFormat : uint8_t { itExp, itFloat, itFixPoint, itInt, itHex, itOct, itBin, itDynamic };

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

} // namespace numio
