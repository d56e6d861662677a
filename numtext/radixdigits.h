// Unsigned 32-bit values as a fixed number of hexadecimal, octal or binary
// digits, with leading zeros, without prefix or sign.
//
// Each routine writes exactly Count digits, the lowest digits of X with the
// most significant first; a Count of 0 writes one digit, and Count is limited
// to the digits a 32-bit value can fill (16, 11 or 32; the digits above the
// value's 32 bits are '0'). A Count too small for X drops its high digits.
#pragma once

#include <cstdint>
#include <string>

namespace numtext {

//   FormatHexDigits(255, 8)        -> "000000FF"
//   FormatHexDigits(0x12345678, 4) -> "5678"
//   FormatHexDigits(7, 0)          -> "7"
//   FormatHexDigits(1, 200)        -> "0000000000000001"
std::string FormatHexDigits(uint32_t X, uint8_t Count); // at most 16 digits

//   FormatOctDigits(8, 8)          -> "00000010"
//   FormatOctDigits(8, 0)          -> "0"
//   FormatOctDigits(0xFFFFFFFF, 8) -> "77777777"
//   FormatOctDigits(0xFFFFFFFF, 12) -> "37777777777"
std::string FormatOctDigits(uint32_t X, uint8_t Count); // at most 11 digits

//   FormatBinDigits(5, 8)  -> "00000101"
//   FormatBinDigits(5, 2)  -> "01"
//   FormatBinDigits(5, 0)  -> "1"
std::string FormatBinDigits(uint32_t X, uint8_t Count); // at most 32 digits

} // namespace numtext
