#include "numtext/radixdigits.h"

namespace numtext {
namespace {

// The Count lowest digits of X in the radix 2^Bits (Count limited to
// 1..MaxDigits), the most significant first.
std::string FormatDigits(uint32_t X, uint8_t Count, int Bits, int MaxDigits) {
  static constexpr char DigitChars[] = "0123456789ABCDEF";
  int N = Count;
  if (N > MaxDigits) N = MaxDigits;
  if (N == 0) N = 1;
  const uint32_t Mask = (uint32_t{1} << Bits) - 1;
  std::string Text(static_cast<size_t>(N), '0');
  // Shifting by Bits at a time; the digits above the value's 32 bits stay '0'.
  for (int I = N - 1; I >= 0 && X != 0; --I) {
    Text[static_cast<size_t>(I)] = DigitChars[X & Mask];
    X >>= Bits;
  }
  return Text;
}

} // namespace

std::string FormatHexDigits(uint32_t X, uint8_t Count) { return FormatDigits(X, Count, 4, 16); }
std::string FormatOctDigits(uint32_t X, uint8_t Count) { return FormatDigits(X, Count, 3, 11); }
std::string FormatBinDigits(uint32_t X, uint8_t Count) { return FormatDigits(X, Count, 1, 32); }

} // namespace numtext
