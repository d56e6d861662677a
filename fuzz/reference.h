// Reference statements of the scanners and of text recognition, for the fuzz
// targets to compare against. Written independently of numtext/ and numio/:
// the scanners walk the grammar directly instead of a transition table, the
// values are worked out with the C library's strtold/strtod in the "C"
// locale instead of std::from_chars, and the integers in 64-bit arithmetic.
// Slow and plain on purpose.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <charconv>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>

namespace reference {

// A scanner's outcome: the value and the 1-based cursor after the scan.
template <class T> struct TScan {
  T Value;
  int32_t Cursor;
};

inline char Upper(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 32) : C; }
inline bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The integer scanners, from position 1. Radix 2, 8, 16 or 10; decimal takes
// a sign, hexadecimal a '$' at position 1.
inline TScan<int32_t> ScanInteger(std::string_view Text, int Radix) {
  const size_t N = Text.size();
  if (Radix == 10 && N == 0) return {0, 1};
  size_t I = 0; // 0-based position
  // Blanks, but never past the last character.
  while (I + 1 < N && Text[I] == ' ') ++I;
  bool Negative = false;
  if (Radix == 10 && I < N && (Text[I] == '+' || Text[I] == '-')) {
    Negative = Text[I] == '-';
    ++I;
  }
  uint64_t Value = 0;
  for (; I < N; ++I) {
    const char C = Upper(Text[I]);
    if (Radix == 16 && C == '$' && I == 0) continue;
    int D = -1;
    if (IsDigit(C)) D = C - '0';
    if (C >= 'A' && C <= 'F') D = C - 'A' + 10;
    if (D < 0 || D >= Radix) break;
    Value = (Value * static_cast<uint64_t>(Radix) + static_cast<uint64_t>(D)) % (uint64_t{1} << 32);
  }
  if (Negative) Value = ((uint64_t{1} << 32) - Value) % (uint64_t{1} << 32);
  const int64_t Signed = Value >= (uint64_t{1} << 31) ? static_cast<int64_t>(Value) - (int64_t{1} << 32)
                                                      : static_cast<int64_t>(Value);
  return {static_cast<int32_t>(Signed), static_cast<int32_t>(I + 1)};
}

// A decimal text in the "C" locale, whatever the process's.
inline long double ToLongDouble(const std::string& S) {
  static const locale_t C = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return strtold_l(S.c_str(), nullptr, C);
}
inline double ToDouble(const std::string& S) {
  static const locale_t C = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return strtod_l(S.c_str(), nullptr, C);
}

// The real-number scanner from position 1: the grammar
//   blanks [sign] digits [sep digits] [E [sign] digits]
// with the ends and refusals stated case by case.
inline TScan<double> ScanReal(std::string_view Text, bool ExponentAllowed, int Mode) {
  const size_t N = Text.size();
  const auto IsSep = [&](size_t I) {
    if (I >= N) return false;
    const char C = Text[I];
    return (C == '.' && (Mode == 1 || Mode == 3)) || (C == ',' && (Mode == 2 || Mode == 3));
  };
  const auto IsSign = [&](size_t I) { return I < N && (Text[I] == '+' || Text[I] == '-') && !IsSep(I); };
  const auto IsDigitAt = [&](size_t I) { return I < N && IsDigit(Text[I]); };
  const auto IsExp = [&](size_t I) { return ExponentAllowed && I < N && Upper(Text[I]) == 'E'; };
  const auto Reject = [](size_t I) { return TScan<double>{0, static_cast<int32_t>(I + 1)}; };

  size_t I = 0;
  while (I < N && Text[I] == ' ') ++I;
  if (I == N) return Reject(N); // nothing but blanks
  bool Negative = false;
  if (IsSign(I)) {
    Negative = Text[I] == '-';
    ++I;
    if (I == N) return Reject(N); // a lone sign
  }
  if (!IsDigitAt(I) && !IsSep(I)) return Reject(I);
  std::string Mantissa = Negative ? "-" : "";
  while (IsDigitAt(I)) Mantissa += Text[I++];
  if (IsSep(I)) {
    ++I;
    Mantissa += '.';
    if (IsSep(I)) return Reject(I); // a second separator
    while (IsDigitAt(I)) Mantissa += Text[I++];
    if (IsSep(I)) return Reject(I);
  }
  std::string Exponent; // digits up to the cap of 4200
  bool ExponentNegative = false;
  if (IsExp(I)) {
    ++I;
    // After the letter: a sign, a digit or the end of the number; a separator,
    // blank or second letter refuses the text.
    const auto Refuses = [&](size_t J) {
      return IsSep(J) || (J < N && (Text[J] == ' ' || Upper(Text[J]) == 'E'));
    };
    if (IsSign(I)) {
      ExponentNegative = Text[I] == '-';
      ++I;
      if (IsSign(I) || Refuses(I)) return Reject(I);
    } else if (Refuses(I)) {
      return Reject(I);
    }
    long Value = 0;
    bool Capped = false;
    while (IsDigitAt(I)) {
      Value = Value * 10 + (Text[I] - '0');
      if (Value > 4200) Capped = true;
      if (!Capped) Exponent += Text[I];
      if (Capped) Value = 4201;
      ++I;
    }
  }
  // The value: an empty mantissa is 0; a '.' alone is "0."; the exponent
  // digits kept, if any.
  std::string Number = Mantissa;
  if (Number.empty() || Number == "-" || Number == "." || Number == "-.")
    Number.insert(Negative ? 1 : 0, "0");
  if (!Exponent.empty()) Number += (ExponentNegative ? "e-" : "e") + Exponent;
  const long double Extended = ToLongDouble(Number);
  double Value;
  if (Extended > 1.7e308L)
    Value = 1.7e308;
  else if (Extended < -1.7e308L)
    Value = -1.7e308;
  else
    Value = ToDouble(Number);
  return {Value, static_cast<int32_t>(I + 1)};
}

