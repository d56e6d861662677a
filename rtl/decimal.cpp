#include "rtl/decimal.h"

#include <algorithm>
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

// 10^Q for MinPow10 <= Q <= MaxPow10 as Significand x 2^Pow10Exponent2(Q),
// the significand 128 bits long (2^127 <= it < 2^128) and rounded down: exact
// for 0 <= Q <= MaxExactPow10, and below 10^Q by less than one unit of its
// last bit otherwise. The range covers the scales of ScaledDecimal18 for every
// double (10^18 / 10^309 .. 10^18 / 10^-324) and the powers that NearestDouble
// needs (10^-342 x 10^19 is below the smallest subnormal, 10^309 beyond the
// largest double).
constexpr int MinPow10 = -342;
constexpr int MaxPow10 = 342;
constexpr int MaxExactPow10 = 55; // 5^55 < 2^128 <= 5^56

struct TPow10 {
  uint64_t High, Low;
};

// floor(Q x log2(10)) - 127: checked against the table below for every Q.
constexpr int Pow10Exponent2(int Q) { return ((Q * 217706) >> 16) - 127; }

// The table and, for the check, the exponents that belong to it: worked out
// at compile time on integers of 1024 bits, 5^Q for Q >= 0 and
// floor(2^960 / 5^-Q) for Q < 0, of which the first 128 bits are taken.
struct TPow10Table {
  std::array<TPow10, MaxPow10 - MinPow10 + 1> Powers{};
  std::array<int, MaxPow10 - MinPow10 + 1> Exponents{};
};

constexpr TPow10Table MakePow10Table() {
  constexpr int Words = 16;
  using TBig = std::array<uint64_t, Words>;
  // The first 128 bits of a non-zero N and the number of bits of N.
  const auto Leading = [](const TBig& N, TPow10& P) {
    int Top = Words - 1;
    while (N[Top] == 0) --Top;
    const int Bits = 64 * Top + 64 - __builtin_clzll(N[Top]);
    // Bit I of the significand is bit I + Bits - 128 of N (0 below bit 0).
    const auto Bit = [&](int I) {
      const int J = I + Bits - 128;
      return J < 0 ? 0 : static_cast<int>(N[J / 64] >> (J % 64) & 1);
    };
    P = TPow10{};
    for (int I = 0; I < 64; ++I) {
      P.Low |= static_cast<uint64_t>(Bit(I)) << I;
      P.High |= static_cast<uint64_t>(Bit(I + 64)) << I;
    }
    return Bits;
  };
  TPow10Table T;
  TBig N{};
  N[0] = 1;
  for (int Q = 0; Q <= MaxPow10; ++Q) { // 10^Q = 5^Q x 2^Q
    const int Bits = Leading(N, T.Powers[Q - MinPow10]);
    T.Exponents[Q - MinPow10] = Bits - 128 + Q;
    uint64_t Carry = 0;
    for (uint64_t& Word : N) {
      const TUint128 P = static_cast<TUint128>(Word) * 5 + Carry;
      Word = static_cast<uint64_t>(P);
      Carry = static_cast<uint64_t>(P >> 64);
    }
  }
  N = TBig{};
  N[Words - 1] = 1;                      // 2^960
  for (int Q = -1; Q >= MinPow10; --Q) { // 10^Q = 2^Q x 2^-960 x 2^960 / 5^-Q
    uint64_t Remainder = 0;
    for (int I = Words - 1; I >= 0; --I) {
      const TUint128 Part = static_cast<TUint128>(Remainder) << 64 | N[I];
      N[I] = static_cast<uint64_t>(Part / 5);
      Remainder = static_cast<uint64_t>(Part % 5);
    }
    const int Bits = Leading(N, T.Powers[Q - MinPow10]);
    T.Exponents[Q - MinPow10] = Bits - 128 - 960 + Q;
  }
  return T;
}

constexpr std::array<TPow10, MaxPow10 - MinPow10 + 1> Pow10Table = MakePow10Table().Powers;

static_assert([] {
  const TPow10Table T = MakePow10Table();
  for (int Q = MinPow10; Q <= MaxPow10; ++Q)
    if (T.Exponents[Q - MinPow10] != Pow10Exponent2(Q) || T.Powers[Q - MinPow10].High >> 63 != 1)
      return false;
  return true;
}());
static_assert(Pow10Table[0 - MinPow10].High == uint64_t{1} << 63 && Pow10Table[0 - MinPow10].Low == 0 &&
              Pow10Table[1 - MinPow10].High == uint64_t{5} << 61);

