// Writing decimal digits of 64-bit integers in fixed blocks: the machinery
// that the real texts are put together with (FormatRealField, and the real
// conversions of Format). A text is assembled from a TDigits block with
// copies of a constant size, which the compiler turns into a few moves
// instead of calls of memcpy.
#pragma once

#include "rtl/decimal.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace rtl {

// "00" "01" ... "99".
inline constexpr auto DigitPairs = [] {
  std::array<char, 200> Pairs{};
  for (size_t I = 0; I < 100; ++I) {
    Pairs[2 * I] = static_cast<char>('0' + I / 10);
    Pairs[2 * I + 1] = static_cast<char>('0' + I % 10);
  }
  return Pairs;
}();

// The 8 digits of V < 10^8 at P, zeros in front.
inline void WriteEightDigits(char* P, uint32_t V) {
  const uint32_t High = V / 10000, Low = V % 10000;
  std::memcpy(P, &DigitPairs[2 * (High / 100)], 2);
  std::memcpy(P + 2, &DigitPairs[2 * (High % 100)], 2);
  std::memcpy(P + 4, &DigitPairs[2 * (Low / 100)], 2);
  std::memcpy(P + 6, &DigitPairs[2 * (Low % 100)], 2);
}

// Room that a text needs past its end for a TDigits::Copy.
inline constexpr int CopySlack = 24;

// V as 24 digits with zeros in front. TDigits::Copy copies 24 characters,
// of which the caller keeps as many as it needs (its buffer has CopySlack
// characters of room past the text for the rest).
struct TDigits {
  char Text[48]; // the digits, then room for a copy of 24 from anywhere in them

  explicit TDigits(uint64_t V) {
    // Blocks of eight, each independent of the others (no long chain of
    // divisions), as many as V needs.
    std::memset(Text, '0', sizeof Text);
    WriteEightDigits(Text + 16, static_cast<uint32_t>(V % 100000000));
    V /= 100000000;
    if (V == 0) return;
    WriteEightDigits(Text + 8, static_cast<uint32_t>(V % 100000000));
    V /= 100000000;
    if (V != 0) WriteEightDigits(Text, static_cast<uint32_t>(V));
  }
  // The Count (at most 24) digits that end Before digits from the right.
  char* Copy(char* P, int Count, int Before = 0) const {
    std::memcpy(P, Text + 24 - Before - Count, 24);
    return P + Count;
  }
};

// The number of decimal digits of V, 0 for 0.
inline int DigitCount(uint64_t V) {
  if (V == 0) return 0;
  const int Guess = ((64 - __builtin_clzll(V)) * 1233) >> 12; // floor(bits x log10(2))
  return Guess + (V >= Pow10[Guess] ? 1 : 0);
}

// Writes N copies of C at P; returns the end.
inline char* Fill(char* P, int64_t N, char C) {
  for (int64_t I = 0; I < N; ++I) *P++ = C;
  return P;
}

} // namespace rtl
