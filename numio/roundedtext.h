// The rounding rule of the Qt face's number texts, in one place: a value is
// rounded as QLocale and QDoubleSpinBox round it (the exact binary value to
// the nearest text, a tie away from zero: 0.125 with 2 decimals is "0.13",
// 2.5 with none "3"), and a text that rounded to zero has no sign
// (-0.001 with 2 decimals is "0.00"; QLocale alone writes "-0.00"). The
// toolkit face keeps its own rules. No Qt; '.' is the decimal point.
#pragma once

#include <string>

namespace numio {

// X with Decimals (0 or more) digits after the point: 0.125, 2 -> "0.13";
// -0.001, 2 -> "0.00"; 1e21, 0 -> "1000000000000000000000". NaN gives "nan",
// the infinities "inf" and "-inf".
std::string FixedDigits(double X, int Decimals);

// X in the exponent form with Digits (0 or more) digits after the point,
// as std::to_chars writes it: 1.25, 1 -> "1.3e+00"; 0, 2 -> "0.00e+00".
std::string ScientificDigits(double X, int Digits);

// Whether X lies exactly half-way between two texts of Decimals digits after
// the point (Decimals may be negative: -1 rounds to tens).
bool IsDecimalTie(double X, int Decimals);

} // namespace numio
