// Engineering notation: a mantissa scaled by a power of 1000 and a unit
// prefix letter ("afpnum kMGT").
#pragma once

#include <cstdint>
#include <string>

namespace numtext {

// X with |P| significant digits (P limited to -9..9); a P of -2 or below puts
// the prefix letter in place of the decimal point ("4k7").
std::string FormatEngineering(int P, double X);

// The decimal logarithm; throws rtl::EMathError("logarithm: invalid argument") for X <= 0.
double Log10Checked(double X);

// The largest integer not above X (for magnitudes below 2^31).
int32_t FloorToInt(double X);

} // namespace numtext
