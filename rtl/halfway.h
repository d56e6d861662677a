// The exact side of a decimal number against the point halfway between two
// neighbouring doubles: what decides the correctly rounded double of a text
// that lies too near such a point for a 128-bit approximation of a power of
// ten to tell.
#pragma once

#include <cstdint>
#include <string_view>

namespace rtl {

// The most significant digits that CompareWithHalfway needs. A point halfway
// between two doubles has at most 768 significant digits ((2m + 1) x 5^1075
// for the smallest ones), and they end within 769 digits of the first digit
// of any decimal beside it; so a longer decimal may be cut after 769 digits
// and, when a digit cut off is not 0, have the digit 1 put after them: the
// halfway point cannot lie between the cut decimal and the one with the 1,
// and the side stays the same.
inline constexpr int MaxHalfwayDigits = 769;

// Where Digits x 10^Exponent lies against the point halfway between Below
// and the next double up: -1 below it, 0 on it, 1 above it. Digits holds the
// decimal digits '0' to '9' of an integer, at most MaxHalfwayDigits + 1 of
// them (leading zeros count as digits); Below is finite and 0 or more. Worked out exactly, in integers of at
// most 2 688 bits on the stack.
//   CompareWithHalfway("9007199254740993", 0, 9007199254740992.0)  -> 0
//   CompareWithHalfway("9007199254740993", 0, 9007199254740994.0)  -> -1
//   CompareWithHalfway("25", -325, 0.0)                            -> 1   (2.5e-324 > 2^-1075)
//   CompareWithHalfway("24703282292062327", -340, 0.0)             -> -1
int CompareWithHalfway(std::string_view Digits, int64_t Exponent, double Below);

} // namespace rtl
