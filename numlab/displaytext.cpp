// The display text of a TNumLab: the raw text by display type, the decimal
// mark and plus sign, the OnBeforeDisplay handler and the overflow test.
#include "numlab/numlab.h"

#include "numtext/angles.h"
#include "numtext/engineering.h"
#include "numtext/radixdigits.h"
#include "rtl/datetime.h"
#include "rtl/format.h"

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

} // namespace

std::string TNumLab::RawText() const {
  // An empty text from the angle and engineering routines (an infinite
  // value, an angle too large to count) means they could not write it.
  const auto OrOverflow = [this](std::string Text) { return Text.empty() ? FOverflowIndicator : Text; };
  switch (FDisplayType) {
  case dtFloat:
    return rtl::Format("%*.*g", {1, FPrecision, FValue});
  case dtFixP:
    return rtl::Format("%*.*f", {1, FPrecision, FValue});
  case dtExp:
    return rtl::Format("%*.*e", {1, FPrecision, FValue});
  case dtHex: {
    if (!InRadixRange(FValue)) return FOverflowIndicator;
    const int A = std::min(FPrecision, 8);
    // A negative value comes as 16 digits of two's complement; its lowest A remain.
    return LastChars(rtl::Format("%*.*x", {1, A, Rounded(FValue)}), A);
  }
  case dtZeroInt:
    if (FValue > 2147483647.0 || FValue < -2147483648.0) return FOverflowIndicator;
    return rtl::Format("%*.*d", {1, FPrecision, Rounded(FValue)});
  case dtInt: {
    // No range of its own, but a value that rounds outside the 64-bit
    // integers (or is infinite) cannot be written as one.
    const double R = RoundHalfEven(FValue);
    if (!(R >= -0x1p63 && R < 0x1p63)) return FOverflowIndicator;
    return rtl::Format("%*.*d", {1, 0, static_cast<int64_t>(R)});
  }
  case dtDateTime: {
    std::string Text = rtl::FormatDateTime(FDTFormat, FValue);
    // FormatDateTime writes nothing for a moment outside the years 1 to 9999
    // (or an infinite value), and "d" writes a digit for every other one; an
    // empty text of a pattern that writes nothing stays empty.
    if (Text.empty() && rtl::FormatDateTime("d", FValue).empty()) return FOverflowIndicator;
    return Text;
  }
  case dtState:
    return FStateText;
  case dtBin: {
    if (!InRadixRange(FValue)) return FOverflowIndicator;
    const int B = std::min(FPrecision, 32);
    return LastChars(numtext::FormatBinDigits(LowWord(FValue), static_cast<uint8_t>(B)), B);
  }
  case dtOct: {
    if (!InRadixRange(FValue)) return FOverflowIndicator;
    const int C = std::min(FPrecision, 12);
    return LastChars(numtext::FormatOctDigits(LowWord(FValue), static_cast<uint8_t>(C)), C);
  }
  case dtDeg:
    return OrOverflow(numtext::FormatAngle(0, FPrecision, FValue));
  case dtDegMin:
    return OrOverflow(numtext::FormatAngle(1, FPrecision, FValue));
  case dtDegMinSec:
    return OrOverflow(numtext::FormatAngle(2, FPrecision, FValue));
  case dtEEng:
    return OrOverflow(numtext::FormatEngineering(FPrecision, FValue));
  case dtEEngNoDP:
    return OrOverflow(numtext::FormatEngineering(-FPrecision, FValue));
  }
  return {}; // a value outside the enumeration shows nothing
}

std::string TNumLab::DisplayText(toolkit::TCanvas& Canvas) {
  // Step 0: an empty label forms no text and calls no handler.
  if (FEmpty) return {};

  // Step 1.
  std::string Text = RawText();

  // Step 2, over the whole text, an overflow indicator included.
  if (TakesMarkAndSign(FDisplayType)) {
    if (FComma) {
      std::replace(Text.begin(), Text.end(), '.', ',');
    } else {
      std::replace(Text.begin(), Text.end(), ',', '.');
    }
    if (FForcePlusSign && FValue > 0) Text.insert(0, 1, '+');
  }

  // Step 3: whatever the handler leaves is used as it is.
  if (FOnBeforeDisplay) FOnBeforeDisplay(this, Text);

  // Step 4: the indicator replaces a text too wide for the box and is not
  // tested again; a state text is shown whatever its width.
  if (FDisplayType != dtState && Canvas.TextWidth(Text) > int64_t{FLabelWidth} - 6) Text = FOverflowIndicator;
  return Text;
}

} // namespace numlab
