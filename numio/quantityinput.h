// Quantities typed into a numeric field: numbers with a prefix of powers of
// 1000 and a unit ("4.7 kV", "4k7", "-12.5 µA"), angles in degrees, minutes
// and seconds ("12°30'15.5\"", "12:30:15.5"), and numbers written with digit
// groups ("1 234 567.5", "1,234.5"). The same exact three-state judgement as
// TEditClassifier (editstate.h), built on it. Texts are UTF-8. No Qt.
#pragma once

#include "numio/editstate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace numio {

enum TQuantityKind : uint8_t { qkPlain, qkEngineering, qkAngle };
enum TAngleForm : uint8_t { afDegrees, afDegMin, afDegMinSec };

struct TQuantitySettings {
  // The range, the decimal separator and, for qkPlain, the number format.
  TEditSettings Edit;
  TQuantityKind Kind = qkPlain;
  // qkEngineering: the unit after the prefix (UTF-8, may be empty); see
  // ValidUnit.
  std::string Unit;
  // qkAngle: the written form, with 0..8 decimals on its smallest unit.
  TAngleForm AngleForm = afDegrees;
  int AngleDecimals = 0;
  // Digit groups in the integer part of decimal texts (qkPlain's itExp,
  // itFloat, itFixPoint and itInt, and qkEngineering's mantissa).
  bool Groups = false;
  // The older refusal of texts that no typing brings into the range (see
  // TEditClassifier's StrictRange): it does not meet the rule that a key
  // never changes the magnitude of what the user typed.
  bool StrictRange = false;
  // The group separator written; one that a text of the separator could
  // not take (see TQuantityClassifier) is replaced with the default: ','
  // for a '.' decimal point, '.' for ',', a thin space (U+2009) for either.
  std::string GroupSeparator;
};

// Whether Unit can follow a number: no ASCII digit, blank, sign, '.' or ','
// (they would make "5 m2" or "4.7k 5" ambiguous), valid UTF-8, at most 32 bytes.
bool ValidUnit(std::string_view Unit);

// An angle text of numtext::FormatAngle (Windows-1252, blanks between and
// before its fields) in the Qt face's one form: UTF-8, no blanks, the degree
// sign, prime and double prime, minutes and seconds of two integer digits,
// and Point as the decimal point: "12\xB0 30'  5.0\"" -> "12°30′05.0″".
std::string CompactAngleText(std::string_view Bytes, char Point);

// Judges whole texts by TEditClassifier's rule (a key never turns what
// the user typed into a value of another magnitude): Acceptable, a complete
// quantity in the range; Intermediate, kept but no value, with its Problem
// (tpUnfinished when some text that begins with it is Acceptable, else
// tpOutOfRange, tpForeignUnit or tpNotANumber as below); Invalid, what can
// never belong at its place. With StrictRange, tpOutOfRange texts are
// Invalid instead, and nothing else changes.
//
// qkEngineering: [+-] mantissa [' '] [prefix] [' '] [unit], or a mantissa
// with an exponent and no prefix ("1.5e3 V"), or the prefix in place of the
// decimal point ("4k7" = 4.7k). Prefixes: a f p n u µ m k K M G T P (10^-18
// to 10^15; 'u', U+00B5 and U+03BC are all micro; 'K' is kilo as often
// typed, "4K7", "4.7K"); 'E' stays the exponent. The unit may be left out.
// One rule decides the letters that are both a prefix and a unit or a
// unit's beginning: letters that are the whole unit are the unit; else the
// first letter is a prefix. So with unit "m", "5m" is 5 and "5mm" 0.005;
// with unit "Pa", "5P" is 5e15, "5Pa" 5, "5PPa" 5e15; with unit "T", "5T" is
// 5 and "5kT" 5000; with unit "K", "5K" is 5 and "5kK" 5000. A prefix after
// a space waits for its unit: with unit "V", "4.7 k" is Intermediate
// (Acceptable without a unit).
// When the unit is the ohm (U+03A9, the ohm sign U+2126, "ohm" or "Ohm"),
// 'R' stands for the decimal point as on resistors: "4R7" is 4.7, "R47"
// 0.47 and "47R" 47, only right after the integer digits or in their place
// (so "4.7R" reads as a foreign unit).
// After a number (a mantissa ending with a digit, an exponent with digits),
// what no reading takes is kept: a unit other than the field's, with a
// prefix or without, is tpForeignUnit ("100 pF" in ohms, "4.7 q"); anything
// else is tpNotANumber ("4.7  V", "4.7 k5", "1.5e3k"), but a point, a comma
// or a sign after the number is Invalid ("4.7.", "4.7k-").
//   unit "V", [-1e6, 1e6]: "4.7k" 4700, "4K7 V" 4700, "4700 mV" 4.7, "4.7 k" Intermediate,
//                          "4.7 q" and "4.7kX" Intermediate (foreign unit), "2M" out of range
//   unit "", [1e-9, 1e-6]: "4.7" Intermediate (4.7n), "4.7n" Acceptable, "4.7m" out of range
//
// qkAngle: decimal degrees [+-] d[.d] ['°'], or degrees and minutes, or
// degrees, minutes and seconds, as "12°30'15.5\"" (with ′ and ″ as well as
// ' and ", a space after each sign allowed, the last sign optional),
// "12 30 15.5" or "12:30:15.5". Minutes and seconds take at most two
// integer digits and stay below 60 ("12:60" is Invalid); only the last field
// takes decimals; the sign counts for the whole angle ("-0°30'" is -0.5).
// The range is in degrees; the value is the double nearest to the exact
// angle (12°20' is the double nearest to 37/3).
//   [0, 360]: "12°30'" 12.5, "12:6" 12.1, "12:60" Invalid, "12:" Intermediate, "400°" out of range
//
// Groups: a group separator in the integer part counts only where exactly
// three digits follow it, up to the next separator, the point or whatever
// follows the digits ("1,500" is 1500, "1234,567" 1234567 with a '.'
// point); a separator between digits that is no such group makes the text
// tpNotANumber, however it goes on ("1,5" is never 15; "1,5000", "12,34,5"),
// and so does a separator last ("1,"). Taken are blanks, U+00A0, U+2009 and
// U+202F, and the other one of '.' and ',' than the decimal point (none of
// these with either point). A blank before a prefix or unit is no group.
// After a whole group at the end, more integer digits count only three at
// a time ("1,500" in [15000, 15009] is out of the range; a search of a few
// hundred texts decides, and past it the text counts as unfinished).
// A text written (Fixup, NearestText) has its groups of three anew:
// "12345." -> "12,345"; a text that is no value is left as it is.
//
// The other mark in Engineering: with groups or without, the other one of
// '.' and ',' than the point (not with dsBoth) stands for the point where
// it can be nothing else: it is the number's first mark, the digits after
// it are not three, and a prefix, a blank or the unit follows them ("4,7k"
// is 4.7k, "4,7 V" 4.7 V, "4,7000k" 4.7k). Everywhere else it is a group
// mark as above ("4,700k" is 4.7M with groups, no value without), never the
// point of a number that could be read otherwise: "4,7" alone may still
// become "4,700", so it is no value yet.
class TQuantityClassifier {
public:
  explicit TQuantityClassifier(const TQuantitySettings& Settings);

