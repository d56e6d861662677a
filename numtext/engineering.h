// Engineering notation: a mantissa scaled by a power of 1000 and a unit
// prefix letter ("afpnum kMGT").
#pragma once

#include <cstdint>
#include <string>

namespace numtext {

// X with |P| significant digits (P limited to -9..9); a P of -2 or below puts
// the prefix letter in place of the decimal point ("4k7"). P of -1, 0 and 1
// give one digit. The group (the power of 1000, limited to 10^-18 ('a') ..
// 10^12 ('T')) is chosen before the mantissa is rounded and kept, so a
// mantissa can round up to 1000; outside the prefix range the mantissa gets
// as many integer digits as it needs (from 2^120 on it is written in the
// exponent form: 1E50 with P 4 gives " 1.0E+0038T"). An infinite X gives the
// empty text.
//   FormatEngineering(4, 12345)   -> "12.35k"
//   FormatEngineering(-2, 4700)   -> "4k7"
//   FormatEngineering(-2, 123456) -> "123k"
//   FormatEngineering(4, -0.0015) -> "-1.500m"
//   FormatEngineering(4, 999.96)  -> "1000.0"
//   FormatEngineering(4, 0)       -> "0.000"
std::string FormatEngineering(int P, double X);

// The decimal logarithm; throws rtl::EMathError("logarithm: invalid argument") for X <= 0.
// Exact powers of ten give exact integers.
//   Log10Checked(1000)  -> 3
//   Log10Checked(0.001) -> -3
//   Log10Checked(0)     -> throws rtl::EMathError
double Log10Checked(double X);

// The largest integer not above X (for magnitudes below 2^31); throws
// rtl::EInvalidOp when that integer does not fit 32 bits or X is not a number.
//   FloorToInt(2.5)   -> 2
//   FloorToInt(-2.5)  -> -3
//   FloorToInt(-3)    -> -3
//   FloorToInt(2147483647.5) -> 2147483647
int32_t FloorToInt(double X);

} // namespace numtext
