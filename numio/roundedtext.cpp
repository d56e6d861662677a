#include "numio/roundedtext.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace numio {
namespace {

std::string NonFinite(double X) {
  if (std::isnan(X)) return "nan";
  return X < 0 ? "-inf" : "inf";
}

// Drops the sign of a text whose digits are all zero ("-0.00", "-0e+00").
void DropSignOfZero(std::string& Text) {
  if (Text.empty() || Text[0] != '-') return;
  for (size_t I = 1; I < Text.size() && Text[I] != 'e'; ++I)
    if (Text[I] >= '1' && Text[I] <= '9') return;
  Text.erase(0, 1);
}

std::string ToChars(double X, std::chars_format Format, int Precision) {
  // A fixed text of a double has at most 309 integer digits; the precision
  // is bounded by the callers' settings but held here as well.
  std::string Buffer(static_cast<size_t>(Precision) + 340, '\0');
  const auto R = std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), X, Format, Precision);
  Buffer.resize(static_cast<size_t>(R.ptr - Buffer.data()));
  return Buffer;
}

// The next double away from zero: the tie then rounds away from zero,
// and nothing else changes (the tie lay exactly half-way).
double AwayFromZero(double X) { return std::nextafter(X, std::copysign(std::numeric_limits<double>::infinity(), X)); }

constexpr int MaxDigits = 1100;

} // namespace

bool IsDecimalTie(double X, int Decimals) {
  if (!std::isfinite(X) || X == 0) return false;
  // X = M x 2^E with M odd. X x 2 x 10^Decimals is an odd integer exactly
  // when E + 1 + Decimals == 0 for Decimals >= 0; for Decimals < 0 also M
  // must hold 5^-Decimals.
  int E2 = 0;
  const double F = std::frexp(std::fabs(X), &E2);
  auto M = static_cast<uint64_t>(std::ldexp(F, 53));
  int E = E2 - 53;
  while ((M & 1) == 0) {
    M >>= 1;
    ++E;
  }
  if (Decimals >= 0) return E == -(Decimals + 1);
  if (E != -Decimals - 1) return false;
  for (int I = 0; I < -Decimals; ++I) {
    if (M % 5 != 0) return false;
    M /= 5;
  }
  return true;
}

std::string FixedDigits(double X, int Decimals) {
  if (!std::isfinite(X)) return NonFinite(X);
  if (Decimals < 0) Decimals = 0;
  if (Decimals > MaxDigits) Decimals = MaxDigits;
  std::string Text =
      ToChars(IsDecimalTie(X, Decimals) ? AwayFromZero(X) : X, std::chars_format::fixed, Decimals);
  DropSignOfZero(Text);
  return Text;
}

std::string ScientificDigits(double X, int Digits) {
  if (!std::isfinite(X)) return NonFinite(X);
  if (Digits < 0) Digits = 0;
  if (Digits > MaxDigits) Digits = MaxDigits;
  if (X != 0) {
    // The decade of X, from enough digits that no rounding reaches the next.
    const std::string Wide = ToChars(X, std::chars_format::scientific, 40);
    const int Decade = std::atoi(Wide.c_str() + Wide.find('e') + 1);
    if (IsDecimalTie(X, Digits - Decade)) X = AwayFromZero(X);
  }
  std::string Text = ToChars(X, std::chars_format::scientific, Digits);
  DropSignOfZero(Text);
  return Text;
}

} // namespace numio
