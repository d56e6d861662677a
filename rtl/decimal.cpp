#include "rtl/decimal.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace rtl {
namespace {

__extension__ typedef unsigned __int128 TUint128;

// The extended format of x86-64: a 64-bit significand with an explicit
// integer bit, then sign and a 15-bit biased exponent.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the x87 80-bit extended format");


// Units / Unit, rounded half up.
template <uint64_t Unit> uint64_t DropPlaces(uint64_t Units) {
  return Units / Unit + (Units % Unit >= (Unit + 1) / 2 ? 1 : 0);
}

// The largest scale that the exact integer path takes: M x 5^27 stays below
// 2^127 for every 64-bit M.
constexpr int MaxExactScale = 27;

constexpr uint64_t Pow5(int N) { return N == 0 ? 1 : 5 * Pow5(N - 1); }

// |X| = Significand x 2^Exponent2, Significand a 64-bit integer; X finite.
struct TBinary {
  uint64_t Significand;
  int Exponent2;
};

TBinary Decompose(double X) {
  uint64_t Bits;
  std::memcpy(&Bits, &X, 8);
  const int Biased = static_cast<int>(Bits >> 52 & 0x7FF);
  const uint64_t Fraction = Bits & ((uint64_t{1} << 52) - 1);
  // Subnormals have the exponent of the smallest normal numbers and no
  // integer bit.
  TBinary B;
  B.Significand = (Biased == 0 ? Fraction : Fraction | uint64_t{1} << 52) << 11;
  B.Exponent2 = (Biased == 0 ? 1 : Biased) - 1023 - 63;
  return B;
}

TBinary Decompose(long double X) {
  unsigned char Bytes[sizeof(long double)];
  std::memcpy(Bytes, &X, sizeof Bytes);
  TBinary B;
  std::memcpy(&B.Significand, Bytes, 8);
  uint16_t SignExponent;
  std::memcpy(&SignExponent, Bytes + 8, 2);
  const int Biased = SignExponent & 0x7FFF;
  B.Exponent2 = (Biased == 0 ? 1 : Biased) - 16383 - 63;
  return B;
}


// Significand x 2^Exponent2 x 10^Scale, cut to an integer (Floor) and
// rounded to the nearest, ties to even (Rounded), in exact 128-bit integer
// arithmetic; Exact tells whether nothing was cut. False when Floor or
// Rounded does not fit 64 bits. Requires 0 <= Scale <= MaxExactScale.
bool ScaleExactly(const TBinary& B, int Scale, uint64_t& Floor, uint64_t& Rounded, bool& Exact) {
  assert(Scale >= 0 && Scale <= MaxExactScale);
  static constexpr uint64_t Pow5Table[] = {
      Pow5(0),  Pow5(1),  Pow5(2),  Pow5(3),  Pow5(4),  Pow5(5),  Pow5(6),  Pow5(7),  Pow5(8),  Pow5(9),
      Pow5(10), Pow5(11), Pow5(12), Pow5(13), Pow5(14), Pow5(15), Pow5(16), Pow5(17), Pow5(18), Pow5(19),
      Pow5(20), Pow5(21), Pow5(22), Pow5(23), Pow5(24), Pow5(25), Pow5(26), Pow5(27)};
  static_assert(std::size(Pow5Table) == MaxExactScale + 1);
  // X x 10^Scale = Significand x 5^Scale x 2^(Exponent2 + Scale).
  const TUint128 Product = static_cast<TUint128>(B.Significand) * Pow5Table[Scale];
  const int Shift = -(B.Exponent2 + Scale);
  if (Shift <= 0) {
    const int Left = -Shift;
    if (Left >= 64 || (Product >> (64 - Left)) != 0) return false;
    Floor = Rounded = static_cast<uint64_t>(Product << Left);
    Exact = true;
    return true;
  }
  if (Shift >= 128) { // Product < 2^127: below one half
    Floor = Rounded = 0;
    Exact = Product == 0;
    return true;
  }
  const TUint128 Whole = Product >> Shift;
  if ((Whole >> 64) != 0) return false;
  const TUint128 Rest = Product - (Whole << Shift);
  const TUint128 Half = static_cast<TUint128>(1) << (Shift - 1);
  Floor = static_cast<uint64_t>(Whole);
  Exact = Rest == 0;
  const bool Up = Rest > Half || (Rest == Half && (Floor & 1) != 0);
  if (Up && Floor == std::numeric_limits<uint64_t>::max()) return false;
  Rounded = Floor + (Up ? 1 : 0);
  return true;
}

// ScaledDecimal18 of B in exact integer arithmetic, for about 10^-9 <= |X|
// < 10^18 (the scale then lies in 0..MaxExactScale); false outside.
// Requires X != 0.
bool ExactDecimal18(const TBinary& B, TScaledDecimal& D) {
  assert(B.Significand != 0);
  // |X| lies in [2^Top, 2^(Top + 1)), so it has Digits or Digits + 1 digits
  // before the point (Digits = floor(Top x log10(2)) + 1, exact for small Top).
  const int Top = B.Exponent2 + 63 - __builtin_clzll(B.Significand);
  if (Top < -32 || Top > 60) return false;
  const int Digits = ((Top * 78913) >> 18) + 1;
  int Scale = 18 - Digits;
  if (Scale < 0 || Scale > MaxExactScale) return false;
  // One multiplication: 18 digits, or 19 when |X| has Digits + 1, which are
  // then rounded to 18 from the exact 19th digit and what lies below it.
  uint64_t Floor = 0, Rounded = 0;
  bool Exact = false;
  if (!ScaleExactly(B, Scale, Floor, Rounded, Exact)) return false;
  assert(Floor >= Pow10[17]);
  if (Floor >= Pow10[18]) {
    const uint64_t Kept = Floor / 10, Dropped = Floor % 10;
    const bool Up = Dropped > 5 || (Dropped == 5 && (!Exact || (Kept & 1) != 0));
    Rounded = Kept + (Up ? 1 : 0);
    --Scale;
  }
  D.Units = Rounded;
  D.Scale = Scale;
  if (Rounded == Pow10[18]) { // the rounding carried into a 19th digit
    D.Units = Pow10[17];
    --D.Scale;
  }
  return true;
}

// ScaledDecimal18 through std::to_chars, for every finite X >= 0.
template <class Real> TScaledDecimal CharsDecimal18(Real X) {
  // "d.ddddde+XXXX": 18 digits, '.', 'e', sign and up to 4 exponent digits.
  char Buf[32];
  const auto Res = std::to_chars(Buf, Buf + sizeof Buf, X, std::chars_format::scientific, 17);
  assert(Res.ec == std::errc());
  TScaledDecimal D;
  const char* P = Buf;
  for (; P < Res.ptr && *P != 'e'; ++P)
    if (*P != '.') D.Units = D.Units * 10 + static_cast<uint64_t>(*P - '0');
  int E = 0;
  std::from_chars(P + 1 + (P[1] == '+'), Res.ptr, E);
  D.Scale = 17 - E;
  return D;
}

template <class Real> TScaledDecimal ScaledDecimal18Of(Real X) {
  assert(std::isfinite(X));
  X = std::fabs(X);
  TScaledDecimal D;
  if (X == 0) return D;
  if (ExactDecimal18(Decompose(X), D)) return D;
  return CharsDecimal18(X);
}

template <class Real> TScaledDecimal ScaledFixedDecimalOf(Real X, int Places) {
  assert(Places >= 0 && Places <= 60 && std::isfinite(X));
  TScaledDecimal D;
  D.Scale = Places;
  uint64_t Floor = 0;
  bool Exact = false;
  if (X != 0 && Places <= MaxExactScale && ScaleExactly(Decompose(X), Places, Floor, D.Units, Exact))
    return D;
  // Larger scales: the decimal text, which has at most 19 significant digits.
  const TDecimal Digits = FixedDecimal(X, Places);
  D.Units = 0;
  for (const char C : Digits.Digits) D.Units = D.Units * 10 + static_cast<uint64_t>(C - '0');
  for (int I = static_cast<int>(Digits.Digits.size()) - Digits.Exponent; I < Places; ++I) D.Units *= 10;
  return D;
}

// The digits of an integer D as a TDecimal.
TDecimal FromScaled(const TScaledDecimal& D) {
  TDecimal Out;
  if (D.Units == 0) return Out;
  char Buf[20] = {};
  const auto Res = std::to_chars(Buf, Buf + sizeof Buf, D.Units);
  const char* End = Res.ptr;
  while (End[-1] == '0') --End; // Units is not 0: a non-zero digit stops this
  Out.Digits.assign(Buf, static_cast<size_t>(End - Buf));
  Out.Exponent = static_cast<int>(Res.ptr - Buf) - D.Scale;
  return Out;
}

void TrimTrailingZeros(TDecimal& D) {
  while (!D.Digits.empty() && D.Digits.back() == '0') D.Digits.pop_back();
  if (D.Digits.empty()) D.Exponent = 0;
}

} // namespace

