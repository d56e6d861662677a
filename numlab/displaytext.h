// The display text of the value box: the text of one value in one of fifteen
// display forms, as a pure function of the display settings. No Qt, no
// toolkit: the label TNumLab and the Qt face's NumLabel both form their texts
// here, so that a text is decided in one place only. Whoever draws the text
// adds the width test (a text too wide for the box becomes the overflow
// indicator).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace numlab {

// The display forms of the value.
enum TDisplay : uint8_t {
  dtFloat,     // general form, Precision significant digits (at least 2): "1.2E004"
  dtFixP,      // fixed point with Precision decimals: "3.14"
  dtExp,       // exponent form, Precision significant digits (at least 2): "1.23E+004"
  dtHex,       // the lowest min(Precision, 8) hexadecimal digits: "012C"
  dtZeroInt,   // integer with zeros up to Precision digits: "-00042"
  dtInt,       // integer: "10000000000"
  dtDateTime,  // date and time by DTFormat: "Dec-30, 1899"
  dtState,     // StateText, whatever the value
  dtBin,       // the lowest min(Precision, 32) binary digits: "00000101"
  dtOct,       // the lowest min(Precision, 11) octal digits: "010"
  dtDeg,       // degrees: "12.50\xB0"
  dtDegMin,    // degrees and minutes: "12\xB0  30'"
  dtDegMinSec, // degrees, minutes and seconds: "12\xB0 30'  45\""
  dtEEng,      // engineering notation: "12.35k"
  dtEEngNoDP,  // engineering notation, prefix letter for the point: "4k7"
};

// The number of display forms; every value below it is a TDisplay.
inline constexpr int DisplayFormCount = dtEEngNoDP + 1;

// What a display text is formed from. The texts are views: they must outlive
// the call that gets the settings. DTFormat is a Windows-1252 date-time
// pattern; StateText and OverflowIndicator are taken as they are, in any
// byte encoding (only the ASCII '.', ',' and '+' of step 2 below are ever
// touched in them).
struct TDisplaySettings {
  TDisplay DisplayType = dtFixP;
  int Precision = 2;          // 0 to 15
  bool Comma = false;         // ',' as the decimal mark
  bool ForcePlusSign = false; // '+' in front of a value greater than 0
  std::string_view DTFormat = "mmm-dd, yyyy";
  std::string_view StateText = "undefined";
  std::string_view OverflowIndicator = "*********";
};

// Which text a display text was made of.
enum class TDisplaySource : uint8_t {
  Value,    // the value, written in its form (Windows-1252)
  State,    // StateText, as it is
  Overflow, // OverflowIndicator, with the mark and sign of step 2
};

// The display text of Value under Settings:
//  1. The raw text by DisplayType; dtHex, dtBin and dtOct give
//     OverflowIndicator for a value outside -2147483648 .. 4294967295,
//     dtZeroInt for one outside -2147483648 .. 2147483647 (both tested on
//     the unrounded value), dtInt for one that rounds outside the 64-bit
//     integers; dtDateTime for a date outside the years 1 to 9999; the
//     angle and engineering forms when their routine writes nothing. An
//     infinite value gives 'INF' / '-INF' in dtFloat, dtFixP and dtExp and
//     OverflowIndicator in every other numeric form.
//  2. Except for dtHex, dtDateTime, dtState and dtBin: every '.' becomes ','
//     when Comma is true, every ',' becomes '.' when it is false; and "+"
//     goes in front when ForcePlusSign is true and Value > 0.
// A DisplayType outside the enumeration gives "". Source, when given, tells
// which text the result was made of.
//   dtFixP, Precision 2, 3.14159, Comma           -> "3,14"
//   dtFixP, Precision 2, 3.14159, ForcePlusSign   -> "+3.14"
//   dtHex, Precision 8, -1                        -> "FFFFFFFF"
//   dtZeroInt, Precision 5, 3e9, ForcePlusSign    -> "+*********"
//   dtOct, Precision 15, 8                        -> "00000000010"
//   dtInt, 1e19                                   -> "*********"
//   dtEEng, Precision 3, 4700                     -> "4.70k"
std::string DisplayTextOf(const TDisplaySettings& Settings, double Value, TDisplaySource* Source = nullptr);

} // namespace numlab
