#include "numtext/engineering.h"

#include "numtext/realtext.h"
#include "rtl/errors.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace numtext {
namespace {

// The prefix letters of the groups -6..4 (powers of 1000); group 0 has none.
constexpr char PrefixLetters[] = "afpnum kMGT";
constexpr int MinGroup = -6;
constexpr int MaxGroup = 4;
static_assert(sizeof PrefixLetters - 1 == MaxGroup - MinGroup + 1, "one letter for every group");

// 10^K exactly, for K in 0..18 (5^18 fits the 64-bit significand): a table,
// as a chain of extended multiplications takes several cycles each.
long double PowerOfTen(int K) {
  static constexpr long double Powers[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L, 1e9L,
                                           1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L};
  return Powers[K];
}

// X / 10^(3 G) rounded once, in extended precision: the power itself is
// exact, so a negative group multiplies by 10^(-3 G) instead of dividing by
// a rounded 10^(3 G).
long double ScaleByGroup(double X, int G) { return G >= 0 ? X / PowerOfTen(3 * G) : X * PowerOfTen(-3 * G); }

// Powers of ten 10^-MaxFastExponent .. 10^MaxFastExponent as doubles, each
// within 10^-14 of its value (products and quotients of exact ones).
constexpr int MaxFastExponent = 40;
constexpr auto FastPowers = [] {
  std::array<double, 2 * MaxFastExponent + 2> P{};
  double Up = 1, Down = 1;
  for (int K = 0; K <= MaxFastExponent + 1; ++K) {
    if (K + MaxFastExponent < static_cast<int>(P.size())) P[static_cast<size_t>(K + MaxFastExponent)] = Up;
    if (K <= MaxFastExponent) P[static_cast<size_t>(MaxFastExponent - K)] = 1 / Down;
    Up *= 10;
    Down *= 10;
  }
  return P;
}();

// floor(log10(X)) without a logarithm, for 10^-40 <= X < 10^40 that lie
// further than 10^-12 of themselves from every power of ten, and for the
// doubles of 10^-22 .. 10^22 themselves; false for other X. For those, Log10Checked(X), whose rounding to
// double moves it by less than 6e-14 (half a unit of a double near 324), lies more than 4e-13 from every
// integer, so that E is its floor and floor(E / 3) the floor of its third: the decimal exponent and group of
// steps 4 and 5, bit for bit.
//   12345 -> true, E = 4     1000 -> true, E = 3     999.9999999999999 -> false     1e50 -> false
bool FastDecimalExponent(double X, int& E) {
  if (!(X >= 1e-40 && X < 1e40)) return false;
  uint64_t Bits;
  std::memcpy(&Bits, &X, sizeof Bits);
  // X lies in [2^B, 2^(B + 1)): its exponent is floor(B x log10(2)) or one more.
  const int B = static_cast<int>(Bits >> 52) - 1023;
  E = (B * 78913) >> 18;
  if (E < -MaxFastExponent) return false; // just above 10^-40
  if (X >= FastPowers[static_cast<size_t>(E + 1 + MaxFastExponent)]) ++E;
  // 10^-22 .. 10^22 as doubles (exact from 1 on, correctly rounded below)
  // have exactly their exponent as Log10Checked (a test checks every power).
  if (E >= -22 && E <= 22 && X == FastPowers[static_cast<size_t>(E + MaxFastExponent)]) return true;
  constexpr double Margin = 1e-12;
  return X >= FastPowers[static_cast<size_t>(E + MaxFastExponent)] * (1 + Margin) &&
         X <= FastPowers[static_cast<size_t>(E + 1 + MaxFastExponent)] * (1 - Margin);
}

} // namespace

std::string FormatEngineering(int P, double X) {
  // Step 1: the digits after the first significant one; negative asks for the
  // letter in place of the point.
  if (P > 9) P = 9;
  if (P < -9) P = -9;
  const int B = P >= 2 ? P - 1 : P <= -2 ? P + 1 : 0;
  const int Digits = std::abs(B);

  if (X == 0) return FormatRealField(1, Digits, 0);
  // Infinities have no exponent to group by; the empty text is the callers'
  // sign for "cannot be written".
  if (!std::isfinite(X)) return {};
  const bool Negative = X < 0;
  if (Negative) X = -X;

  // Steps 4 and 5: the decimal exponent and the group, chosen once, before
  // the mantissa is rounded.
  // The logarithm only where the exponent is not plain from X itself (near
  // a power of ten, or far from 1), which is the slow part of this routine.
  int E = 0, G = 0;
  if (FastDecimalExponent(X, E)) {
    G = E >= 0 ? E / 3 : -((2 - E) / 3); // floor(E / 3)
  } else {
    const double Log = Log10Checked(X);
    E = FloorToInt(Log);
    G = FloorToInt(static_cast<double>(static_cast<long double>(Log) / 3));
  }
  if (G < MinGroup) G = MinGroup;
  if (G > MaxGroup) G = MaxGroup;

  // Steps 6 and 7: enough decimals for Digits + 1 significant digits; the
  // integer part is never cut.
  int Decimals = Digits - (E - 3 * G);
  if (Decimals < 0) Decimals = 0;
  std::string Text = FormatRealField(1, Decimals, ScaleByGroup(X, G));

  if (G != 0) {
    const char Letter = PrefixLetters[G - MinGroup];
    const size_t Point = B < 0 ? Text.find('.') : std::string::npos;
    if (Point != std::string::npos)
      Text[Point] = Letter;
    else
      Text += Letter;
  }
  if (Negative) Text.insert(0, 1, '-');
  return Text;
}

double Log10Checked(double X) {
  if (!(X > 0)) throw rtl::EMathError("logarithm: invalid argument");
  // Rounded to double from the extended quotient, so that exact powers of ten
  // give exact integers (log of 1000 is 3, of 0.001 is -3).
  return static_cast<double>(std::log(static_cast<long double>(X)) / std::log(10.0L));
}

int32_t FloorToInt(double X) {
  // Rounding to the nearest integer and stepping down when that lies above X
  // is the floor; taken in double, so a value just below 2^31 stays in range.
  const double F = std::floor(X);
  if (!(F >= -2147483648.0 && F <= 2147483647.0))
    throw rtl::EInvalidOp("FloorToInt: value outside the 32-bit integer range");
  return static_cast<int32_t>(F);
}

} // namespace numtext
