// Unsigned 32-bit values as a fixed number of hexadecimal, octal or binary
// digits, with leading zeros, without prefix or sign.
#pragma once

#include <cstdint>
#include <string>

namespace numtext {

std::string FormatHexDigits(uint32_t X, uint8_t Count); // at most 16 digits
std::string FormatOctDigits(uint32_t X, uint8_t Count); // at most 11 digits
std::string FormatBinDigits(uint32_t X, uint8_t Count); // at most 32 digits

} // namespace numtext
