// Decimal digit strings of binary reals: the approximation that every real
// text of the system is rounded from.
#pragma once

#include <cstdint>
#include <string>

namespace rtl {

// 10^N for 0 <= N <= 19: every power of ten a uint64_t holds.
inline constexpr uint64_t Pow10[20] = {1,
                                       10,
                                       100,
                                       1000,
                                       10000,
                                       100000,
                                       1000000,
                                       10000000,
                                       100000000,
                                       1000000000,
                                       10000000000,
                                       100000000000,
                                       1000000000000,
                                       10000000000000,
                                       100000000000000,
                                       1000000000000000,
                                       10000000000000000,
                                       100000000000000000,
                                       1000000000000000000,
                                       10000000000000000000u};

// Whether X is a double: then the double overloads of the routines do the
// work, in SSE registers. Every x87 load and store of an 80-bit value costs
// several cycles, and an integer load from the bytes of such a store waits
// until the store is done.
inline bool IsDouble(long double X) { return static_cast<long double>(static_cast<double>(X)) == X; }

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

// The same approximations held in one integer: Units x 10^-Scale. Working on
// them needs no digit string, which is what makes the real texts fast.
//   {267499999999999982, 17} is 2.67499999999999982     {5, -3} is 5000
struct TScaledDecimal {
  uint64_t Units = 0;
  int Scale = 0;
};

// SignificantDecimal(X, 18) as an integer: 10^17 <= Units < 10^18, or Units
// 0 (Scale then 0) for zero.
//   ScaledDecimal18(2.675)  -> {267499999999999982, 17}
//   ScaledDecimal18(-1e30)  -> {100000000000000002, -13}
//   ScaledDecimal18(0.125)  -> {125000000000000000, 18}
TScaledDecimal ScaledDecimal18(long double X);
TScaledDecimal ScaledDecimal18(double X); // the same, faster

// FixedDecimal(X, Places) as an integer with Scale = Places, when |X| is
// below 10^(19 - Places) (so that Units fits); requires 0 <= Places <= 60.
//   ScaledFixedDecimal(0.125, 17)    -> {12500000000000000, 17}
//   ScaledFixedDecimal(1.0 / 3, 17)  -> {33333333333333331, 17}
//   ScaledFixedDecimal(1e-20, 17)    -> {0, 17}
TScaledDecimal ScaledFixedDecimal(long double X, int Places);
TScaledDecimal ScaledFixedDecimal(double X, int Places); // the same, faster

// The double nearest to D (ties to even; 0 below half the smallest
// subnormal, infinity beyond the largest double), from D.Units times a
// 128-bit approximation of 10^-D.Scale, for D.Units != 0 and |D.Scale| below
// 2^20. False, with X unchanged, where that approximation cannot tell on
// which side of a point halfway between two doubles the value lies (within
// about 2^-64 of a unit in the last place of that point; exact ties among
// them, unless 10^-D.Scale is an integer below 2^128; half the smallest
// subnormal among them).
//   NearestDouble({125, 3}, X)     -> true, X = 0.125
//   NearestDouble({17, -307}, X)   -> true, X = 1.7e308
//   NearestDouble({1, -400}, X)    -> true, X = +infinity
//   NearestDouble({45035996273704965, 1}, X) -> false (4503599627370496.5
//                                    lies halfway between two doubles)
bool NearestDouble(const TScaledDecimal& D, double& X);

// The same; where it returns false, Below is the double below the halfway
// point that D lies near (0 for half the smallest subnormal, 2^-1075), for
// CompareWithHalfway (halfway.h) to decide.
//   NearestDouble({45035996273704965, 1}, X, Below) -> false, Below = 4503599627370496
bool NearestDouble(const TScaledDecimal& D, double& X, double& Below);

// Drops the places of D below 10^-Places, rounding half up: a dropped part
// of one half or more raises Units by one. Nothing changes when D has no
// more than Places places.
//   {2675, 3}, Places 2  -> {268, 2}     (2.675 -> 2.68)
//   {995, 3},  Places 2  -> {100, 2}     (0.995 -> 1.00)
//   {4, 1},    Places 0  -> {0, 0}       (0.4   -> 0)
//   {125, 2},  Places 5  -> {125, 2}
void RoundHalfUpToPlaces(TScaledDecimal& D, int Places);

// Keeps the first Kept digits of D and rounds half up: a first dropped digit
// of 5 or more raises the last kept digit, with carry. Kept may be 0 or
// negative (positions before the first digit).
//   {"125", 0}, Kept 2   -> {"13", 0}      (0.125 -> 0.13)
//   {"95", 0},  Kept 1   -> {"1", 1}       (0.95  -> 1)
//   {"5", 0},   Kept 0   -> {"1", 1}       (0.5   -> 1)
//   {"4", 0},   Kept 0   -> {"", 0}        (0.4   -> 0)
void RoundHalfUp(TDecimal& D, int Kept);

} // namespace rtl
