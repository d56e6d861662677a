#include "numlab/displaytext.h"

#include "numtext/angles.h"
#include "numtext/engineering.h"
#include "numtext/radixdigits.h"
#include "rtl/datetime.h"
#include "rtl/format.h"
#include "rtl/formatsettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace numlab {

namespace {

// X rounded to the nearest integer, a half to the even neighbour:
//   2.5 -> 2    3.5 -> 4    -2.5 -> -2
double RoundHalfEven(double X) {
  const double Away = std::round(X); // halves away from zero
  if (std::fabs(X - std::trunc(X)) != 0.5) return Away;
  return 2.0 * std::round(X / 2.0);
}

// The rounded value as a signed 64-bit integer; requires a value that the
// caller's range test has kept well inside that range.
int64_t Rounded(double X) { return static_cast<int64_t>(RoundHalfEven(X)); }

// The range of the radix forms, tested on the unrounded value (an infinite
// one is outside).
bool InRadixRange(double X) { return X >= -2147483648.0 && X <= 4294967295.0; }

// The lower 32 bits of the rounded value: -1 -> 4294967295.
uint32_t LowWord(double X) { return static_cast<uint32_t>(static_cast<uint64_t>(Rounded(X))); }

// The last Count characters of Text (all of it when it is shorter).
std::string LastChars(std::string Text, int Count) {
  if (static_cast<int>(Text.size()) > Count) Text.erase(0, Text.size() - static_cast<size_t>(Count));
  return Text;
}

// Whether the decimal mark and the plus sign of step 2 apply to a display
// type. Every value of TDisplay has its case, so a new one must be decided
// here (-Wswitch).
bool TakesMarkAndSign(TDisplay Type) {
  switch (Type) {
  case dtHex:
  case dtDateTime:
  case dtState:
  case dtBin:
    return false;
  case dtFloat:
  case dtFixP:
  case dtExp:
  case dtZeroInt:
  case dtInt:
  case dtOct:
  case dtDeg:
  case dtDegMin:
  case dtDegMinSec:
  case dtEEng:
  case dtEEngNoDP:
    return true;
  }
  return true; // a value outside the enumeration
}

// The precisions that the real forms write without Format.
bool IsLabelPrecision(int Precision) { return Precision >= 0 && Precision <= 15; }

// The real forms of step 1 with the decimal mark of step 2 already in
// place: Format's text with pattern "%*.*" + Conversion, written without
// reading the pattern. The system's separator, where it is '.' or ',', is
// written as the mark that Comma selects; no other '.' or ',' stands in
// these texts, so step 2 has nothing more to change in them. A precision
// outside 0..15 goes through Format itself, which refuses one beyond its
// limits as before.
std::string RealText(char Conversion, const TDisplaySettings& S, double X) {
  if (!IsLabelPrecision(S.Precision)) {
    const char Pattern[] = {'%', '*', '.', '*', Conversion, '\0'};
    return rtl::Format(Pattern, {1, S.Precision, X});
  }
  const char Separator = rtl::FormatSettings().DecimalSeparator;
  const char Mark = Separator != '.' && Separator != ',' ? Separator : S.Comma ? ',' : '.';
  return rtl::FormatReal(Conversion, X, S.Precision, Mark);
}

// Whether step 1 writes the decimal mark of step 2 itself (see RealText).
bool WritesItsMark(const TDisplaySettings& S) {
  return (S.DisplayType == dtFloat || S.DisplayType == dtFixP || S.DisplayType == dtExp) &&
         IsLabelPrecision(S.Precision);
}

// Whether the value's text of a display type never holds a ',': then step 2
// has nothing to do without Comma. (The engineering texts are written by
// FormatRealField, whose point is always '.'.)
bool WritesNoComma(TDisplay Type) { return Type == dtEEng || Type == dtEEngNoDP; }

// Step 1.
std::string RawText(const TDisplaySettings& S, double X, TDisplaySource& Source) {
  const int Precision = S.Precision;
  // An empty text from the angle and engineering routines (an infinite
  // value, an angle too large to count) means they could not write it.
  const auto Overflow = [&] {
    Source = TDisplaySource::Overflow;
    return std::string(S.OverflowIndicator);
  };
  const auto OrOverflow = [&](std::string Text) { return Text.empty() ? Overflow() : Text; };
  Source = TDisplaySource::Value;
  switch (S.DisplayType) {
  case dtFloat:
    return RealText('g', S, X);
  case dtFixP:
    return RealText('f', S, X);
  case dtExp:
    return RealText('e', S, X);
  case dtHex: {
    if (!InRadixRange(X)) return Overflow();
    const int A = std::min(Precision, 8);
    // A negative value comes as 16 digits of two's complement; its lowest A remain.
    return LastChars(rtl::Format("%*.*x", {1, A, Rounded(X)}), A);
  }
  case dtZeroInt:
    if (X > 2147483647.0 || X < -2147483648.0) return Overflow();
    return rtl::Format("%*.*d", {1, Precision, Rounded(X)});
  case dtInt: {
    // No range of its own, but a value that rounds outside the 64-bit
    // integers (or is infinite) cannot be written as one.
    const double R = RoundHalfEven(X);
    if (!(R >= -0x1p63 && R < 0x1p63)) return Overflow();
    return rtl::Format("%*.*d", {1, 0, static_cast<int64_t>(R)});
  }
  case dtDateTime: {
    std::string Text = rtl::FormatDateTime(S.DTFormat, X);
    // FormatDateTime writes nothing for a moment outside the years 1 to 9999
    // (or an infinite value), and "d" writes a digit for every other one; an
    // empty text of a pattern that writes nothing stays empty.
    if (Text.empty() && rtl::FormatDateTime("d", X).empty()) return Overflow();
    return Text;
  }
  case dtState:
    Source = TDisplaySource::State;
    return std::string(S.StateText);
  case dtBin: {
    if (!InRadixRange(X)) return Overflow();
    const int B = std::min(Precision, 32);
    return LastChars(numtext::FormatBinDigits(LowWord(X), static_cast<uint8_t>(B)), B);
  }
  case dtOct: {
    if (!InRadixRange(X)) return Overflow();
    const int C = std::min(Precision, 12);
    return LastChars(numtext::FormatOctDigits(LowWord(X), static_cast<uint8_t>(C)), C);
  }
  case dtDeg:
    return OrOverflow(numtext::FormatAngle(0, Precision, X));
  case dtDegMin:
    return OrOverflow(numtext::FormatAngle(1, Precision, X));
  case dtDegMinSec:
    return OrOverflow(numtext::FormatAngle(2, Precision, X));
  case dtEEng:
    return OrOverflow(numtext::FormatEngineering(Precision, X));
  case dtEEngNoDP:
    return OrOverflow(numtext::FormatEngineering(-Precision, X));
  }
  return {}; // a value outside the enumeration shows nothing
}

} // namespace

std::string DisplayTextOf(const TDisplaySettings& Settings, double Value, TDisplaySource* Source) {
  TDisplaySource From = TDisplaySource::Value;
  std::string Text = RawText(Settings, Value, From);
  if (Source != nullptr) *Source = From;

  // Step 2, over the whole text, an overflow indicator included.
  if (TakesMarkAndSign(Settings.DisplayType)) {
    const bool FromValue = From == TDisplaySource::Value;
    if (FromValue && WritesItsMark(Settings)) {
      // in place already
    } else if (Settings.Comma) {
      std::replace(Text.begin(), Text.end(), '.', ',');
    } else if (!(FromValue && WritesNoComma(Settings.DisplayType))) {
      std::replace(Text.begin(), Text.end(), ',', '.');
    }
    if (Settings.ForcePlusSign && Value > 0) Text.insert(0, 1, '+');
  }
  return Text;
}

} // namespace numlab
