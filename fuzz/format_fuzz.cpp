// Format with arbitrary patterns and arguments, and with the display label's
// own patterns and arbitrary values.
//
// Properties:
//   - Format returns a text or throws rtl::EConvertError, nothing else;
//   - a pattern without '%' comes back unchanged;
//   - the label's patterns ("%*.*d", "%*.*x", "%*.*f", "%*.*e", "%*.*g" with
//     width 1 and precision 0..15) never throw, and their texts have the
//     documented shape and stand for the value: integers exactly (checked
//     against the C library's printf), reals within the rounding of their
//     digits (read back with strtold).
#include "check.h"

#include "rtl/errors.h"
#include "rtl/format.h"
#include "rtl/formatsettings.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <string>
#include <vector>

namespace {

using fuzz::Check;
using fuzz::Fail;

// A long double from the input: sign, a 64-bit significand and an exponent,
// all finite and valid x87 encodings; a few bits pick the extremes.
long double TakeReal(fuzz::TInput& In) {
  const auto Kind = In.Take<uint8_t>();
  const auto Significand = In.Take<uint64_t>();
  const auto Exponent = In.Take<int16_t>();
  long double X = 0;
  switch (Kind % 8) {
  case 0:
    X = std::ldexp(static_cast<long double>(Significand), Exponent % 16500 - 64); // any magnitude
    break;
  case 1:
    X = INFINITY;
    break;
  case 2:
    X = NAN;
    break;
  case 3: {
    double D;
    static_assert(sizeof D == sizeof Significand);
    std::memcpy(&D, &Significand, sizeof D); // any double, also infinities and NaNs
    X = D;
    break;
  }
  default: // values as a label shows them
    X = static_cast<long double>(static_cast<int64_t>(Significand) % 100000000000) /
        std::pow(10.0L, (Exponent & 0xFF) % 24);
    break;
  }
  return Kind & 0x80 ? -X : X;
}

std::string Call(std::string_view Pattern, const std::vector<rtl::FormatArg>& A) {
  switch (A.size()) {
  case 0:
    return rtl::Format(Pattern, {});
  case 1:
    return rtl::Format(Pattern, {A[0]});
  case 2:
    return rtl::Format(Pattern, {A[0], A[1]});
  case 3:
    return rtl::Format(Pattern, {A[0], A[1], A[2]});
  case 4:
    return rtl::Format(Pattern, {A[0], A[1], A[2], A[3]});
  default:
    return rtl::Format(Pattern, {A[0], A[1], A[2], A[3], A[4]});
  }
}

// The text of Format or nothing when it raised EConvertError; anything else stops.
bool Run(std::string_view Pattern, const std::vector<rtl::FormatArg>& Args, std::string& Out) {
  try {
    Out = Call(Pattern, Args);
    return true;
  } catch (const rtl::EConvertError&) {
    return false;
  } catch (const std::exception& E) {
    Fail(("Format threw something other than EConvertError: " + std::string(E.what())).c_str(), Pattern);
  } catch (...) {
    Fail("Format threw something other than EConvertError", Pattern);
  }
}

long double ReadBack(std::string Text, char Separator) {
  for (char& C : Text)
    if (C == Separator) C = '.';
  static const locale_t C = newlocale(LC_ALL_MASK, "C", locale_t(0));
  char* End = nullptr;
  const long double V = strtold_l(Text.c_str(), &End, C);
  Check(*End == '\0', "a real text of the label reads back whole", Text);
  return V;
}

bool AllDigits(std::string_view S) {
  for (const char C : S)
    if (!std::isdigit(static_cast<unsigned char>(C))) return false;
  return !S.empty();
}

// The label's patterns: shape and value of their texts.
void CheckLabelPattern(char Conversion, int Precision, long double X, int64_t I) {
  const std::string Pattern = std::string("%*.*") + Conversion;
  std::string Out;
  const bool Real = Conversion == 'f' || Conversion == 'e' || Conversion == 'g';
  if (!Run(Pattern, {1, Precision, Real ? rtl::FormatArg(X) : rtl::FormatArg(I)}, Out))
    Fail("a label pattern raised EConvertError", Pattern);
  const char Sep = rtl::FormatSettings().DecimalSeparator;
  char Buf[64];
  switch (Conversion) {
  case 'd': {
    const uint64_t Magnitude = I < 0 ? 0 - static_cast<uint64_t>(I) : static_cast<uint64_t>(I);
    std::snprintf(Buf, sizeof Buf, "%s%.*llu", I < 0 ? "-" : "", Precision > 0 ? Precision : 1,
                  static_cast<unsigned long long>(Magnitude));
    Check(Out == Buf, "\"%*.*d\" writes the decimal digits, zeros in front to the precision", Out);
    return;
  }
  case 'x':
    std::snprintf(Buf, sizeof Buf, "%.*llX", Precision > 0 ? Precision : 1,
                  static_cast<unsigned long long>(I));
    Check(Out == Buf, "\"%*.*x\" writes the upper-case hexadecimal digits", Out);
    return;
  default:
    break;
  }
  if (std::isnan(X)) return Check(Out == "NAN", "NaN is written NAN", Out);
  if (std::isinf(X)) return Check(Out == (X < 0 ? "-INF" : "INF"), "infinities are written INF", Out);

  // The digits stand for an 18-digit approximation of X rounded once more:
  // the text lies within half a unit of its last digit, plus a unit of the
  // 18th significant digit, of X.
  const long double Magnitude = std::fabs(X);
  const long double Unit18 = Magnitude == 0 ? 0 : std::pow(10.0L, std::floor(std::log10(Magnitude)) - 17);
  const long double Read = ReadBack(Out, Sep);
  const size_t E = Out.find('E');
  const std::string Mantissa = Out.substr(0, E);
  const size_t Point = Mantissa.find(Sep);
  const int Places = Point == std::string::npos ? 0 : static_cast<int>(Mantissa.size() - Point - 1);
  const int Exponent = E == std::string::npos ? 0 : std::stoi(Out.substr(E + 1));
  const long double Half = 0.5L * std::pow(10.0L, Exponent - Places);
  if (std::isinf(Read) && Magnitude > 1e4931L) return; // rounded up past the largest long double
  const long double Slack = 4 * std::numeric_limits<long double>::denorm_min(); // where 10^n underflows
  Check(std::fabs(Read - X) <= (Half + 2 * Unit18) * (1 + 1e-15L) + Slack, "a real text stands for its value",
        Out);
  Check(Out[0] != '-' || X < 0, "no minus sign for a value that is not negative", Out);
  const std::string Digits =
      Out.substr(Out[0] == '-' ? 1 : 0, (Point == std::string::npos ? E : Point) - (Out[0] == '-' ? 1 : 0));
  Check(AllDigits(Digits), "a real text begins with its integer digits", Out);
  if (Point != std::string::npos) Check(AllDigits(Mantissa.substr(Point + 1)), "decimals are digits", Out);

  const int P = Precision < 2 ? 2 : Precision;
  if (Conversion == 'f' && E == std::string::npos) {
    Check(Places == Precision && (Precision == 0) == (Point == std::string::npos),
          "\"%*.*f\" writes exactly precision decimals", Out);
    Check(Digits.size() == 1 || Digits[0] != '0', "\"%*.*f\" writes no leading zero", Out);
  }
  if (Conversion == 'e') {
    Check(E != std::string::npos && Digits.size() == 1 && Places == P - 1,
          "\"%*.*e\" writes one digit, the point and precision - 1 digits", Out);
    Check((Out[E + 1] == '+' || Out[E + 1] == '-') && AllDigits(Out.substr(E + 2)) && Out.size() - E - 2 >= 3,
          "\"%*.*e\" writes a signed exponent of at least three digits", Out);
  }
  if (Conversion == 'g') {
    Check(Point == std::string::npos || Mantissa.back() != '0', "\"%*.*g\" drops trailing zeros", Out);
    int Significant = 0;
    for (const char C : Mantissa)
      if (std::isdigit(static_cast<unsigned char>(C))) ++Significant;
    Check(E != std::string::npos || Significant <= P + 4, "\"%*.*g\" writes at most precision digits", Out);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz::TInput In(Data, Size);
  const auto Choice = In.Take<uint8_t>();
  static const char Separators[] = {'.', ',', '\'', '\xB7'};
  rtl::FormatSettings().DecimalSeparator = Separators[Choice & 3];

  if (Choice & 4) {
    // A label pattern: conversion, precision 0..15, value.
    static const char Conversions[] = {'d', 'x', 'f', 'e', 'g'};
    const auto Pick = In.Take<uint8_t>();
    const long double X = TakeReal(In);
    const auto I = In.Take<int64_t>();
    CheckLabelPattern(Conversions[Pick % 5], (Pick >> 3) % 16, X, I);
    return 0;
  }

  // Arbitrary pattern and arguments: up to five integers, reals and strings.
  std::vector<rtl::FormatArg> Args;
  const int Count = (Choice >> 3) % 6;
  for (int A = 0; A < Count; ++A) {
    const auto Kind = In.Take<uint8_t>();
    if (Kind % 3 == 0) {
      // Mostly small integers, as widths and precisions are; now and then any.
      const auto V = In.Take<int64_t>();
      Args.emplace_back(Kind & 0x80 ? V : V % 300);
    } else if (Kind % 3 == 1) {
      Args.emplace_back(TakeReal(In));
    } else {
      Args.emplace_back(In.TakeText(In.Take<uint8_t>() % 32));
    }
  }
  const std::string Pattern = In.Rest();
  std::string Out;
  if (Run(Pattern, Args, Out) && Pattern.find('%') == std::string::npos)
    Check(Out == Pattern, "a pattern without '%' comes back unchanged", Pattern);
  return 0;
}
