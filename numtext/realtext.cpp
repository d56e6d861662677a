#include "numtext/realtext.h"

#include "rtl/decimal.h"
#include "rtl/digits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace numtext {
namespace {

constexpr int MaxWidth = 255;
constexpr int MaxDecimals = 216;

// From 2^120 on, the fixed form gives way to the exponent form.
constexpr double FixedFormLimit = 0x1p120;

// Blanks in front of Text up to Width characters; a longer text is kept whole.
std::string PadLeft(std::string Text, int Width) {
  if (Width > static_cast<int>(Text.size())) Text.insert(0, static_cast<size_t>(Width) - Text.size(), ' ');
  return Text;
}

// The text from Begin to End with blanks in front up to Width characters.
std::string PaddedText(const char* Begin, const char* End, int Width) {
  const auto Length = static_cast<size_t>(End - Begin);
  if (Width <= static_cast<int>(Length)) return std::string(Begin, Length);
  const size_t Pad = static_cast<size_t>(Width) - Length;
  std::string Text(Pad + Length, ' ');
  std::memcpy(Text.data() + Pad, Begin, Length);
  return Text;
}

using rtl::CopySlack;
using rtl::DigitCount;
using rtl::Fill;
using rtl::TDigits;

// The exponent form: sign or blank, N significant digits with the point after
// the first, 'E', the exponent's sign and four digits. With ShortExponent
// only the last two of the four exponent digits are written, and Width
// counts as two less; when the two left out are not "00", every character of
// the text becomes '*'.
template <class Real> std::string ExponentForm(Real X, int Width, bool ShortExponent = false) {
  int N = Width - 8;
  if (N < 2) N = 2;
  if (N > 18) N = 18;
  if (ShortExponent) {
    // From 10^100 on and below 10^-100 the exponent has three digits whatever
    // the rounding (1e100 lies above 10^100, 9.9e-101 below 10^-100): every
    // character of the text is '*', without working out its digits.
    const Real Magnitude = std::fabs(X);
    if (Magnitude >= Real(1e100) || (Magnitude < Real(9.9e-101) && Magnitude != 0))
      return std::string(static_cast<size_t>(std::max(N + 6, Width - 2)), '*');
  }
  // The approximation has 18 digits; keep N of them, rounded half up. Zero
  // has every digit '0' and the exponent 0.
  rtl::TScaledDecimal D = rtl::ScaledDecimal18(X);
  int E = D.Units == 0 ? 0 : 17 - D.Scale;
  rtl::RoundHalfUpToPlaces(D, D.Scale - (18 - N));
  if (DigitCount(D.Units) > N) { // the rounding carried to 10: 1000...0, one digit more
    D.Units /= 10;
    ++E;
  }
  const TDigits Digits(D.Units);

  char Buf[32 + CopySlack];
  char* P = Buf;
  *P++ = std::signbit(X) ? '-' : ' '; // negative zero keeps its '-', as in the fixed form
  Digits.Copy(P, 1, N - 1);
  P[1] = '.';
  P = Digits.Copy(P + 2, N - 1);
  *P++ = 'E';
  *P++ = E < 0 ? '-' : '+';
  const int Magnitude = std::abs(E); // at most 4951 for a long double
  if (!ShortExponent) {
    *P++ = static_cast<char>('0' + Magnitude / 1000);
    *P++ = static_cast<char>('0' + Magnitude / 100 % 10);
  }
  *P++ = static_cast<char>('0' + Magnitude / 10 % 10);
  *P++ = static_cast<char>('0' + Magnitude % 10);
  if (!ShortExponent) return PaddedText(Buf, P, Width);
  std::string Text = PaddedText(Buf, P, Width - 2);
  if (Magnitude >= 100) Text.assign(Text.size(), '*');
  return Text;
}

// The fixed form with Decimals decimals, |X| below 2^120.
template <class Real> std::string FixedForm(Real X, int Width, int Decimals) {
  // The approximation rounded from: 17 decimal places below 10, 18
  // significant digits from 10 on; then halves away from zero.
  rtl::TScaledDecimal D = std::fabs(X) < 10 ? rtl::ScaledFixedDecimal(X, 17) : rtl::ScaledDecimal18(X);
  rtl::RoundHalfUpToPlaces(D, Decimals);
  const TDigits Digits(D.Units);

  // Sign, at most 37 integer digits (below 2^120), the point and the decimals.
  char Buf[48 + MaxDecimals + CopySlack];
  char* P = Buf;
  if (std::signbit(X)) *P++ = '-'; // also for -0 and what rounds to zero
  if (D.Scale < 0) {
    // Whole tens: the 18 digits at most, then zeros down to the units (X is
    // 10^18 or more).
    P = Digits.Copy(P, DigitCount(D.Units));
    P = Fill(P, -D.Scale, '0');
    if (Decimals > 0) {
      *P++ = '.';
      P = Fill(P, Decimals, '0');
    }
  } else {
    // D.Units has D.Scale places (at most 17): the integer digits are those
    // in front of them, at least one.
    P = Digits.Copy(P, std::max(DigitCount(D.Units) - D.Scale, 1), D.Scale);
    if (Decimals > 0) {
      // The places from the digits, then zeros for those that the
      // approximation does not hold.
      *P++ = '.';
      P = Digits.Copy(P, D.Scale);
      P = Fill(P, Decimals - D.Scale, '0');
    }
  }
  return PaddedText(Buf, P, Width);
}

} // namespace

