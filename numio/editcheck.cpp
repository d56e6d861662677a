#include "numio/editcheck.h"

#include "numtext/radixdigits.h"
#include "numtext/realtext.h"
#include "numtext/scanners.h"
#include "numtext/textsearch.h"
#include "rtl/errors.h"
#include "rtl/formatsettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace numio {
namespace {

// The 1-based position of the first C in S, 0 when there is none.
int32_t PositionOf(char C, std::string_view S) {
  const size_t P = S.find(C);
  return P == std::string_view::npos ? 0 : static_cast<int32_t>(P) + 1;
}

void ReplaceFirst(std::string& S, char From, char To) {
  const size_t P = S.find(From);
  if (P != std::string::npos) S[P] = To;
}

// A text written by a field: its '.' becomes ',' in comma mode.
std::string InFieldSeparator(std::string S, compbase::TDecPSep DecPlaceSep) {
  if (CommaMode(DecPlaceSep)) ReplaceFirst(S, '.', ',');
  return S;
}

// The bit pattern that itHex, itOct and itBin show of X: X rounded to the
// nearest integer, halves to even, as a 64-bit integer whose low 32 bits are
// taken. The range is tested on the rounded value and before the conversion,
// which would be undefined for a value that does not fit; NaN fails the test.
uint32_t RadixBits(double X) {
  const double R = std::nearbyint(X);             // the default rounding mode: halves to even
  constexpr double Limit = 9223372036854775808.0; // 2^63
  if (!(R >= -Limit && R < Limit)) throw rtl::EInvalidOp("Invalid floating point operation");
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(R)));
}

// The caret placement of the fixed-point check (step 1 of CheckEdit); the
// caret that the check goes on from, or nothing when it stays.
std::optional<int32_t> FixPointCaret(std::string_view LastValidText, std::string_view NewText, char Point) {
  const int32_t P1 = PositionOf(Point, NewText);
  const int32_t P2 = numtext::FindNthOccurrence(std::string_view(&Point, 1), NewText, P1 + 1, 1, true);
  const int32_t Q = PositionOf(Point, LastValidText);
  // Without a point in LastValidText there is nothing to place the caret by:
  // placing it at 0 would put the next typed digit in front of the first one
  // ("1" then "2" would give "21.00").
  if (Q == 0) return std::nullopt;
  if (P1 == 0) return Q > 1 ? Q - 1 : Q;
  if (P2 > 0) return Q;
  return std::nullopt;
}

// The value of C as a digit of any radix up to 36; 99 for no digit.
int DigitValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'z') return C - 'a' + 10;
  if (C >= 'A' && C <= 'Z') return C - 'A' + 10;
  return 99;
}

// The format that decides a text's digits: itDynamic's prefix letters choose
// a radix format, anything else stays as it is.
TInFormat DigitFormat(TInFormat Format, std::string_view Text) {
  if (Format != itDynamic) return Format;
  const size_t First = Text.find_first_not_of(' ');
  const char C = First == std::string_view::npos ? 0 : Text[First];
  return C == '$' ? itHex : C == '%' ? itBin : C == '&' ? itOct : itExp;
}

// Whether the digits of a recognised text fit its integer format: itInt a
// signed 32-bit value, itHex, itOct and itBin 32 bits (the scanners wrap
// beyond that, so "4294967296" would read as 0). Leading zeros do not count;
// a text of another format always fits. Only the digits of the radix are
// looked at: what else a recognised text holds is blanks, a sign or prefix.
//   "2147483647", "-2147483648" in itInt  -> fit; "2147483648" does not
//   "ffffffff", "$000000001" in itHex     -> fit; "100000000" does not
bool DigitsFit(std::string_view Text, TInFormat Format) {
  Format = DigitFormat(Format, Text);
  const int Radix = Format == itInt   ? 10
                    : Format == itHex ? 16
                    : Format == itOct ? 8
                    : Format == itBin ? 2
                                      : 0;
  if (Radix == 0) return true;
  const uint64_t Limit = Format == itInt && Text.find('-') != std::string_view::npos ? 2147483648u
                         : Format == itInt                                           ? 2147483647u
                                                                                     : 4294967295u;
  uint64_t Value = 0;
  for (const char C : Text) {
    const int D = DigitValue(C);
    if (D >= Radix) continue;
    Value = Value * static_cast<uint64_t>(Radix) + static_cast<uint64_t>(D);
    if (Value > Limit) return false; // stops long before Value could overflow
  }
  return true;
}

