#include "rtl/format.h"

#include "rtl/ascii.h"
#include "rtl/decimal.h"
#include "rtl/digits.h"
#include "rtl/errors.h"
#include "rtl/formatsettings.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <memory>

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

// The real texts are assembled in a buffer that has room for what TDigits
// copies past their end: on the stack, or for a large precision (which no
// caller of the label passes) on the heap. Length bounds the text.
template <class Write> std::string Assemble(int64_t Length, Write W) {
  char Small[128];
  std::unique_ptr<char[]> Large;
  char* Buf = Small;
  if (Length + CopySlack > static_cast<int64_t>(sizeof Small)) {
    Large.reset(new char[static_cast<size_t>(Length + CopySlack)]);
    Buf = Large.get();
  }
  const char* End = W(Buf);
  assert(End - Buf <= Length);
  return std::string(Buf, static_cast<size_t>(End - Buf));
}

// A non-zero decimal by its significant digits: Units without trailing
// zeros, K digits, and E, the number of digits before the point when it is
// written 0.ddd x 10^E.
//   {1250, 3} -> {125, 3, 1} (1.25)     {5, 4} -> {5, 1, -3} (0.0005)
struct TSignificant {
  uint64_t Units;
  int K, E;
};

TSignificant Significant(TScaledDecimal D) {
  assert(D.Units != 0);
  // At most 18 trailing zeros (10^18): 8 + 8 + 2 at most.
  for (const int Zeros : {8, 8, 4, 2, 1}) {
    if (D.Units % Pow10[Zeros] == 0) {
      D.Units /= Pow10[Zeros];
      D.Scale -= Zeros;
    }
  }
  const int K = DigitCount(D.Units);
  return {D.Units, K, K - D.Scale};
}

// The absolute value of an exponent below 10^5 with at least MinDigits digits.
char* WriteExponent(char* P, int Exponent, int MinDigits) {
  assert(Exponent >= 0 && Exponent < 100000);
  const int N = std::max(Exponent == 0 ? 1 : DigitCount(static_cast<uint64_t>(Exponent)), MinDigits);
  for (int I = N - 1; I >= 0; --I) {
    P[I] = static_cast<char>('0' + Exponent % 10);
    Exponent /= 10;
  }
  return P + N;
}

// -d.dddEsxxx of G: every digit, no sign for a positive exponent.
char* ExponentNotation(char* P, bool Negative, const TSignificant& G, int MinExponentDigits, char Separator) {
  if (Negative) *P++ = '-';
  const TDigits Digits(G.Units);
  P = Digits.Copy(P, 1, G.K - 1);
  if (G.K > 1) {
    *P++ = Separator;
    P = Digits.Copy(P, G.K - 1);
  }
  *P++ = 'E';
  if (G.E - 1 < 0) *P++ = '-';
  return WriteExponent(P, std::abs(G.E - 1), MinExponentDigits);
}

// "%g": plain when -3 <= E <= P, otherwise exponent notation.
template <class Real> std::string GeneralForm(Real X, int Precision, char Separator) {
  const int P = std::max(Precision, 2);
  TScaledDecimal D = ScaledDecimal18(X);
  if (D.Units == 0) return "0";
  RoundHalfUpToPlaces(D, D.Scale - (18 - P)); // P significant digits
  const TSignificant G = Significant(D);
  const bool Negative = X < 0;
  return Assemble(64 + P, [&](char* Out) {
    if (G.E < -3 || G.E > P) return ExponentNotation(Out, Negative, G, 3, Separator);
    if (Negative) *Out++ = '-';
    const TDigits Digits(G.Units);
    if (G.E <= 0) {
      *Out++ = '0';
    } else if (G.E >= G.K) { // every digit before the point, then zeros
      Out = Fill(Digits.Copy(Out, G.K), G.E - G.K, '0');
    } else {
      Out = Digits.Copy(Out, G.E, G.K - G.E);
    }
    if (G.K > std::max(G.E, 0)) {
      *Out++ = Separator;
      if (G.E < 0) Out = Fill(Out, -G.E, '0');
      Out = Digits.Copy(Out, G.K - std::max(G.E, 0));
    }
    return Out;
  });
}