// Text recognition by input format (0 itExp .. 7 itDynamic) with a separator
// mode (1 dot, 2 comma, 3 both, other none). Returns whether the text is
// recognised; X as recognition sets it (untouched for the empty text).
inline bool Recognize(std::string Text, int Format, int Mode, double& X) {
  if (Text.empty()) return false;
  X = 0;
  size_t First = 0;
  while (First < Text.size() && Text[First] == ' ') ++First;
  Text.erase(0, First);
  if (Text.find(' ') != std::string::npos) return false;
  for (char& C : Text)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + 32);
  if (Text.empty()) return true;
  if (Format == 7) Format = Text[0] == '$' ? 4 : Text[0] == '%' ? 6 : Text[0] == '&' ? 5 : 0;
  const auto DropPrefix = [&](char P) {
    if (!Text.empty() && Text[0] == P) Text.erase(0, 1);
  };
  int32_t Cursor = 0;
  switch (Format) {
  case 0: {
    const size_t E = Text.find('e');
    if (E != std::string::npos &&
        (E + 1 == Text.size() || (E + 2 == Text.size() && (Text.back() == '+' || Text.back() == '-'))))
      Text.erase(E);
    const TScan<double> S = ScanReal(Text, true, Mode);
    X = S.Value;
    Cursor = S.Cursor;
    break;
  }
  case 1:
  case 2: {
    const TScan<double> S = ScanReal(Text, false, Mode);
    X = S.Value;
    Cursor = S.Cursor;
    break;
  }
  case 3:
  case 4:
  case 5:
  case 6: {
    static const int Radix[] = {10, 16, 8, 2};
    static const char Prefix[] = {0, '$', '&', '%'};
    if (Format != 3) DropPrefix(Prefix[Format - 3]);
    const TScan<int32_t> S = ScanInteger(Text, Radix[Format - 3]);
    X = S.Value;
    Cursor = S.Cursor;
    break;
  }
  default:
    return false;
  }
  return static_cast<size_t>(Cursor) == Text.size() + 1;
}

// Whether the digits of a recognised text of an integer format (by the
// ordinals of Recognize: 3 itInt, 4 itHex, 5 itOct, 6 itBin, 7 itDynamic with
// a '$', '%' or '&' prefix) fit 32 bits, itInt as a signed value; a text of
// another format always fits. Read with std::from_chars, independently of
// the field's check.
inline bool IntegerDigitsFit(std::string S, int Format) {
  S.erase(0, std::min(S.find_first_not_of(' '), S.size()));
  if (Format == 7) Format = S.empty() ? 0 : S[0] == '$' ? 4 : S[0] == '%' ? 6 : S[0] == '&' ? 5 : 0;
  const int Base = Format == 3 ? 10 : Format == 4 ? 16 : Format == 5 ? 8 : Format == 6 ? 2 : 0;
  if (Base == 0) return true;
  const size_t Digits = std::min(S.find_first_not_of("+-$&%"), S.size());
  const bool Negative = S.substr(0, Digits).find('-') != std::string::npos;
  S.erase(0, Digits);
  if (S.empty()) return true;
  uint64_t V = 0;
  const auto [End, Error] = std::from_chars(S.data(), S.data() + S.size(), V, Base);
  if (Error != std::errc()) return false;
  return V <= (Format != 3 ? 0xFFFFFFFFu : Negative ? 0x80000000u : 0x7FFFFFFFu);
}

} // namespace reference