// Recognition as the field's check does it: RecognizeText, and digits that
// fit the integer formats.
bool RecognizeChecked(std::string_view Text, const TEditSettings& Settings, double& X) {
  return RecognizeText(std::string(Text), Settings.InputFormat, Settings.DecPlaceSep, X) &&
         DigitsFit(Text, Settings.InputFormat);
}

// Whether a text that the field writes itself reads back in the field's
// format; the field never shows a text of its own making that it cannot read.
bool Readable(std::string_view Text, const TEditSettings& Settings) {
  double X = 0;
  return RecognizeChecked(Text, Settings, X);
}

} // namespace

bool CommaMode(compbase::TDecPSep DecPlaceSep) {
  return DecPlaceSep == compbase::dsComma ||
         (DecPlaceSep == compbase::dsSystem && rtl::FormatSettings().DecimalSeparator == ',');
}

TEditDecision CheckEdit(const TEditSettings& Settings, std::string_view LastValidText,
                        std::string_view NewText, int32_t Caret) {
  TEditDecision D;
  const auto Length = static_cast<int32_t>(NewText.size());
  const auto Within = [Length](int32_t C) { return C < 0 ? 0 : C > Length ? Length : C; };
  Caret = Within(Caret);

  const bool FixPoint = Settings.InputFormat == itFixPoint;
  if (FixPoint) {
    if (const auto Placed =
            FixPointCaret(LastValidText, NewText, CommaMode(Settings.DecPlaceSep) ? ',' : '.')) {
      Caret = Within(*Placed);
      D.MoveCaret = true;
      D.Caret = Caret;
    }
  }

  double X = 0;
  bool Ok = RecognizeChecked(NewText, Settings, X);

  if (Ok && FixPoint) {
    // From 2^120 on FormatRealField writes the exponent form, which fixed
    // point does not read: then the typed text stays.
    std::string Reformatted =
        InFieldSeparator(numtext::FormatRealField(1, Settings.FixPointDecPlaces, X), Settings.DecPlaceSep);
    if (Readable(Reformatted, Settings)) {
      D.Replace = true;
      D.Text = std::move(Reformatted);
      D.MoveCaret = true;
      D.Caret = Caret;
    }
  }

  if (Ok) {
    if ((Settings.RangeLow <= X && X <= Settings.RangeHigh) || X == 0) {
      D.Accepted = true;
      D.Value = X;
    } else {
      Ok = false;
    }
  }

  if (!Ok) {
    D.MoveCaret = true;
    D.Caret = Caret - 1; // -1 only drops the selection
    D.Replace = true;
    D.Text = std::string(LastValidText);
    D.Beep = Settings.Beep;
  }
  return D;
}

// Reading in comma mode: the check there takes ',' only, while a text may
// hold '.' as its point (set by a program, or written in dot mode under a
// system separator that has since become ','). The text is read as it stands
// first, so every text that the check accepted reads exactly as the check
// saw it; only a text that is no number as it stands is read again with its
// first '.' as ','. Dot and both mode replace the first ',' by '.' before
// recognising, which changes nothing for the texts they accept. In every
// mode the outcome is that of recognising with either separator allowed.
double ValueOfText(std::string_view Text, TInFormat InputFormat, compbase::TDecPSep DecPlaceSep) {
  std::string S(Text);
  double X = 0;
  if (CommaMode(DecPlaceSep)) {
    if (RecognizeText(S, InputFormat, DecPlaceSep, X)) return X;
    ReplaceFirst(S, '.', ',');
  } else {
    ReplaceFirst(S, ',', '.');
  }
  return RecognizeText(std::move(S), InputFormat, DecPlaceSep, X) ? X : 0;
}

