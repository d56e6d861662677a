#include "rtl/decimal.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <vector>

namespace rtl {
namespace {

void TrimTrailingZeros(TDecimal& D) {
  while (!D.Digits.empty() && D.Digits.back() == '0') D.Digits.pop_back();
  if (D.Digits.empty()) D.Exponent = 0;
}

} // namespace

TDecimal SignificantDecimal(long double X, int Significant) {
  assert(Significant >= 1 && Significant <= 40 && std::isfinite(X));
  TDecimal D;
  X = std::fabs(X);
  if (X == 0) return D;
  // "d.ddddde+XXXX": at most 41 digits, '.', 'e', sign and 4 exponent digits.
  char Buf[64];
  auto Res = std::to_chars(Buf, Buf + sizeof Buf, X, std::chars_format::scientific, Significant - 1);
  assert(Res.ec == std::errc());
  const char* P = Buf;
  for (; P < Res.ptr && *P != 'e'; ++P)
    if (*P != '.') D.Digits.push_back(*P);
  int E = 0;
  std::from_chars(P + 1 + (P[1] == '+'), Res.ptr, E);
  D.Exponent = E + 1;
  TrimTrailingZeros(D);
  return D;
}

TDecimal FixedDecimal(long double X, int Places) {
  assert(Places >= 0 && Places <= 60 && std::isfinite(X));
  TDecimal D;
  X = std::fabs(X);
  if (X == 0) return D;
  // The integer part of a long double has at most 4933 digits.
  std::vector<char> Buf(4940 + Places);
  auto Res = std::to_chars(Buf.data(), Buf.data() + Buf.size(), X, std::chars_format::fixed, Places);
  assert(Res.ec == std::errc());
  int IntDigits = 0;
  bool InFraction = false;
  for (const char* P = Buf.data(); P < Res.ptr; ++P) {
    if (*P == '.') {
      InFraction = true;
      continue;
    }
    if (!InFraction) ++IntDigits;
    if (D.Digits.empty() && *P == '0') {
      // A leading zero of the integer part does not count; one after the
      // point moves the exponent down.
      --IntDigits;
      continue;
    }
    D.Digits.push_back(*P);
  }
  D.Exponent = IntDigits;
  TrimTrailingZeros(D);
  return D;
}

void RoundHalfUp(TDecimal& D, int Kept) {
  if (Kept >= static_cast<int>(D.Digits.size())) return;
  if (Kept < 0) {
    D = TDecimal{};
    return;
  }
  const bool Up = D.Digits[Kept] >= '5';
  D.Digits.resize(Kept);
  if (Up) {
    int I = Kept - 1;
    while (I >= 0 && D.Digits[I] == '9') D.Digits[I--] = '0';
    if (I >= 0) {
      ++D.Digits[I];
    } else {
      D.Digits.insert(D.Digits.begin(), '1');
      ++D.Exponent;
    }
  }
  TrimTrailingZeros(D);
}

} // namespace rtl
