#include "numtext/engineering.h"

#include "numtext/realtext.h"
#include "rtl/errors.h"

#include <cmath>
#include <cstdlib>

namespace numtext {
namespace {

// The prefix letters of the groups -6..4 (powers of 1000); group 0 has none.
constexpr char PrefixLetters[] = "afpnum kMGT";
constexpr int MinGroup = -6;
constexpr int MaxGroup = 4;
static_assert(sizeof PrefixLetters - 1 == MaxGroup - MinGroup + 1, "one letter for every group");

// 10^K exactly, for K in 0..18 (5^18 fits the 64-bit significand).
long double PowerOfTen(int K) {
  long double P = 1;
  for (int I = 0; I < K; ++I) P *= 10;
  return P;
}

// X / 10^(3 G) rounded once, in extended precision: the power itself is
// exact, so a negative group multiplies by 10^(-3 G) instead of dividing by
// a rounded 10^(3 G).
long double ScaleByGroup(double X, int G) { return G >= 0 ? X / PowerOfTen(3 * G) : X * PowerOfTen(-3 * G); }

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
  const double Log = Log10Checked(X);
  const int E = FloorToInt(Log);
  int G = FloorToInt(static_cast<double>(static_cast<long double>(Log) / 3));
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
