#include "numwidgets/stepsequence_p.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace numwidgets {
namespace {

// A finite non-zero double as its shortest decimal: |x| = D.DDD x 10^E.
struct TDecimal {
  bool Negative = false;
  std::string Digits; // significant digits, the first non-zero
  int Exponent = 0;
};

TDecimal ToDecimal(double X) {
  std::array<char, 64> Buffer{};
  const auto R = std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), std::fabs(X),
                               std::chars_format::scientific);
  const std::string Text(Buffer.data(), R.ptr);
  TDecimal D;
  D.Negative = X < 0;
  const size_t E = Text.find('e');
  for (size_t I = 0; I < E; ++I)
    if (Text[I] != '.') D.Digits += Text[I];
  D.Exponent = std::atoi(Text.c_str() + E + 1);
  return D;
}

// The double nearest to Sign x Digits x 10^Exponent (Digits read as D.DDD);
// 0 below the smallest double and infinity above the largest.
double FromDecimal(bool Negative, const std::string& Digits, long Exponent) {
  if (Exponent > 400) return Negative ? -HUGE_VAL : HUGE_VAL;
  if (Exponent < -400) return 0;
  std::string Text = Digits.substr(0, 1);
  if (Digits.size() > 1) Text += '.' + Digits.substr(1);
  Text += 'e' + std::to_string(Exponent);
  double X = 0;
  const auto R = std::from_chars(Text.data(), Text.data() + Text.size(), X);
  if (R.ec == std::errc::result_out_of_range) X = Exponent > 0 ? HUGE_VAL : 0;
  return Negative ? -X : X;
}

// The decimals of X's shortest text in the plain form.
int Decimals(double X) {
  if (X == 0 || !std::isfinite(X)) return 0;
  const TDecimal D = ToDecimal(X);
  return std::max(0, static_cast<int>(D.Digits.size()) - 1 - D.Exponent);
}

// X rounded to Places decimals (the double nearest to that decimal).
double RoundTo(double X, int Places) {
  if (!std::isfinite(X)) return X;
  // 330 decimals hold every double's; 309 digits its integer part.
  std::array<char, 700> Buffer{};
  const auto R = std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), X, std::chars_format::fixed,
                               std::min(Places, 330));
  if (R.ec != std::errc()) return X;
  double Y = X;
  std::from_chars(Buffer.data(), R.ptr, Y);
  return Y == 0 ? 0.0 : Y;
}

// Magnitudes of the 1-2-5 sequence next to M (> 0): the next above, the next
// below.
double Above125(double M) {
  const TDecimal D = ToDecimal(M);
  if (D.Digits[0] == '1') return FromDecimal(false, "2", D.Exponent);
  if (D.Digits[0] < '5') return FromDecimal(false, "5", D.Exponent);
  return FromDecimal(false, "1", D.Exponent + 1L);
}

double Below125(double M) {
  const TDecimal D = ToDecimal(M);
  if (D.Digits == "1") return FromDecimal(false, "5", D.Exponent - 1L);
  if (D.Digits[0] == '1' || D.Digits == "2") return FromDecimal(false, "1", D.Exponent);
  if (D.Digits[0] < '5' || D.Digits == "5") return FromDecimal(false, "2", D.Exponent);
  return FromDecimal(false, "5", D.Exponent);
}

// The largest 1-2-5 magnitude not above M (> 0).
double Floor125(double M) {
  const std::string Digits = ToDecimal(M).Digits;
  return Digits == "1" || Digits == "2" || Digits == "5" ? M : Below125(M);
}

// One step of Decade or OneTwoFive, Up or down.
double SequenceStep(const SequenceSettings& S, double Value, bool Up) {
  const double Floor =
      S.kind == SequenceKind::Decade || S.singleStep <= 0 ? S.singleStep : Floor125(S.singleStep);
  if (Value == 0) return Up ? Floor : -Floor;
  const bool Away = (Value > 0) == Up;
  const double M = std::fabs(Value);
  double Next = 0;
  if (S.kind == SequenceKind::Decade) {
    const TDecimal D = ToDecimal(M);
    Next = FromDecimal(false, D.Digits, D.Exponent + (Away ? 1L : -1L));
  } else {
    Next = Away ? Above125(M) : Below125(M);
  }
  if (!Away && Next < Floor) Next = 0;
  return Value < 0 ? -Next : Next;
}

} // namespace

double StepSequence(const SequenceSettings& settings, double value, int steps) {
  if (steps == 0 || !std::isfinite(value)) return value;
  switch (settings.kind) {
  case SequenceKind::Linear: {
    const double X = value + static_cast<double>(steps) * settings.singleStep;
    return RoundTo(X, std::max(Decimals(value), Decimals(settings.singleStep)));
  }
  case SequenceKind::Adaptive: {
    double Step = settings.smallestStep;
    if (value != 0) {
      const TDecimal D = ToDecimal(value);
      const bool TowardZero = (value > 0) != (steps > 0);
      // From 100 down the steps are those of 99: 1, not 10.
      const long Decade = D.Exponent - (TowardZero && D.Digits == "1" ? 1L : 0L);
      Step = std::max(Step, FromDecimal(false, "1", Decade - 1));
    }
    const double X = value + static_cast<double>(steps) * Step;
    return RoundTo(X, std::max(Decimals(value), Decimals(Step)));
  }
  case SequenceKind::Decade:
  case SequenceKind::OneTwoFive: {
    // Each step at least doubles or halves the magnitude, or goes to or from
    // 0: some two thousand steps cross every double, so the walk is cut
    // there, and where it leaves the range.
    const int Count = std::min(std::abs(steps == INT_MIN ? INT_MAX : steps), 4400);
    double X = value;
    for (int I = 0; I < Count; ++I) {
      const double Next = SequenceStep(settings, X, steps > 0);
      if (Next == X) break;
      X = Next;
      if (!std::isfinite(X) || X < settings.low || X > settings.high) break;
    }
    return X;
  }
  }
  return value;
}

} // namespace numwidgets
