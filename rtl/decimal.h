// Decimal digit strings of binary reals: the approximation that every real
// text of the system is rounded from.
#pragma once

#include <string>

namespace rtl {

// A finite, non-negative decimal 0.Digits x 10^Exponent. Digits has neither
// leading nor trailing zeros; an empty Digits is zero (Exponent then 0).
//   {"125", 0} is 0.125     {"12345", 2} is 12.345     {"1", -2} is 0.001
struct TDecimal {
  std::string Digits;
  int Exponent = 0;
};

// |X| correctly rounded to Significant decimal digits (1..40).
//   SignificantDecimal(2.675, 18)  -> {"267499999999999982", 1}
//   SignificantDecimal(12345.0L/1000, 18) -> {"12345", 2}
TDecimal SignificantDecimal(long double X, int Significant);

// |X| correctly rounded to Places digits after the point (0..60).
//   FixedDecimal(0.125, 17)  -> {"125", 0}
//   FixedDecimal(1e-20, 17)  -> {"", 0}
TDecimal FixedDecimal(long double X, int Places);

// The 18-significant-digit approximation that the real texts round from:
// |X| to 18 significant digits.
inline TDecimal Decimal18(long double X) { return SignificantDecimal(X, 18); }

// Keeps the first Kept digits of D and rounds half up: a first dropped digit
// of 5 or more raises the last kept digit, with carry. Kept may be 0 or
// negative (positions before the first digit).
//   {"125", 0}, Kept 2   -> {"13", 0}      (0.125 -> 0.13)
//   {"95", 0},  Kept 1   -> {"1", 1}       (0.95  -> 1)
//   {"5", 0},   Kept 0   -> {"1", 1}       (0.5   -> 1)
//   {"4", 0},   Kept 0   -> {"", 0}        (0.4   -> 0)
void RoundHalfUp(TDecimal& D, int Kept);

} // namespace rtl
