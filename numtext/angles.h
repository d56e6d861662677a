// Angles in degrees as decimal degrees, degrees and minutes, or degrees,
// minutes and seconds. The degree sign is the Windows-1252 byte 0xB0.
#pragma once

#include <cstdint>
#include <string>

namespace numtext {

// Kind 0 degrees, 1 degrees and minutes, 2 degrees, minutes and seconds,
// 3 plain number; any other Kind gives the empty text. Decimals 0..8.
std::string FormatAngle(uint8_t Kind, int Decimals, double X);

} // namespace numtext
