// RealToText against an exact decimal expansion computed another way: the C
// library's printf with a long precision, in the "C" locale. The two may
// differ only where the 18-significant-digit approximation decides a near
// tie, or in digits past the 17th significant one.
#include "numtext/realtext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <random>
#include <string>

namespace {

// |X| with 80 decimals, exactly rounded, '.' whatever the process locale.
std::string ExactExpansion(long double X) {
  locale_t C = newlocale(LC_ALL_MASK, "C", nullptr);
  locale_t Old = uselocale(C);
  char Buf[5200];
  std::snprintf(Buf, sizeof Buf, "%.80Lf", std::fabs(X));
  uselocale(Old);
  freelocale(C);
  return Buf;
}

// Exact digits of |X| rounded half up at Decimals places, as "int.frac".
std::string RoundExact(const std::string& Exact, int Decimals) {
  const size_t Point = Exact.find('.');
  std::string Digits = Exact.substr(0, Point) + Exact.substr(Point + 1, Decimals);
  const bool Up = Exact[Point + 1 + Decimals] >= '5';
  if (Up) {
    int I = static_cast<int>(Digits.size()) - 1;
    while (I >= 0 && Digits[I] == '9') Digits[I--] = '0';
    if (I < 0) Digits.insert(Digits.begin(), '1');
    else ++Digits[I];
  }
  const size_t IntLen = Digits.size() - Decimals;
  std::string R = Digits.substr(0, IntLen);
  if (Decimals > 0) R += "." + Digits.substr(IntLen);
  return R;
}

// The decimal place of the approximation's last digit: 17 below 10, else that
// of the 18th significant digit (negative for magnitudes of 1e18 and more).
int LastPlace(long double X) {
  const long double Magnitude = std::fabs(X);
  return Magnitude < 10 ? 17 : 17 - static_cast<int>(std::floor(std::log10(Magnitude)));
}

// Text to long double in the "C" locale (test side only).
long double Parse(const std::string& Text) {
  locale_t C = newlocale(LC_ALL_MASK, "C", nullptr);
  locale_t Old = uselocale(C);
  const long double R = std::strtold(Text.c_str(), nullptr);
  uselocale(Old);
  freelocale(C);
  return R;
}

void CheckAgainstExact(long double X, int Decimals) {
  std::string Ours = numtext::RealToText(X, 1, Decimals);
  if (Ours[0] == '-') Ours.erase(0, 1);
  const std::string Exact = ExactExpansion(X);
  // Places past the approximation's last one are written as '0'.
  const int Last = LastPlace(X);
  std::string Reference;
  if (Last >= 0 && Last < Decimals)
    Reference = RoundExact(Exact, Last) + (Last == 0 ? "." : "") + std::string(Decimals - Last, '0');
  else
    Reference = RoundExact(Exact, Decimals);
  if (Ours == Reference) return;
  // Otherwise the approximation decided: ours lies within half a unit of its
  // last decimal plus one unit of the approximation's last place.
  const long double Magnitude = std::fabs(X);
  const long double Unit = std::pow(10.0L, Magnitude < 10 ? -17 : std::floor(std::log10(Magnitude)) - 17);
  const long double Bound = 0.5L * std::pow(10.0L, -Decimals) * (1 + 1e-15L) + Unit;
  EXPECT_LE(std::fabs(Parse(Ours) - Magnitude), Bound)
      << "X = " << Exact << " decimals " << Decimals << ": ours " << Ours << ", exact " << Reference;
}

TEST(RealToTextExact, FixedFormMatchesExactExpansionOnRandomDoubles) {
  std::mt19937_64 Rng(20261215);
  std::uniform_real_distribution<double> Mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> Exponent(-20, 30);
  std::uniform_int_distribution<int> Places(0, 20);
  for (int I = 0; I < 20000; ++I) {
    const double X = Mantissa(Rng) * std::pow(10.0, Exponent(Rng)) * (I % 2 ? -1 : 1);
    SCOPED_TRACE(I);
    CheckAgainstExact(X, Places(Rng));
    if (HasFailure()) return;
  }
}

TEST(RealToTextExact, FixedFormMatchesExactExpansionOnExtendedQuotients) {
  std::mt19937_64 Rng(42);
  std::uniform_int_distribution<long long> Numerator(1, 99999999);
  const long double Divisors[] = {10.0L, 100.0L, 1000.0L, 8.0L, 3.0L, 7.0L};
  for (int I = 0; I < 20000; ++I) {
    const long double X = static_cast<long double>(Numerator(Rng)) / Divisors[I % 6];
    SCOPED_TRACE(I);
    CheckAgainstExact(X, I % 5);
    if (HasFailure()) return;
  }
}

} // namespace