// Significand x P in three 64-bit words, the highest first.
struct TProduct {
  uint64_t High, Low, Lowest;
};

TProduct Multiply(uint64_t Significand, const TPow10& P) {
  const TUint128 High = static_cast<TUint128>(Significand) * P.High;
  const TUint128 Low = static_cast<TUint128>(Significand) * P.Low;
  const TUint128 Upper = High + (Low >> 64);
  return {static_cast<uint64_t>(Upper >> 64), static_cast<uint64_t>(Upper), static_cast<uint64_t>(Low)};
}

// Where the part of a product below a cut lies against one half of the
// cut's unit: Rest is its share of the High word, Half the half (a power of
// two in that word), and Low and Lowest the words below. With ExactPower
// false the true product may lie up to 2^64 (one unit of Low) above.
enum class TSide { Below, Tie, Above, Unknown };

TSide SideOfHalf(uint64_t Rest, uint64_t Half, uint64_t Low, uint64_t Lowest, bool ExactPower) {
  if (Rest > Half || (Rest == Half && (Low | Lowest) != 0)) return TSide::Above;
  // Below by more than one unit of Low, unless the power is exact.
  if (Rest < Half && (ExactPower || Rest + 1 < Half || Low != ~uint64_t{0})) return TSide::Below;
  return ExactPower ? TSide::Tie : TSide::Unknown;
}

// Sets Up for a rounding half to even from Side of the half (Odd: the part
// kept is odd); false when the side is not known.
bool RoundsUp(TSide Side, bool Odd, bool& Up) {
  if (Side == TSide::Unknown) return false;
  Up = Side == TSide::Above || (Side == TSide::Tie && Odd);
  return true;
}

