// Scanners that read numbers out of text at a 1-based cursor and leave the
// cursor on the first character they did not take.
#pragma once

#include <cstdint>
#include <string_view>

namespace numtext {

// The largest magnitude the components handle.
inline constexpr long double MaxRealRange = 1.7e308L;

// Integers in binary, octal, hexadecimal (optional '$' at position 1) and
// signed decimal notation; digits accumulate modulo 2^32.
int32_t ScanBinInt(std::string_view Text, int32_t& Cursor);
int32_t ScanOctInt(std::string_view Text, int32_t& Cursor);
int32_t ScanHexInt(std::string_view Text, int32_t& Cursor);
int32_t ScanDecInt(std::string_view Text, int32_t& Cursor);

// A decimal real (sign, digits, separator, optional exponent), limited to
// +-MaxRealRange. SeparatorMode: 1 '.', 2 ',', 3 both, other: none.
double ScanRealNumber(std::string_view Text, bool ExponentAllowed, int SeparatorMode, int32_t& Cursor);

} // namespace numtext
