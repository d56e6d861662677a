#include "rtl/format.h"

#include "rtl/ascii.h"
#include "rtl/decimal.h"
#include "rtl/errors.h"
#include "rtl/formatsettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rtl {
namespace {

// Widths and precisions above this are refused as invalid rather than
// filling memory with padding.
constexpr int64_t MaxField = 1 << 20;

// Default precisions when a specifier gives none.
constexpr int DefaultDecimals = 2;
constexpr int DefaultSignificant = 15;

[[noreturn]] void Invalid(std::string_view Pattern) {
  throw EConvertError("Format '" + std::string(Pattern) + "' invalid or incompatible with argument");
}

// The absolute value of an exponent with at least MinDigits digits.
std::string ExponentDigits(int64_t Exponent, int MinDigits) {
  std::string Digits = std::to_string(Exponent < 0 ? -Exponent : Exponent);
  if (static_cast<int>(Digits.size()) < MinDigits) Digits.insert(0, MinDigits - Digits.size(), '0');
  return Digits;
}

// The digit of D at position I (0 is the first), '0' outside its digits.
char DigitAt(const TDecimal& D, int64_t I) {
  return I >= 0 && I < static_cast<int64_t>(D.Digits.size()) ? D.Digits[I] : '0';
}

// -d.dddEsxxx of a non-zero D: every digit, no sign for a positive exponent.
std::string ExponentNotation(bool Negative, const TDecimal& D, int MinExponentDigits, char Separator) {
  std::string Out = Negative ? "-" : "";
  Out += D.Digits[0];
  if (D.Digits.size() > 1) {
    Out += Separator;
    Out.append(D.Digits, 1);
  }
  Out += 'E';
  if (D.Exponent - 1 < 0) Out += '-';
  Out += ExponentDigits(D.Exponent - 1, MinExponentDigits);
  return Out;
}

// "%g": plain when -3 <= E <= P, otherwise exponent notation.
std::string GeneralForm(long double X, int Precision, char Separator) {
  const int P = std::max(Precision, 2);
  TDecimal D = Decimal18(X);
  if (D.Digits.empty()) return "0";
  RoundHalfUp(D, P);
  const int E = D.Exponent;
  const bool Negative = X < 0;
  if (E < -3 || E > P) return ExponentNotation(Negative, D, 3, Separator);
  std::string Out = Negative ? "-" : "";
  if (E <= 0) Out += '0';
  for (int I = 0; I < E; ++I) Out += DigitAt(D, I);
  if (static_cast<int>(D.Digits.size()) > std::max(E, 0)) {
    Out += Separator;
    if (E < 0) Out.append(-E, '0');
    Out.append(D.Digits, std::max(E, 0));
  }
  return Out;
}

// "%f": Decimals digits after the separator; exponent notation from 1E18 on.
std::string FixedForm(long double X, int Decimals, char Separator) {
  TDecimal D = Decimal18(X);
  if (!D.Digits.empty()) RoundHalfUp(D, D.Exponent + Decimals);
  const bool Negative = X < 0 && !D.Digits.empty();
  if (D.Exponent > 18)
    return ExponentNotation(Negative, D, Decimals >= 1 && Decimals <= 4 ? Decimals : 1, Separator);
  std::string Out = Negative ? "-" : "";
  if (D.Exponent <= 0) Out += '0';
  for (int I = 0; I < D.Exponent; ++I) Out += DigitAt(D, I);
  if (Decimals > 0) {
    Out += Separator;
    for (int J = 0; J < Decimals; ++J) Out += DigitAt(D, int64_t{D.Exponent} + J);
  }
  return Out;
}

// "%e": d.ddd with P significant digits, then E, the sign and three digits.
std::string ExponentForm(long double X, int Precision, char Separator) {
  const int P = std::max(Precision, 2);
  TDecimal D = Decimal18(X);
  RoundHalfUp(D, P);
  const bool Negative = X < 0 && !D.Digits.empty();
  std::string Out = Negative ? "-" : "";
  Out += DigitAt(D, 0);
  Out += Separator;
  for (int I = 1; I < P; ++I) Out += DigitAt(D, I);
  const int Exponent = D.Digits.empty() ? 0 : D.Exponent - 1;
  Out += 'E';
  Out += Exponent < 0 ? '-' : '+';
  Out += ExponentDigits(Exponent, 3);
  return Out;
}

std::string RealForm(char Conversion, long double X, int Precision) {
  if (std::isnan(X)) return "NAN";
  if (std::isinf(X)) return X < 0 ? "-INF" : "INF";
  const char Separator = FormatSettings().DecimalSeparator;
  switch (Conversion) {
  case 'e':
    return ExponentForm(X, Precision < 0 ? DefaultSignificant : Precision, Separator);
  case 'f':
    return FixedForm(X, Precision < 0 ? DefaultDecimals : Precision, Separator);
  default:
    return GeneralForm(X, Precision < 0 ? DefaultSignificant : Precision, Separator);
  }
}

// Digits of an unsigned number in base 10 or 16, at least MinDigits of them.
std::string UnsignedDigits(uint64_t V, unsigned Base, int MinDigits) {
  std::string Out;
  do {
    Out.insert(Out.begin(), "0123456789ABCDEF"[V % Base]);
    V /= Base;
  } while (V != 0);
  if (static_cast<int>(Out.size()) < MinDigits) Out.insert(0, MinDigits - Out.size(), '0');
  return Out;
}

std::string IntegerForm(char Conversion, int64_t V, int Precision) {
  if (Conversion == 'x') return UnsignedDigits(static_cast<uint64_t>(V), 16, Precision);
  const uint64_t Magnitude = V < 0 ? 0 - static_cast<uint64_t>(V) : static_cast<uint64_t>(V);
  std::string Out = UnsignedDigits(Magnitude, 10, Precision);
  if (V < 0) Out.insert(Out.begin(), '-'); // not "-" + Out: GCC 12 warns of a false -Wrestrict at -O3
  return Out;
}

// Walks the pattern; every access past the end, unknown letter or unsuitable
// argument ends in Invalid.
class TFormatter {
public:
  TFormatter(std::string_view Pattern, std::initializer_list<FormatArg> Args)
      : Pattern(Pattern), Arg(Args.begin()), ArgEnd(Args.end()) {}