// ScaledDecimal18 of B from the table, for the scales it holds (every
// double); false where the approximation cannot decide the rounding.
// Requires B.Significand != 0.
//
// M x 10^Scale is worked out as M x P, P the table's 10^Scale: exactly for
// 0 <= Scale <= MaxExactPow10, otherwise below the true product by less than
// M < 2^64, one unit of the product's middle word. What lies below the point
// is therefore known within that unit, and the rounding is decided unless
// that part lies so near a half (or, with a 19th digit of 5, near zero) that
// the unit could change the side. That happens for exact ties and for nearly
// none else; to_chars then decides.
bool ApproximateDecimal18(const TBinary& B, TScaledDecimal& D) {
  assert(B.Significand != 0);
  const int Shift = __builtin_clzll(B.Significand);
  const uint64_t M = B.Significand << Shift;
  const int Exponent2 = B.Exponent2 - Shift;
  // As in ExactDecimal18: 10^17 <= |X| x 10^Scale < 2 x 10^18.
  const int Top = Exponent2 + 63;
  const int Scale = 18 - (((Top * 78913) >> 18) + 1);
  if (Scale < MinPow10 || Scale > MaxPow10) return false;
  const TProduct Product = Multiply(M, Pow10Table[Scale - MinPow10]);
  // |X| x 10^Scale is the product x 2^(Exponent2 + Pow10Exponent2(Scale)):
  // the integer part lies in the High word above its bit Drop.
  const int Drop = -(Exponent2 + Pow10Exponent2(Scale)) - 128;
  assert(Drop >= 2 && Drop <= 8);
  uint64_t Whole = Product.High >> Drop;
  const uint64_t One = uint64_t{1} << Drop;
  const uint64_t Fraction = Product.High & (One - 1);
  const bool ExactPower = Scale >= 0 && Scale <= MaxExactPow10;
  int OutScale = Scale;
  if (Whole < Pow10[17]) {
    // The true value is at least 10^17: it lies less than a unit of Low above it.
    assert(!ExactPower && Whole == Pow10[17] - 1);
    D = {Pow10[17], Scale};
    return true;
  }
  bool Up = false;
  if (Whole < Pow10[18]) { // 18 digits: round on what lies below the point
    if (!RoundsUp(SideOfHalf(Fraction, One >> 1, Product.Low, Product.Lowest, ExactPower), (Whole & 1) != 0,
                  Up))
      return false;
  } else { // 19 digits: round on the 19th and whatever lies below it
    const bool Below = (Fraction | Product.Low | Product.Lowest) != 0;
    const uint64_t Dropped = Whole % 10;
    if (Dropped == 5 && !Below && !ExactPower) return false; // a tie or just above it
    // Whole may be one short (a true value that is an integer ends so); that
    // changes nothing unless the 19th digit is 4, which then becomes a tie or
    // more.
    if (Dropped == 4 && !ExactPower && Fraction == One - 1 && Product.Low == ~uint64_t{0}) return false;
    Whole /= 10;
    Up = Dropped > 5 || (Dropped == 5 && (Below || (Whole & 1) != 0));
    --OutScale;
  }
  D.Units = Whole + (Up ? 1 : 0);
  D.Scale = OutScale;
  if (D.Units == Pow10[18]) { // the rounding carried into a 19th digit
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
  const TBinary B = Decompose(X);
  if (ExactDecimal18(B, D) || ApproximateDecimal18(B, D)) return D;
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

bool NearestDouble(const TScaledDecimal& D, double& X) {
  double Below = 0;
  return NearestDouble(D, X, Below);
}

bool NearestDouble(const TScaledDecimal& D, double& X, double& Below) {
  assert(D.Units != 0 && D.Scale > -(1 << 20) && D.Scale < (1 << 20));
  const int Q = -D.Scale;
  if (Q < MinPow10) { // below 10^19 x 10^-343 = 10^-324: under half the smallest subnormal
    X = 0;
    return true;
  }
  if (Q > 308) { // 10^309 and more
    X = std::numeric_limits<double>::infinity();
    return true;
  }
  // Units x 10^Q = M x P x 2^(Pow10Exponent2(Q) - Shift), as in
  // ApproximateDecimal18: M x P exactly for 0 <= Q <= MaxExactPow10,
  // otherwise less than one unit of its Low word below the true product.
  const int Shift = __builtin_clzll(D.Units);
  const TProduct Product = Multiply(D.Units << Shift, Pow10Table[Q - MinPow10]);
  const bool ExactPower = Q >= 0 && Q <= MaxExactPow10;
  // M x P >= 2^190: its first bit is bit 190 or 191, of weight 2^Exponent.
  const int Lowest2 = Pow10Exponent2(Q) - Shift; // the weight of its bit 0
  const int Top = 190 + static_cast<int>(Product.High >> 63);
  const int Exponent = Top + Lowest2;
  if (Exponent > 1023) {
    X = std::numeric_limits<double>::infinity();
    return true;
  }
  // Below 2^-1076 (the true value by no more than 2^-126 of it): under half
  // the smallest subnormal.
  if (Exponent < -1076) {
    X = 0;
    return true;
  }
  if (Exponent == -1076) {
    // Below 2^-1075, half the smallest subnormal, whose bit lies just above
    // the product's first bit: zero, unless every bit below that half is
    // set and the true value, less than one unit of Low above, may reach it.
    const uint64_t AllBelowHalf = Top == 191 ? ~uint64_t{0} : (uint64_t{1} << 63) - 1;
    if (Product.High == AllBelowHalf && Product.Low == ~uint64_t{0}) {
      Below = 0;
      return false;
    }
    X = 0;
    return true;
  }
  // Bits kept: 53 from the first, fewer for a subnormal, down to 2^-1074.
  // Cut is the number of the High word's bits under them (10 to 64).
  const int Cut = std::max(Exponent - 52, -1074) - Lowest2 - 128;
  assert(Cut >= 10 && Cut <= 64);
  const uint64_t Kept = Cut < 64 ? Product.High >> Cut : 0;
  const uint64_t Rest = Cut < 64 ? Product.High & ((uint64_t{1} << Cut) - 1) : Product.High;
  // A normal number's Kept includes its leading bit (2^52 <= Kept <= 2^53),
  // which the sum carries into the exponent field; 2^53 moves it one up, to
  // infinity from the largest exponent. A subnormal's exponent field is 0,
  // and rounding up to 2^52 makes it the smallest normal number.
  const uint64_t KeptBits = Exponent >= -1022 ? (static_cast<uint64_t>(Exponent + 1022) << 52) + Kept : Kept;
  bool Up = false;
  if (!RoundsUp(SideOfHalf(Rest, uint64_t{1} << (Cut - 1), Product.Low, Product.Lowest, ExactPower),
                (Kept & 1) != 0, Up)) {
    // The true value lies less than one unit of Low above the product, so
    // near the half it is Kept that lies below the halfway point.
    std::memcpy(&Below, &KeptBits, sizeof Below);
    return false;
  }
  const uint64_t Bits = KeptBits + (Up ? 1 : 0);
  std::memcpy(&X, &Bits, sizeof X);
  return true;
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
  auto Res = Double ? std::to_chars(Buf, Buf + Size, static_cast<double>(X), std::chars_format::fixed, Places)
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
