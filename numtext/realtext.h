// Fixed-width real texts: the fixed and exponent forms of a real, right-aligned
// in a field, optionally zero-padded. Every character written is ASCII and the
// decimal point is always '.', whatever the locale.
//
// Rounding works on a decimal approximation of X: below 10 (in magnitude) X
// rounded to 17 decimal places, from 10 on X rounded to 18 significant digits
// (the exponent form always uses the 18 digits). That approximation is then
// rounded half away from zero, so an extended-precision quotient within its
// last place of a tie counts as the tie, while a double further from the tie
// keeps its side (2.675 is 2.67499999999999982...). Places the approximation
// does not hold are written as '0'.
#pragma once

#include <string>

namespace numtext {

// X as text. Decimals >= 0: fixed form with that many decimals (at most 216);
// negative: exponent form with Width - 8 significant digits (2..18) and a
// four-digit exponent. Blanks in front up to Width (at most 255); never cut.
// The fixed form writes '-' whenever the sign bit is set (also for -0 and for
// what rounds to zero) and switches to the exponent form from 2^120 on. The
// exponent form writes '-' or a blank in front, '-' also for -0. Infinities
// and NaN, which no caller passes, give "INF", "-INF" and "NAN".
//   RealToText(2.5, 1, 0)              -> "3"
//   RealToText(2.675, 1, 2)            -> "2.67"
//   RealToText(12345.0L / 1000, 1, 2)  -> "12.35"
//   RealToText(-0.001, 1, 2)           -> "-0.00"
//   RealToText(-1234.5678, 14, -1)     -> "-1.23457E+0003"
//   RealToText(1.5e37, 1, 1)           -> " 1.5E+0037"
std::string RealToText(long double X, int Width, int Decimals);

// X in a field of |Width| characters; a negative Width pads with zeros.
// Decimals >= 0: fixed form; -2: exponent form with a two-digit exponent
// (an exponent of three digits turns the whole text into '*').
//   FormatRealField(1, 8, 0.1)       -> "0.10000000"
//   FormatRealField(12, -2, 2.5e-7)  -> " 2.50000E-07"
//   FormatRealField(12, -2, 1e100)   -> "************"
//   FormatRealField(-6, 2, -3.14159) -> "-03.14"
//   FormatRealField(-12, -2, 1.5)    -> "01.50000E+00"
std::string FormatRealField(int Width, int Decimals, long double X);

} // namespace numtext
