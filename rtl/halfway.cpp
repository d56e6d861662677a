#include "rtl/halfway.h"

#include "rtl/decimal.h"

#include <cassert>
#include <cstring>
#include <iterator>

namespace rtl {
namespace {

__extension__ typedef unsigned __int128 TUint128;

constexpr uint64_t Pow5(int N) { return N == 0 ? 1 : 5 * Pow5(N - 1); }

// The largest power of five in 64 bits.
constexpr int MaxPow5 = 27;

// A non-negative integer of up to Capacity 64-bit words, the lowest first.
// The words above Size are not kept as zeros: nothing reads them.
class TBig {
public:
  // 10^770 and 2^54 x 5^1094, the largest integers CompareWithHalfway makes,
  // lie below 2^2600.
  static constexpr int Capacity = 42;

  // This x M + A.
  void MulAdd(uint64_t M, uint64_t A) {
    uint64_t Carry = A;
    for (int I = 0; I < Size; ++I) {
      const TUint128 P = static_cast<TUint128>(Word[I]) * M + Carry;
      Word[I] = static_cast<uint64_t>(P);
      Carry = static_cast<uint64_t>(P >> 64);
    }
    if (Carry != 0) {
      assert(Size < Capacity);
      Word[Size++] = Carry;
    }
  }

  // This x 5^N.
  void MulPow5(int64_t N) {
    static constexpr uint64_t Powers[] = {
        Pow5(0),  Pow5(1),  Pow5(2),  Pow5(3),  Pow5(4),  Pow5(5),  Pow5(6),  Pow5(7),  Pow5(8),  Pow5(9),
        Pow5(10), Pow5(11), Pow5(12), Pow5(13), Pow5(14), Pow5(15), Pow5(16), Pow5(17), Pow5(18), Pow5(19),
        Pow5(20), Pow5(21), Pow5(22), Pow5(23), Pow5(24), Pow5(25), Pow5(26), Pow5(27)};
    static_assert(std::size(Powers) == MaxPow5 + 1);
    for (; N >= MaxPow5; N -= MaxPow5) MulAdd(Powers[MaxPow5], 0);
    if (N > 0) MulAdd(Powers[N], 0);
  }

  // This x 2^N; requires a result within the capacity.
  void ShiftLeft(int64_t N) {
    if (Size == 0 || N == 0) return;
    const int Words = static_cast<int>(N / 64), Bits = static_cast<int>(N % 64);
    assert(Size + Words <= Capacity);
    const uint64_t Spill = Bits == 0 ? 0 : Word[Size - 1] >> (64 - Bits);
    for (int I = Size - 1; I > 0; --I)
      Word[I + Words] = Bits == 0 ? Word[I] : Word[I] << Bits | Word[I - 1] >> (64 - Bits);
    Word[Words] = Word[0] << Bits;
    for (int I = 0; I < Words; ++I) Word[I] = 0;
    Size += Words;
    if (Spill != 0) {
      assert(Size < Capacity);
      Word[Size++] = Spill;
    }
  }

  // The number of bits, 0 for zero.
  int64_t BitLength() const { return Size == 0 ? 0 : 64 * int64_t{Size} - __builtin_clzll(Word[Size - 1]); }

  // -1, 0 or 1 as A is below, equal to or above B.
  friend int Compare(const TBig& A, const TBig& B) {
    if (A.Size != B.Size) return A.Size < B.Size ? -1 : 1;
    for (int I = A.Size - 1; I >= 0; --I)
      if (A.Word[I] != B.Word[I]) return A.Word[I] < B.Word[I] ? -1 : 1;
    return 0;
  }

private:
  uint64_t Word[Capacity];
  int Size = 0;
};

} // namespace

int CompareWithHalfway(std::string_view Digits, int64_t Exponent, double Below) {
  assert(Below >= 0 && Below <= 0x1.fffffffffffffp1023);
  assert(Digits.size() <= MaxHalfwayDigits + 1);
  // Leading zeros add nothing; zero lies below every halfway point.
  size_t First = 0;
  while (First < Digits.size() && Digits[First] == '0') ++First;
  Digits.remove_prefix(First);
  if (Digits.empty()) return -1;
  // The decimal lies in [10^(Top - 1), 10^Top), every halfway point in
  // [2^-1075, 2^1024), which lies within (10^-324, 10^309).
  const int64_t Top = Exponent + static_cast<int64_t>(Digits.size());
  if (Top - 1 >= 309) return 1;
  if (Top <= -324) return -1;

  // The halfway point: (2m + 1) x 2^(e - 1) for Below = m x 2^e.
  uint64_t Bits;
  std::memcpy(&Bits, &Below, sizeof Bits);
  const int Biased = static_cast<int>(Bits >> 52);
  const uint64_t Fraction = Bits & ((uint64_t{1} << 52) - 1);
  const uint64_t M = Biased == 0 ? Fraction : Fraction | uint64_t{1} << 52;
  const int64_t HalfExponent2 = (Biased == 0 ? 1 : Biased) - 1075 - 1;

  // The digits as the integer N, 19 at a time.
  TBig N;
  size_t Pos = 0;
  for (size_t Chunk = (Digits.size() - 1) % 19 + 1; Pos < Digits.size(); Pos += Chunk, Chunk = 19) {
    uint64_t Value = 0;
    for (size_t I = Pos; I < Pos + Chunk; ++I) Value = Value * 10 + static_cast<uint64_t>(Digits[I] - '0');
    N.MulAdd(Pow10[Chunk], Value);
  }
  TBig Half;
  Half.MulAdd(0, 2 * M + 1);

  // N x 10^Exponent against Half x 2^HalfExponent2, both sides taken to
  // integers times a power of two: N x 5^Exponent x 2^Exponent, or (for a
  // negative Exponent, both sides times 10^-Exponent) N against
  // Half x 5^-Exponent x 2^(HalfExponent2 - Exponent).
  int64_t NExponent2 = Exponent, HalfExponent2Scaled = HalfExponent2;
  if (Exponent >= 0) {
    N.MulPow5(Exponent);
  } else {
    Half.MulPow5(-Exponent);
    NExponent2 = 0;
    HalfExponent2Scaled = HalfExponent2 - Exponent;
  }
  // Different lengths in bits decide at once; equal ones are compared with
  // the side of the larger power of two shifted onto the other.
  const int64_t NLength = N.BitLength() + NExponent2, HalfLength = Half.BitLength() + HalfExponent2Scaled;
  if (NLength != HalfLength) return NLength < HalfLength ? -1 : 1;
  if (NExponent2 > HalfExponent2Scaled)
    N.ShiftLeft(NExponent2 - HalfExponent2Scaled);
  else
    Half.ShiftLeft(HalfExponent2Scaled - NExponent2);
  return Compare(N, Half);
}

} // namespace rtl