TScaledDecimal ScaledDecimal18(double X) { return ScaledDecimal18Of(X); }

TScaledDecimal ScaledDecimal18(long double X) {
  return IsDouble(X) ? ScaledDecimal18Of(static_cast<double>(X)) : ScaledDecimal18Of(X);
}

TScaledDecimal ScaledFixedDecimal(double X, int Places) { return ScaledFixedDecimalOf(X, Places); }

TScaledDecimal ScaledFixedDecimal(long double X, int Places) {
  assert(std::fabs(X) < std::pow(10.0L, 19 - Places));
  return IsDouble(X) ? ScaledFixedDecimalOf(static_cast<double>(X), Places) : ScaledFixedDecimalOf(X, Places);
}

TDecimal SignificantDecimal(long double X, int Significant) {
  assert(Significant >= 1 && Significant <= 40 && std::isfinite(X));
  if (Significant == 18) return FromScaled(ScaledDecimal18(X));
  TDecimal D;
  X = std::fabs(X);
  if (X == 0) return D;
  // "d.ddddde+XXXX": at most 41 digits, '.', 'e', sign and 4 exponent digits.
  char Buf[64];
  auto Res = std::to_chars(Buf, Buf + sizeof Buf, X, std::chars_format::scientific, Significant - 1);
  assert(Res.ec == std::errc());
  const char* P = Buf;
  for (; P < Res.ptr && *P != 'e'; ++P)
    if (*P != '.') D.Digits.push_back(*P);
  int E = 0;
  std::from_chars(P + 1 + (P[1] == '+'), Res.ptr, E);
  D.Exponent = E + 1;
  TrimTrailingZeros(D);
  return D;
}

