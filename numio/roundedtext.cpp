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

// A text of digits (a sign, a point) one unit of its last digit larger in
// magnitude: "0.12" -> "0.13", "-9.99" -> "-10.00", "9" -> "10".
std::string RoundedUp(std::string Text) {
  size_t I = Text.size();
  while (I > 0) {
    --I;
    char& C = Text[I];
    if (C == '.') continue;
    if (C < '0' || C > '9') {
      Text.insert(I + 1, 1, '1');
      return Text;
    }
    if (C != '9') {
      ++C;
      return Text;
    }
    C = '0';
  }
  Text.insert(0, 1, '1');
  return Text;
}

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
  if (!IsDecimalTie(X, Decimals)) {
    std::string Text = ToChars(X, std::chars_format::fixed, Decimals);
    DropSignOfZero(Text);
    return Text;
  }
  // A tie is written exactly with one digit more, which is a 5: it goes,
  // and the rest is rounded up in magnitude.
  std::string Text = ToChars(X, std::chars_format::fixed, Decimals + 1);
  Text.pop_back();
  if (Text.back() == '.') Text.pop_back();
  return RoundedUp(std::move(Text));
}

std::string ScientificDigits(double X, int Digits) {
  if (!std::isfinite(X)) return NonFinite(X);
  if (Digits < 0) Digits = 0;
  if (Digits > MaxDigits) Digits = MaxDigits;
  if (X != 0) {
    // The decade of X, from enough digits that no rounding reaches the next.
    const std::string Wide = ToChars(X, std::chars_format::scientific, 40);
    const int Decade = std::atoi(Wide.c_str() + Wide.find('e') + 1);
    if (IsDecimalTie(X, Digits - Decade)) {
      // As in FixedDigits: the exact text with its 5 dropped, rounded up; a
      // carry into a new decade ("9.5" -> "10") moves the exponent.
      const std::string Exact = ToChars(X, std::chars_format::scientific, Digits + 1);
      const size_t E = Exact.find('e');
      std::string Mantissa = Exact.substr(0, E - 1);
      if (Mantissa.back() == '.') Mantissa.pop_back();
      Mantissa = RoundedUp(std::move(Mantissa));
      int Exponent = Decade;
      const size_t Lead = Mantissa[0] == '-' ? 1 : 0;
      if (Mantissa.size() > Lead + 1 && Mantissa[Lead + 1] != '.') {
        // A carry into the next decade: "10.00" is "1.00" one decade up.
        Mantissa.resize(Lead);
        Mantissa += '1';
        if (Digits > 0) Mantissa += '.' + std::string(static_cast<size_t>(Digits), '0');
        ++Exponent;
      }
      char Tail[8];
      const auto R = std::to_chars(Tail, Tail + sizeof Tail, Exponent < 0 ? -Exponent : Exponent);
      std::string ExponentDigits(Tail, R.ptr);
      if (ExponentDigits.size() < 2) ExponentDigits.insert(0, 1, '0');
      return Mantissa + (Exponent < 0 ? "e-" : "e+") + ExponentDigits;
    }
  }
  std::string Text = ToChars(X, std::chars_format::scientific, Digits);
  DropSignOfZero(Text);
  return Text;
}

} // namespace numio
