// Angles in degrees as decimal degrees, degrees and minutes, or degrees,
// minutes and seconds. The degree sign is the Windows-1252 byte 0xB0.
#pragma once

#include <cstdint>
#include <string>

namespace numtext {

// Kind 0 degrees, 1 degrees and minutes, 2 degrees, minutes and seconds,
// 3 plain number; any other Kind gives the empty text. Decimals 0..8, on the
// smallest unit written.
//
// Kinds 0 and 3 are RealToText(X, 1, Decimals), with "\xB0" after kind 0.
// Kinds 1 and 2 round the angle in minutes or seconds to Decimals places,
// halves up (on the double nearest to 10^-Decimals, so a binary tie can fall
// short: 0.25 minutes with 1 decimal gives 0.2), take a value within 3E-12 of
// a whole degree as that degree, and split the result into whole degrees
// (the sign written once, on them; "-0" for small negative angles), minutes
// right-aligned in 3 + Decimals characters (kind 1) or whole minutes in 2
// and seconds in 3 + Decimals (kind 2). Minutes and seconds never read 60.
// When the rounded count of units reaches 2^63, and for an infinite X, the
// text is empty.
//   FormatAngle(0, 2, 12.5)    -> "12.50\xB0"
//   FormatAngle(0, 2, -0.001)  -> "-0.00\xB0"
//   FormatAngle(1, 0, 12.5)    -> "12\xB0  30'"
//   FormatAngle(1, 1, -0.25 / 60) -> "-0\xB0  0.2'"
//   FormatAngle(2, 0, 12.5125) -> "12\xB0 30'  45\""
//   FormatAngle(4, 2, 12.5)    -> ""
std::string FormatAngle(uint8_t Kind, int Decimals, double X);

} // namespace numtext
