#include "numtext/angles.h"

#include "numtext/realtext.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace numtext {
namespace {

constexpr int MaxDecimals = 8;

// The doubles nearest to 10^-A, the rounding steps of A decimals.
constexpr double StepSizes[MaxDecimals + 1] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};

// A value this close to a whole degree is taken as the whole degree.
constexpr double SnapTolerance = 3e-12;

// Counts of units are held in int64_t: they must stay below 2^63.
constexpr long double TwoTo63 = 9223372036854775808.0L;

// Step 1 of kinds 1 and 2: X in units (minutes or seconds) rounded in
// magnitude to the nearest multiple of F, halves up, in extended precision,
// with X's sign, back in degrees. F is not exactly 10^-A, so a binary tie can
// fall short of the half (0.25 minutes with 1 decimal gives 0.2). False when
// the count of steps does not fit 64 bits (and for infinities).
bool RoundedDegrees(double X, int PerDegree, double F, double& Y) {
  const double R = X * PerDegree;
  const long double Q = std::fabs(R) / static_cast<long double>(F) + 0.5L;
  if (!(Q < TwoTo63)) return false;
  const auto Count = static_cast<int64_t>(Q);
  double Rounded = static_cast<double>(Count * static_cast<long double>(F));
  if (R < 0 && Rounded != 0) Rounded = -Rounded; // a zero result is +0
  Y = Rounded / PerDegree;
  return true;
}

// A value within 3E-12 of a whole number is taken as that number.
double Snapped(double V) {
  const double Whole = std::nearbyint(V);
  return std::fabs(V - Whole) < SnapTolerance ? Whole : V;
}

// Whether a field's text reads 60 (" 60", "60.00"): the field is then
// written as 0 and one is carried into the next field.
bool ReadsSixty(const std::string& Field) {
  const size_t First = Field.find_first_not_of(' ');
  return First != std::string::npos && Field.compare(First, 2, "60") == 0 &&
         (First + 2 == Field.size() || Field[First + 2] == '.');
}

// Degrees and minutes (Kind 1) or degrees, minutes and seconds (Kind 2), by
// the double steps: round in the smallest unit, snap to a whole degree, then
// take the fraction of the degrees times 60 for each smaller field. Those
// steps keep the low bits of large angles that an integer split of the
// rounded count would lose. Their one fault, a field whose rounded text reads
// 60 (903.4333333333333, kind 2, 0 decimals: 903° 25'  60"), is mended by
// writing 0 there and carrying one into the next larger field.
std::string SexagesimalText(uint8_t Kind, int A, double X) {
  double Y = 0;
  if (!RoundedDegrees(X, Kind == 1 ? 60 : 3600, StepSizes[A], Y)) return {};
  Y = Snapped(Y);

  double Degrees = std::trunc(std::fabs(Y));
  const double Minutes = (std::fabs(Y) - Degrees) * 60;
  std::string MinutesText;
  std::string SecondsText;
  if (Kind == 1) {
    MinutesText = RealToText(Minutes, A + 3, A);
    if (ReadsSixty(MinutesText)) {
      MinutesText = RealToText(0, A + 3, A);
      Degrees += 1;
    }
  } else {
    const double M = Snapped(Minutes);
    double WholeMinutes = std::trunc(M);
    SecondsText = RealToText((M - WholeMinutes) * 60, A + 3, A);
    if (ReadsSixty(SecondsText)) {
      SecondsText = RealToText(0, A + 3, A);
      WholeMinutes += 1;
    }
    if (WholeMinutes >= 60) {
      WholeMinutes -= 60;
      Degrees += 1;
    }
    MinutesText = RealToText(WholeMinutes, 2, 0);
  }

  // The sign is written once, on the degrees: "-0" for a negative angle
  // below one degree; an angle that rounds to zero has none.
  std::string Text = Y < 0 ? "-" : "";
  Text += RealToText(Degrees, 1, 0);
  Text += "\xB0 ";
  Text += MinutesText;
  if (Kind == 1) {
    Text += '\'';
  } else {
    Text += "' ";
    Text += SecondsText;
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