TDecimal FixedDecimal(long double X, int Places) {
  assert(Places >= 0 && Places <= 60 && std::isfinite(X));
  X = std::fabs(X);
  if (X == 0) return TDecimal{};
  const bool Double = IsDouble(X);
  if (Places <= MaxExactScale) {
    uint64_t Floor = 0, Rounded = 0;
    bool Exact = false;
    if (ScaleExactly(Double ? Decompose(static_cast<double>(X)) : Decompose(X), Places, Floor, Rounded,
                     Exact))
      return FromScaled({Rounded, Places});
  }
  TDecimal D;
  // The integer part of a long double has at most 4933 digits; a double's at
  // most 309, which fits on the stack.
  const size_t Size = (Double ? 310 : 4940) + static_cast<size_t>(Places);
  char Small[400];
  std::unique_ptr<char[]> Large(Double ? nullptr : new char[Size]);
  char* const Buf = Double ? Small : Large.get();
  auto Res = Double
                 ? std::to_chars(Buf, Buf + Size, static_cast<double>(X), std::chars_format::fixed, Places)
                 : std::to_chars(Buf, Buf + Size, X, std::chars_format::fixed, Places);
  assert(Res.ec == std::errc());
  int IntDigits = 0;
  bool InFraction = false;
  for (const char* P = Buf; P < Res.ptr; ++P) {
    if (*P == '.') {
      InFraction = true;
      continue;
    }
    if (!InFraction) ++IntDigits;
    if (D.Digits.empty() && *P == '0') {
      // A leading zero of the integer part does not count; one after the
      // point moves the exponent down.
      --IntDigits;
      continue;
    }
    D.Digits.push_back(*P);
  }
  D.Exponent = IntDigits;
  TrimTrailingZeros(D);
  return D;
}

void RoundHalfUpToPlaces(TScaledDecimal& D, int Places) {
  if (D.Scale <= Places) return;
  const int Drop = D.Scale - Places;
  D.Scale = Places;
  if (Drop >= static_cast<int>(std::size(Pow10))) { // Units < 10^19 is below half of 10^Drop
    D.Units = 0;
    return;
  }
  // A division by a constant is a multiplication; by a variable it would be
  // the slowest instruction of the real texts.
  static constexpr auto DropTable = []<size_t... N>(std::index_sequence<N...>) {
    return std::array<uint64_t (*)(uint64_t), sizeof...(N)>{&DropPlaces<Pow10[N]>...};
  }
  (std::make_index_sequence<std::size(Pow10)>());
  D.Units = DropTable[static_cast<size_t>(Drop)](D.Units);
}

void RoundHalfUp(TDecimal& D, int Kept) {
  if (Kept >= static_cast<int>(D.Digits.size())) return;
  if (Kept < 0) {
    D = TDecimal{};
    return;
  }
  const bool Up = D.Digits[Kept] >= '5';
  D.Digits.resize(Kept);
  if (Up) {
    int I = Kept - 1;
    while (I >= 0 && D.Digits[I] == '9') D.Digits[I--] = '0';
    if (I >= 0) {
      ++D.Digits[I];
    } else {
      D.Digits.insert(D.Digits.begin(), '1');
      ++D.Exponent;
    }
  }
  TrimTrailingZeros(D);
}

} // namespace rtl