  std::string Run() {
    std::string Out;
    while (Pos < Pattern.size()) {
      const char C = Pattern[Pos++];
      if (C != '%')
        Out += C;
      else if (Peek() == '%') {
        ++Pos;
        Out += '%';
      } else {
        Out += Specifier();
      }
    }
    return Out;
  }

private:
  char Peek() const { return Pos < Pattern.size() ? Pattern[Pos] : '\0'; }

  template <class T> const T& Next() {
    if (Arg == ArgEnd) Invalid(Pattern);
    const T* V = std::get_if<T>(&(Arg++)->Value);
    if (V == nullptr) Invalid(Pattern);
    return *V;
  }

  // The value of a '*': the next argument, an integer of sensible size.
  int64_t Star() {
    const int64_t V = Next<int64_t>();
    if (V < -MaxField || V > MaxField) Invalid(Pattern);
    return V;
  }

  // Decimal digits; 0 when there are none.
  int64_t Digits() {
    int64_t V = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      V = V * 10 + (Pattern[Pos++] - '0');
      if (V > MaxField) Invalid(Pattern);
    }
    return V;
  }

  // Takes one specifier after its '%' and returns its text.
  std::string Specifier() {
    bool Left = false;
    if (Peek() == '-') {
      Left = true;
      ++Pos;
    }
    int64_t Width = 0;
    if (Peek() == '*') {
      ++Pos;
      Width = Star();
      if (Width < 0) { // as the C library reads a negative '*' width
        Left = true;
        Width = -Width;
      }
    } else {
      Width = Digits();
    }
    int64_t Precision = -1; // none
    if (Peek() == '.') {
      ++Pos;
      if (Peek() == '*') {
        ++Pos;
        Precision = std::max<int64_t>(Star(), -1);
      } else {
        Precision = Digits();
      }
    }
    if (Pos >= Pattern.size()) Invalid(Pattern);
    const char Conversion = LowerAscii(Pattern[Pos++]);
    std::string Text;
    switch (Conversion) {
    case 'd':
    case 'x':
      Text = IntegerForm(Conversion, Next<int64_t>(), static_cast<int>(Precision));
      break;
    case 'e':
    case 'f':
    case 'g':
      Text = RealForm(Conversion, Next<long double>(), static_cast<int>(Precision));
      break;
    case 's':
      Text = Next<std::string>();
      if (Precision >= 0 && static_cast<int64_t>(Text.size()) > Precision) Text.resize(Precision);
      break;
    default:
      Invalid(Pattern);
    }
    if (static_cast<int64_t>(Text.size()) < Width)
      Text.insert(Left ? Text.size() : 0, Width - Text.size(), ' ');
    return Text;
  }

  std::string_view Pattern;
  size_t Pos = 0;
  const FormatArg* Arg;
  const FormatArg* ArgEnd;
};

} // namespace

std::string Format(std::string_view Pattern, std::initializer_list<FormatArg> Args) {
  return TFormatter(Pattern, Args).Run();
}

} // namespace rtl