std::optional<std::string> FieldTextOfValue(const TEditSettings& Settings, double X) {
  const auto Unreadable = [] { return rtl::EInvalidOp("Invalid floating point operation"); };
  std::string S;
  const bool Decimal = Settings.InputFormat == itExp || Settings.InputFormat == itDynamic ||
                       Settings.InputFormat == itFloat || Settings.InputFormat == itFixPoint ||
                       Settings.InputFormat == itInt;
  // No decimal format reads a text of NaN or an infinity.
  if (Decimal && !std::isfinite(X)) throw Unreadable();
  switch (Settings.InputFormat) {
  case itExp:
  case itDynamic:
    S = numtext::FormatRealField(12, -2, X);
    break;
  case itFloat:
    S = numtext::FormatRealField(1, 8, X);
    break;
  case itFixPoint:
    S = numtext::FormatRealField(1, Settings.FixPointDecPlaces, X);
    break;
  case itInt:
    S = numtext::FormatRealField(1, 0, X);
    break;
  case itHex:
    S = numtext::FormatHexDigits(RadixBits(X), 8);
    break;
  case itOct:
    S = numtext::FormatOctDigits(RadixBits(X), 8);
    break;
  case itBin:
    S = numtext::FormatBinDigits(RadixBits(X), 8);
    break;
  default: // not a TInFormat value: no text to write
    return std::nullopt;
  }
  S = InFieldSeparator(std::move(S), Settings.DecPlaceSep);
  // itFloat, itFixPoint and itInt get the exponent form from 2^120 on, and
  // itInt digits beyond 32 bits; itExp and itDynamic the twelve '*' of a
  // value whose exponent does not fit the width: texts they cannot read.
  if (Decimal && !Readable(S, Settings)) throw Unreadable();
  return S;
}

std::optional<std::string> ShortestTextOfValue(const TEditSettings& Settings, double X) {
  if (std::isnan(X)) return std::nullopt;
  const double Max = static_cast<double>(numtext::MaxRealRange);
  X = X == 0 ? 0.0 : std::clamp(X, -Max, Max); // no "-0"
  char Buffer[400];
  std::to_chars_result Written{};
  switch (Settings.InputFormat) {
  case itExp:
  case itDynamic:
    Written = std::to_chars(Buffer, Buffer + sizeof Buffer, X);
    break;
  case itFloat:
    Written = std::to_chars(Buffer, Buffer + sizeof Buffer, X, std::chars_format::fixed);
    break;
  case itFixPoint:
    Written = std::to_chars(Buffer, Buffer + sizeof Buffer, X, std::chars_format::fixed,
                            std::clamp(Settings.FixPointDecPlaces, 1, 8));
    break;
  case itInt: // the check reads signed 32-bit values only
    Written = std::to_chars(Buffer, Buffer + sizeof Buffer,
                            std::nearbyint(std::clamp(X, -2147483648.0, 2147483647.0)),
                            std::chars_format::fixed, 0);
    break;
  case itHex:
  case itOct:
  case itBin: {
    const auto Bits = static_cast<uint32_t>(
        static_cast<int32_t>(std::nearbyint(std::clamp(X, -2147483648.0, 2147483647.0))));
    std::string Digits = Settings.InputFormat == itHex   ? numtext::FormatHexDigits(Bits, 8)
                         : Settings.InputFormat == itOct ? numtext::FormatOctDigits(Bits, 11)
                                                         : numtext::FormatBinDigits(Bits, 32);
    const size_t First = Digits.find_first_not_of('0');
    return First == std::string::npos ? "0" : Digits.substr(First);
  }
  default:
    return std::nullopt;
  }
  if (Written.ec != std::errc()) return std::nullopt;
  std::string S(Buffer, Written.ptr);
  return InFieldSeparator(std::move(S), Settings.DecPlaceSep);
}

} // namespace numio