// "%f": Decimals digits after the separator; exponent notation from 1E18 on.
template <class Real> std::string FixedForm(Real X, int Decimals, char Separator) {
  TScaledDecimal D = ScaledDecimal18(X);
  if (D.Units != 0) RoundHalfUpToPlaces(D, Decimals);
  return Assemble(64 + int64_t{Decimals}, [&](char* Out) {
    if (D.Units == 0) { // also what rounds to zero: no sign
      *Out++ = '0';
      if (Decimals > 0) {
        *Out++ = Separator;
        Out = Fill(Out, Decimals, '0');
      }
      return Out;
    }
    const bool Negative = X < 0;
    const int N = DigitCount(D.Units);
    const int E = N - D.Scale; // digits before the point
    if (E > 18)
      return ExponentNotation(Out, Negative, Significant(D), Decimals >= 1 && Decimals <= 4 ? Decimals : 1,
                              Separator);
    assert(D.Scale >= 0);
    if (Negative) *Out++ = '-';
    // Below 10^18, D.Scale is 0 or more: Units holds the integer digits and
    // D.Scale places (at most Decimals).
    const TDigits Digits(D.Units);
    if (E <= 0)
      *Out++ = '0';
    else
      Out = Digits.Copy(Out, E, D.Scale);
    if (Decimals > 0) {
      *Out++ = Separator;
      if (D.Scale > N) Out = Fill(Out, D.Scale - N, '0'); // zeros after the point
      Out = Digits.Copy(Out, std::min(D.Scale, N));
      Out = Fill(Out, Decimals - D.Scale, '0'); // the places the approximation does not hold
    }
    return Out;
  });
}

// "%e": d.ddd with P significant digits, then E, the sign and three digits.
template <class Real> std::string ExponentForm(Real X, int Precision, char Separator) {
  const int P = std::max(Precision, 2);
  TScaledDecimal D = ScaledDecimal18(X);
  if (D.Units != 0) RoundHalfUpToPlaces(D, D.Scale - (18 - P));
  // Zero has the digit 0 and the exponent 0.
  const TSignificant G = D.Units == 0 ? TSignificant{0, 1, 1} : Significant(D);
  return Assemble(64 + P, [&](char* Out) {
    if (X < 0 && G.Units != 0) *Out++ = '-';
    const TDigits Digits(G.Units);
    Out = Digits.Copy(Out, 1, G.K - 1);
    *Out++ = Separator;
    Out = Digits.Copy(Out, std::min(G.K - 1, P - 1));
    Out = Fill(Out, P - G.K, '0');
    *Out++ = 'E';
    *Out++ = G.E - 1 < 0 ? '-' : '+';
    return WriteExponent(Out, std::abs(G.E - 1), 3);
  });
}

template <class Real> std::string RealText(char Conversion, Real X, int Precision, char Separator) {
  if (std::isnan(X)) return "NAN";
  if (std::isinf(X)) return X < 0 ? "-INF" : "INF";
  switch (Conversion) {
  case 'e':
  case 'E':
    return ExponentForm(X, Precision < 0 ? DefaultSignificant : Precision, Separator);
  case 'f':
  case 'F':
    return FixedForm(X, Precision < 0 ? DefaultDecimals : Precision, Separator);
  default:
    return GeneralForm(X, Precision < 0 ? DefaultSignificant : Precision, Separator);
  }
}

std::string RealForm(char Conversion, long double X, int Precision) {
  return FormatReal(Conversion, X, Precision, FormatSettings().DecimalSeparator);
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

std::string FormatReal(char Conversion, double X, int Precision, char Separator) {
  return RealText(Conversion, X, Precision, Separator);
}

std::string FormatReal(char Conversion, long double X, int Precision, char Separator) {
  return IsDouble(X) ? RealText(Conversion, static_cast<double>(X), Precision, Separator)
                     : RealText(Conversion, X, Precision, Separator);
}

std::string Format(std::string_view Pattern, std::initializer_list<FormatArg> Args) {
  return TFormatter(Pattern, Args).Run();
}

} // namespace rtl
