// Fixed-width real texts: the fixed and exponent forms of a real, right-aligned
// in a field, optionally zero-padded. Every character written is ASCII and the
// decimal point is always '.', whatever the locale.
#pragma once

#include <string>

namespace numtext {

// X as text. Decimals >= 0: fixed form with that many decimals (at most 216);
// negative: exponent form with Width - 8 significant digits (2..18) and a
// four-digit exponent. Blanks in front up to Width (at most 255); never cut.
std::string RealToText(long double X, int Width, int Decimals);

// X in a field of |Width| characters; a negative Width pads with zeros.
// Decimals >= 0: fixed form; -2: exponent form with a two-digit exponent
// (an exponent of three digits turns the whole text into '*').
std::string FormatRealField(int Width, int Decimals, long double X);

} // namespace numtext