namespace {

// The forms work on Real = double where X is one, which is almost always:
// in SSE registers, without a single x87 load or store of an 80-bit value,
// each of which costs several cycles.
template <class Real> std::string RealText(Real X, int Width, int Decimals) {
  if (Width > MaxWidth) Width = MaxWidth;
  if (Width < 0) Width = 0; // no padding; keeps Width - 8 from overflowing
  if (!std::isfinite(X)) {
    // Outside what the callers pass; written plainly rather than left undefined.
    return PadLeft(std::isnan(X) ? "NAN" : std::signbit(X) ? "-INF" : "INF", Width);
  }
  if (Decimals < 0 || std::fabs(X) >= FixedFormLimit) return ExponentForm(X, Width);
  if (Decimals > MaxDecimals) Decimals = MaxDecimals;
  return FixedForm(X, Width, Decimals);
}

template <class Real> std::string FieldText(int Width, int Decimals, Real X) {
  // |Width| above 255 acts as 255 in RealToText; limiting it first keeps the
  // arithmetic below from overflowing.
  const int FieldWidth =
      static_cast<int>(std::min<long long>(std::llabs(static_cast<long long>(Width)), MaxWidth));
  // With Decimals -2: RealToText(X, FieldWidth + 2, -2) with two of its four
  // exponent digits left out; an exponent that needs three or more turns the
  // whole text, as long as it would have been, into '*'.
  std::string S = Decimals == -2 && std::isfinite(X)
                      ? ExponentForm(X, std::min(FieldWidth + 2, MaxWidth), true)
                      : RealText(X, Decimals == -2 ? FieldWidth + 2 : FieldWidth, Decimals);

  if (Width < 0) {
    // Zero padding: the leading blanks become '0', and a '-' behind them moves
    // to the front ("   -3.14" -> "-0003.14").
    size_t I = 0;
    while (I < S.size() && S[I] == ' ') S[I++] = '0';
    if (I < S.size() && S[I] == '-') {
      S[I] = '0';
      S[0] = '-';
    }
  }
  return S;
}

} // namespace

std::string RealToText(long double X, int Width, int Decimals) {
  return rtl::IsDouble(X) ? RealText(static_cast<double>(X), Width, Decimals) : RealText(X, Width, Decimals);
}

std::string FormatRealField(int Width, int Decimals, long double X) {
  return rtl::IsDouble(X) ? FieldText(Width, Decimals, static_cast<double>(X))
                          : FieldText(Width, Decimals, X);
}

} // namespace numtext