  const TQuantitySettings& Settings() const { return Q; }
  // The classification of plain numbers of the settings (its range, its
  // separator, its format for qkPlain).
  const TEditClassifier& Plain() const { return Scaled.front(); }

  TTextState Classify(std::string_view Text) const;
  // Completes what can be completed, as TEditClassifier::Fixup, and a unit
  // begun (unit "V": "4.7 k" -> "4.7 kV"; unit "Pa": "5 P" -> "5 Pa"), and
  // the groups written anew.
  std::string Fixup(std::string_view Text) const;
  // The number of the completed text, the range not applied.
  std::optional<double> LenientValue(std::string_view Text) const;
  // The Acceptable text of the value of the range nearest to X:
  //   qkEngineering: the shortest mantissa that reads back exactly, with the
  //     prefix that leaves 1 <= |mantissa| < 1000 and the unit after a space
  //     ("4.7 kV", "-12.5 µA", "0 V", "4.7k" without a unit); beyond the
  //     prefixes the exponent form ("1e+30 V").
  //   qkAngle: the digits of numtext::FormatAngle in the form and decimals,
  //     compact and in Unicode: "12.50°", "12°30′", "12°30′15.5″"; moved
  //     inward by a step of the last digit where rounding left the range.
  std::optional<std::string> NearestText(double X) const;

  // The number of a whole engineering text (qkEngineering): where it ends
  // and the power of 1000 of its prefix, so that its digits can be stepped.
  // Nothing for other texts and for the prefix in place of the point.
  //   "4.7 kV" -> {3, 1};  "-12 V" -> {3, 0};  "1.5e3" -> {5, 0};  "4k7" -> nothing
  std::optional<std::pair<size_t, int>> EngineeringNumber(std::string_view Text) const;

private:
  TTextState ClassifyKept(std::string_view Text) const;
  TTextState ClassifyUngrouped(std::string_view Text) const;
  std::string FixupUngrouped(std::string_view Text) const;
  std::optional<double> LenientUngrouped(std::string_view Text) const;
  const TEditClassifier& OfGroup(int Group, bool PointLetter = false) const;
  bool ReadsGroups() const;
  TTextState Unreadable(std::string_view Text) const;
  TTextState UnreadableTail(std::string_view Tail, const TTextState& Number) const;
  bool GroupsReach(const std::string& Digits, const std::vector<std::string>& Next, int& Budget) const;

  TQuantitySettings Q;
  // [0]: the plain numbers; for qkEngineering then one per prefix group
  // (10^-18 .. 10^15, index Group + 7); for qkAngle minutes and seconds.
  std::vector<TEditClassifier> Scaled;
};

} // namespace numio