// --- Stepping a digit

namespace numio {
namespace {

bool IsDecimalDigit(char C) { return C >= '0' && C <= '9'; }

// Magnitudes as decimal digit strings, most significant first, no leading
// zeros beyond a single "0".
std::string Trimmed(std::string Digits) {
  const size_t First = Digits.find_first_not_of('0');
  return First == std::string::npos ? "0" : Digits.substr(First);
}

int CompareMagnitudes(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
  return A.compare(B) < 0 ? -1 : A.compare(B) > 0 ? 1 : 0;
}

std::string AddMagnitudes(const std::string& A, const std::string& B) {
  // Written from the last digit on and turned round once: linear in the
  // length, also for texts of a million digits.
  std::string Sum;
  Sum.reserve(std::max(A.size(), B.size()) + 1);
  int Carry = 0;
  for (size_t I = 0; I < std::max(A.size(), B.size()) || Carry != 0; ++I) {
    const int DA = I < A.size() ? A[A.size() - 1 - I] - '0' : 0;
    const int DB = I < B.size() ? B[B.size() - 1 - I] - '0' : 0;
    const int D = DA + DB + Carry;
    Sum += static_cast<char>('0' + D % 10);
    Carry = D / 10;
  }
  std::reverse(Sum.begin(), Sum.end());
  return Trimmed(Sum);
}

// A - B for A >= B.
std::string SubtractMagnitudes(const std::string& A, const std::string& B) {
  std::string Difference = A;
  int Borrow = 0;
  for (size_t I = 0; I < A.size(); ++I) {
    const size_t P = A.size() - 1 - I;
    int D = (A[P] - '0') - (I < B.size() ? B[B.size() - 1 - I] - '0' : 0) - Borrow;
    Borrow = D < 0 ? 1 : 0;
    Difference[P] = static_cast<char>('0' + (D + 10) % 10);
  }
  return Trimmed(Difference);
}

// A signed decimal integer as sign and magnitude.
struct TSigned {
  bool Negative = false;
  std::string Magnitude = "0";
};

TSigned Add(const TSigned& A, const TSigned& B) {
  if (A.Negative == B.Negative) return {A.Negative, AddMagnitudes(A.Magnitude, B.Magnitude)};
  const int Order = CompareMagnitudes(A.Magnitude, B.Magnitude);
  if (Order == 0) return {};
  if (Order > 0) return {A.Negative, SubtractMagnitudes(A.Magnitude, B.Magnitude)};
  return {B.Negative, SubtractMagnitudes(B.Magnitude, A.Magnitude)};
}

// Steps * 10^Place.
TSigned StepOf(int Steps, int Place) {
  return {Steps < 0,
          std::to_string(Steps < 0 ? -static_cast<int64_t>(Steps) : Steps) + std::string(Place, '0')};
}

// A decimal number text, split into its parts:
//   [blanks][sign][IntDigits][Point FracDigits][Exp: e [sign] digits]
struct TDecimalText {
  std::string Lead;      // leading blanks
  char Sign = 0;         // '+', '-' or none
  std::string IntDigits; // may be empty
  char Point = 0;        // '.', ',' or none
  std::string FracDigits;
  std::string Exponent;        // "e+05" as it stands, or empty
  size_t ExponentDigitsAt = 0; // where the exponent's digits start in the text
};

std::optional<TDecimalText> SplitDecimal(std::string_view T) {
  TDecimalText D;
  size_t I = 0;
  while (I < T.size() && T[I] == ' ') D.Lead += T[I++];
  if (I < T.size() && (T[I] == '+' || T[I] == '-')) D.Sign = T[I++];
  while (I < T.size() && IsDecimalDigit(T[I])) D.IntDigits += T[I++];
  if (I < T.size() && (T[I] == '.' || T[I] == ',')) {
    D.Point = T[I++];
    while (I < T.size() && IsDecimalDigit(T[I])) D.FracDigits += T[I++];
  }
  if (I < T.size() && (T[I] == 'e' || T[I] == 'E')) {
    const size_t Start = I++;
    if (I < T.size() && (T[I] == '+' || T[I] == '-')) ++I;
    D.ExponentDigitsAt = I;
    while (I < T.size() && IsDecimalDigit(T[I])) ++I;
    D.Exponent = std::string(T.substr(Start, I - Start));
  }
  if (I != T.size()) return std::nullopt;
  return D;
}

// The index of the digit to step: left of the caret, else right of it.
std::optional<size_t> DigitAt(std::string_view T, int32_t Caret, int Radix) {
  const auto IsDigit = [&](size_t P) { return P < T.size() && DigitValue(T[P]) < Radix; };
  if (Caret > 0 && IsDigit(static_cast<size_t>(Caret) - 1)) return static_cast<size_t>(Caret) - 1;
  if (IsDigit(static_cast<size_t>(Caret))) return static_cast<size_t>(Caret);
  return std::nullopt;
}

bool Passes(const TEditSettings& Settings, const std::string& Text, double& X) {
  return RecognizeChecked(Text, Settings, X) && Settings.RangeLow <= X && X <= Settings.RangeHigh;
}

std::optional<TDigitStep> StepRadix(const TEditSettings& Settings, std::string_view Text, int32_t Caret,
                                    int Steps, int Radix) {
  const size_t Lead =
      Text.find_first_not_of(' ') == std::string_view::npos ? Text.size() : Text.find_first_not_of(' ');
  size_t DigitsAt = Lead;
  if (DigitsAt < Text.size() && (Text[DigitsAt] == '$' || Text[DigitsAt] == '&' || Text[DigitsAt] == '%'))
    ++DigitsAt;
  std::string Digits(Text.substr(DigitsAt));
  for (const char C : Digits)
    if (DigitValue(C) >= Radix) return std::nullopt;
  std::string Body(Text.substr(0, DigitsAt));
  if (Digits.empty()) {
    Digits.assign(1, '0');
    Caret = static_cast<int32_t>(DigitsAt) + 1;
  }
  const std::string Whole = Body + Digits;
  const auto Index = DigitAt(Whole, Caret, Radix);
  if (!Index || *Index < DigitsAt) return std::nullopt;

  double Now = 0;
  if (!RecognizeText(Whole, Settings.InputFormat, Settings.DecPlaceSep, Now)) return std::nullopt;
  // One unit of the digit; past 32 bits of place no step can stay in the
  // text's range, and the unit would overflow.
  int64_t Unit = 1;
  for (size_t K = *Index + 1; K < Whole.size(); ++K) {
    Unit *= Radix;
    if (Unit > (int64_t{1} << 33)) return std::nullopt;
  }
  int64_t Next = static_cast<int64_t>(Now) + static_cast<int64_t>(Steps) * Unit;
  // The bound in the step's direction stops it; a radix text reads as a
  // signed 32-bit value, so that is a bound as well.
  const double High = std::min(std::floor(Settings.RangeHigh), 2147483647.0);
  const double Low = std::max(std::ceil(Settings.RangeLow), -2147483648.0);
  if (Low > High) return std::nullopt;
  if (static_cast<double>(Next) > High) Next = static_cast<int64_t>(High);
  if (static_cast<double>(Next) < Low) Next = static_cast<int64_t>(Low);
  if (static_cast<double>(Next) == Now) return std::nullopt;

  const bool Lower = std::any_of(Digits.begin(), Digits.end(), [](char C) { return C >= 'a' && C <= 'z'; });
  const uint32_t Bits = static_cast<uint32_t>(Next);
  std::string NewDigits = Radix == 16  ? numtext::FormatHexDigits(Bits, 8)
                          : Radix == 8 ? numtext::FormatOctDigits(Bits, 11)
                                       : numtext::FormatBinDigits(Bits, 32);
  // Leading zeros are dropped down to the text's own digit count.
  const size_t Keep = std::max(
      Digits.size(), NewDigits.size() - std::min(NewDigits.find_first_not_of('0'), NewDigits.size() - 1));
  NewDigits.erase(0, NewDigits.size() - std::min(Keep, NewDigits.size()));
  if (Lower)
    for (char& C : NewDigits) C = static_cast<char>(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C);
  TDigitStep Result{Body + NewDigits, 0};
  const auto FromEnd = static_cast<int32_t>(Whole.size()) - Caret;
  Result.Caret = std::max(static_cast<int32_t>(DigitsAt), static_cast<int32_t>(Result.Text.size()) - FromEnd);
  double Check = 0;
  if (!Passes(Settings, Result.Text, Check)) return std::nullopt;
  return Result;
}

// The text of a decimal number from sign, magnitude and the parts kept.
std::string Joined(const TDecimalText& D, const TSigned& N, size_t FracCount, size_t MinIntDigits, char Sign,
                   size_t& IntEnd) {
  std::string Digits = N.Magnitude;
  if (Digits.size() < FracCount + MinIntDigits)
    Digits.insert(0, FracCount + MinIntDigits - Digits.size(), '0');
  std::string T = D.Lead;
  if (N.Negative && N.Magnitude != "0")
    T += '-';
  else if (Sign == '+')
    T += '+';
  T += Digits.substr(0, Digits.size() - FracCount);
  IntEnd = T.size();
  if (D.Point != 0) {
    T += D.Point;
    T += Digits.substr(Digits.size() - FracCount);
  }
  T += D.Exponent;
  return T;
}

std::optional<TDigitStep> StepDecimal(const TEditSettings& Settings, std::string_view Text, int32_t Caret,
                                      int Steps) {
  std::string Whole(Text);
  auto Split = SplitDecimal(Whole);
  if (!Split) return std::nullopt;
  if (Split->IntDigits.empty() && Split->FracDigits.empty()) {
    // A text without digits counts as 0; its units digit is stepped.
    const size_t At = Split->Lead.size() + (Split->Sign != 0 ? 1 : 0);
    Whole.insert(At, 1, '0');
    Caret = static_cast<int32_t>(At) + 1;
    Split = SplitDecimal(Whole);
    if (!Split) return std::nullopt;
  }
  const TDecimalText& D = *Split;
  const size_t IntAt = D.Lead.size() + (D.Sign != 0 ? 1 : 0);
  const size_t IntEnd = IntAt + D.IntDigits.size();
  const size_t FracAt = IntEnd + (D.Point != 0 ? 1 : 0);
  const size_t FracEnd = FracAt + D.FracDigits.size();
  const auto Index = DigitAt(Whole, Caret, 10);
  if (!Index) return std::nullopt;

  TDigitStep Result;
  if (!D.Exponent.empty() && *Index >= D.ExponentDigitsAt) {
    // A digit of the exponent: the exponent steps, the mantissa stays.
    const size_t At = D.ExponentDigitsAt;
    const std::string ExpDigits = Whole.substr(At);
    const char ExpSign = Whole[At - 1] == '-' || Whole[At - 1] == '+' ? Whole[At - 1] : 0;
    TSigned E{ExpSign == '-', Trimmed(ExpDigits)};
    E = Add(E, StepOf(Steps, static_cast<int>(Whole.size() - 1 - *Index)));
    std::string NewDigits = E.Magnitude;
    if (NewDigits.size() < ExpDigits.size()) NewDigits.insert(0, ExpDigits.size() - NewDigits.size(), '0');
    std::string Head = Whole.substr(0, FracEnd + 1); // the mantissa and the exponent letter
    if (E.Negative && E.Magnitude != "0")
      Head += '-';
    else if (ExpSign == '+')
      Head += '+';
    Result.Text = Head + NewDigits;
    Result.Caret = static_cast<int32_t>(Result.Text.size()) - (static_cast<int32_t>(Whole.size()) - Caret);
  } else {
    if (*Index >= FracEnd) return std::nullopt;
    const int Place = *Index < IntEnd ? static_cast<int>(IntEnd - 1 - *Index + D.FracDigits.size())
                                      : static_cast<int>(FracEnd - 1 - *Index);
    const TSigned Now{D.Sign == '-', Trimmed(D.IntDigits + D.FracDigits)};
    const TSigned Next = Add(Now, StepOf(Steps, Place));
    // Zeros in front of the integer digits stay as many as they were.
    const size_t MinInt = D.IntDigits.size() > 1 && D.IntDigits[0] == '0' ? D.IntDigits.size() : 1;
    const size_t MinIntDigits = D.IntDigits.empty() && D.Point != 0 ? 0 : MinInt;
    size_t NewIntEnd = 0;
    Result.Text = Joined(D, Next, D.FracDigits.size(), MinIntDigits, D.Sign, NewIntEnd);
    Result.Caret = static_cast<int32_t>(NewIntEnd) - (static_cast<int32_t>(IntEnd) - Caret);
    double X = 0;
    if (RecognizeText(Result.Text, Settings.InputFormat, Settings.DecPlaceSep, X) &&
        !(Settings.RangeLow <= X && X <= Settings.RangeHigh) && D.Exponent.empty()) {
      // Beyond a bound: the bound, if the text's decimals can show it.
      const double Bound = X > Settings.RangeHigh ? Settings.RangeHigh : Settings.RangeLow;
      char Buffer[400];
      const auto Written = std::to_chars(Buffer, Buffer + sizeof Buffer, Bound, std::chars_format::fixed,
                                         static_cast<int>(D.FracDigits.size()));
      if (Written.ec != std::errc()) return std::nullopt;
      auto BoundText = SplitDecimal(std::string_view(Buffer, static_cast<size_t>(Written.ptr - Buffer)));
      if (!BoundText) return std::nullopt;
      TSigned B{BoundText->Sign == '-', Trimmed(BoundText->IntDigits + BoundText->FracDigits)};
      // Rounded to the nearest, the bound may lie outside by one last unit.
      const TSigned Inward = StepOf(X > Settings.RangeHigh ? -1 : 1, 0);
      for (int Try = 0; Try < 2; ++Try) {
        Result.Text = Joined(D, B, D.FracDigits.size(), MinIntDigits, D.Sign, NewIntEnd);
        if (Passes(Settings, Result.Text, X)) break;
        B = Add(B, Inward);
      }
      Result.Caret = static_cast<int32_t>(NewIntEnd) - (static_cast<int32_t>(IntEnd) - Caret);
    }
  }
  Result.Caret = std::clamp(Result.Caret, 0, static_cast<int32_t>(Result.Text.size()));
  double X = 0;
  if (!Passes(Settings, Result.Text, X) || Result.Text == Text) return std::nullopt;
  return Result;
}

} // namespace

std::optional<TDigitStep> StepDigit(const TEditSettings& Settings, std::string_view Text, int32_t Caret,
                                    int Steps) {
  if (Steps == 0 || Steps > 1000000 || Steps < -1000000) return std::nullopt;
  Caret = std::clamp(Caret, 0, static_cast<int32_t>(Text.size()));
  switch (DigitFormat(Settings.InputFormat, Text)) {
  case itHex:
    return StepRadix(Settings, Text, Caret, Steps, 16);
  case itOct:
    return StepRadix(Settings, Text, Caret, Steps, 8);
  case itBin:
    return StepRadix(Settings, Text, Caret, Steps, 2);
  case itExp:
  case itFloat:
  case itFixPoint:
  case itInt:
  case itDynamic:
    return StepDecimal(Settings, Text, Caret, Steps);
  }
  return std::nullopt;
}

} // namespace numio
