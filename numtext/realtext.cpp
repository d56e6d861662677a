#include "numtext/realtext.h"

#include "rtl/decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace numtext {
namespace {

constexpr int MaxWidth = 255;
constexpr int MaxDecimals = 216;

// From 2^120 on, the fixed form gives way to the exponent form.
const long double FixedFormLimit = std::ldexp(1.0L, 120);

// Blanks in front of Text up to Width characters; a longer text is kept whole.
std::string PadLeft(std::string Text, int Width) {
  if (Width > static_cast<int>(Text.size())) Text.insert(0, static_cast<size_t>(Width) - Text.size(), ' ');
  return Text;
}

// The digit of D at the place 10^Place, '0' where D holds none.
char DigitAt(const rtl::TDecimal& D, int Place) {
  const int Index = D.Exponent - 1 - Place;
  if (Index < 0 || Index >= static_cast<int>(D.Digits.size())) return '0';
  return D.Digits[static_cast<size_t>(Index)];
}

// The exponent form: sign or blank, N significant digits with the point after
// the first, 'E', the exponent's sign and four digits.
std::string ExponentForm(long double X, int Width) {
  int N = Width - 8;
  if (N < 2) N = 2;
  if (N > 18) N = 18;
  rtl::TDecimal D = rtl::Decimal18(X);
  rtl::RoundHalfUp(D, N); // a carry to 10 moves the exponent up by itself
  const int E = D.Digits.empty() ? 0 : D.Exponent - 1;

  // Negative zero keeps its '-', as in the fixed form.
  std::string Text(1, std::signbit(X) ? '-' : ' ');
  for (int I = 0; I < N; ++I) {
    if (I == 1) Text += '.';
    Text += I < static_cast<int>(D.Digits.size()) ? D.Digits[static_cast<size_t>(I)] : '0';
  }
  Text += 'E';
  Text += E < 0 ? '-' : '+';
  const int Magnitude = std::abs(E); // at most 4951 for a long double
  for (int Div = 1000; Div >= 1; Div /= 10) Text += static_cast<char>('0' + Magnitude / Div % 10);
  return PadLeft(std::move(Text), Width);
}

// The fixed form with Decimals decimals, |X| below 2^120.
std::string FixedForm(long double X, int Width, int Decimals) {
  // The approximation rounded from: 17 decimal places below 10, 18
  // significant digits from 10 on; then halves away from zero.
  rtl::TDecimal D = std::fabs(X) < 10 ? rtl::FixedDecimal(X, 17) : rtl::Decimal18(X);
  rtl::RoundHalfUp(D, D.Exponent + Decimals);

  std::string Text;
  if (std::signbit(X)) Text += '-'; // also for -0 and what rounds to zero
  if (D.Digits.empty() || D.Exponent <= 0) {
    Text += '0';
  } else {
    for (int Place = D.Exponent - 1; Place >= 0; --Place) Text += DigitAt(D, Place);
  }
  if (Decimals > 0) {
    Text += '.';
    for (int Place = -1; Place >= -Decimals; --Place) Text += DigitAt(D, Place);
  }
  return PadLeft(std::move(Text), Width);
}

} // namespace

std::string RealToText(long double X, int Width, int Decimals) {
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

std::string FormatRealField(int Width, int Decimals, long double X) {
  // |Width| above 255 acts as 255 in RealToText; limiting it first keeps the
  // arithmetic below from overflowing.
  const int FieldWidth =
      static_cast<int>(std::min<long long>(std::llabs(static_cast<long long>(Width)), MaxWidth));
  std::string S;
  if (Decimals == -2) {
    // Four exponent digits are written; two are kept. An exponent that needs
    // three or more turns the whole text, as long as it would have been, into '*'.
    S = RealToText(X, FieldWidth + 2, -2);
    const size_t P = S.find('E');
    if (P != std::string::npos && S.size() == P + 6) {
      const bool Short = S[P + 2] == '0' && S[P + 3] == '0';
      S.erase(P + 2, 2);
      if (!Short) S.assign(S.size(), '*');
    }
  } else {
    S = RealToText(X, FieldWidth, Decimals);
  }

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

} // namespace numtext
