#include "numtext/angles.h"

#include "numtext/realtext.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <string>

namespace numtext {
namespace {

constexpr int MaxDecimals = 8;

// The doubles nearest to 10^-A, the rounding steps of A decimals.
constexpr double StepSizes[MaxDecimals + 1] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};
constexpr int64_t Scales[MaxDecimals + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// A value this close to a whole degree is taken as the whole degree.
constexpr double SnapTolerance = 3e-12;

// Counts of units are held in int64_t: they must stay below 2^63.
constexpr long double TwoTo63 = 9223372036854775808.0L;

// Units of 10^-Decimals as a number with Decimals decimals, blanks in front
// up to Width: (1234, 2, 6) -> " 12.34".
std::string UnitsText(int64_t Units, int Decimals, int Width) {
  assert(Units >= 0 && Decimals >= 0 && Decimals <= MaxDecimals);
  std::string Text = std::to_string(Units / Scales[Decimals]);
  if (Decimals > 0) {
    const std::string Fraction = std::to_string(Units % Scales[Decimals]);
    Text += '.';
    Text.append(static_cast<size_t>(Decimals) - Fraction.size(), '0');
    Text += Fraction;
  }
  if (static_cast<int>(Text.size()) < Width) Text.insert(0, static_cast<size_t>(Width) - Text.size(), ' ');
  return Text;
}

// Degrees and minutes (Kind 1) or degrees, minutes and seconds (Kind 2).
std::string SexagesimalText(uint8_t Kind, int A, double X) {
  const int PerDegree = Kind == 1 ? 60 : 3600;
  const double F = StepSizes[A];

  // Step 1: round |X| in the smallest unit to the nearest multiple of F,
  // halves up, in extended precision. F is not exactly 10^-A, so a binary tie
  // can fall short of the half (0.25 minutes with 1 decimal gives 0.2).
  const double R = X * PerDegree;
  const long double Q = std::fabs(R) / static_cast<long double>(F) + 0.5L;
  // The count of steps must fit 64 bits; beyond that (and for infinities)
  // nothing is written.
  if (!(Q < TwoTo63)) return {};
  const auto Count = static_cast<int64_t>(Q);
  const auto Rounded = static_cast<double>(Count * static_cast<long double>(F));

  // The rounded value is split into degrees, minutes and units with integer
  // arithmetic, as a count of exact units of 10^-A. Splitting it in doubles
  // (divide, take the fraction, multiply) loses the last unit for large
  // angles and can write 60 seconds or 60 minutes. The count is taken from
  // the rounded double, not from Count: for large angles the error of F adds
  // up over the steps, and multiplying by F again is what cancels it.
  const long double Units = std::nearbyint(Rounded * static_cast<long double>(Scales[A]));
  if (!(Units < TwoTo63)) return {};
  const auto N = static_cast<int64_t>(Units);
  const int64_t UnitsPerDegree = PerDegree * Scales[A];
  int64_t Degrees = N / UnitsPerDegree;
  int64_t Rest = N % UnitsPerDegree;

  // Step 2: a value within 3E-12 of a whole degree is taken as that degree.
  // A unit is only that small for seconds with 8 decimals: one unit either
  // side of a whole degree snaps to it.
  const double UnitInDegrees = 1.0 / static_cast<double>(UnitsPerDegree);
  if (Rest != 0 && static_cast<double>(Rest) * UnitInDegrees < SnapTolerance) {
    Rest = 0;
  } else if (Rest != 0 && static_cast<double>(UnitsPerDegree - Rest) * UnitInDegrees < SnapTolerance) {
    Rest = 0;
    ++Degrees;
  }

  // The sign is written once, on the degrees; an angle that rounds to zero
  // has none.
  const bool Negative = R < 0 && (Degrees != 0 || Rest != 0);
  std::string Text = Negative ? "-" : "";
  Text += std::to_string(Degrees);
  Text += "\xB0 ";
  if (Kind == 1) {
    // The minutes right-aligned in two integer digits, the point and A decimals.
    Text += UnitsText(Rest, A, A + 3);
    Text += '\'';
  } else {
    const int64_t UnitsPerMinute = 60 * Scales[A];
    const std::string Minutes = std::to_string(Rest / UnitsPerMinute);
    Text.append(2 - Minutes.size(), ' ');
    Text += Minutes;
    Text += "' ";
    Text += UnitsText(Rest % UnitsPerMinute, A, A + 3);
    Text += '"';
  }
  return Text;
}

} // namespace

std::string FormatAngle(uint8_t Kind, int Decimals, double X) {
  int A = Decimals;
  if (A < 0) A = 0;
  if (A > MaxDecimals) A = MaxDecimals;
  switch (Kind) {
  case 0:
  case 3: {
    // An infinite angle has no text; the empty text tells the caller so.
    if (!std::isfinite(X)) return {};
    std::string Text = RealToText(X, 1, A);
    if (Kind == 0) Text += '\xB0';
    return Text;
  }
  case 1:
  case 2:
    return SexagesimalText(Kind, A, X);
  default:
    return {};
  }
}

} // namespace numtext
