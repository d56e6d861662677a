#include "numio/editcheck.h"

#include "numtext/radixdigits.h"
#include "numtext/realtext.h"
#include "numtext/textsearch.h"
#include "rtl/errors.h"
#include "rtl/formatsettings.h"

#include <cmath>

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

} // namespace

bool CommaMode(compbase::TDecPSep DecPlaceSep) {
  return DecPlaceSep == compbase::dsComma ||
         (DecPlaceSep == compbase::dsSystem && rtl::FormatSettings().DecimalSeparator == ',');
}

TEditDecision CheckEdit(const TEditSettings& Settings, std::string_view LastValidText, std::string_view NewText,
                        int32_t Caret) {
  TEditDecision D;
  const auto Length = static_cast<int32_t>(NewText.size());
  const auto Within = [Length](int32_t C) { return C < 0 ? 0 : C > Length ? Length : C; };
  Caret = Within(Caret);

  const bool FixPoint = Settings.InputFormat == itFixPoint;
  if (FixPoint) {
    if (const auto Placed = FixPointCaret(LastValidText, NewText, CommaMode(Settings.DecPlaceSep) ? ',' : '.')) {
      Caret = Within(*Placed);
      D.MoveCaret = true;
      D.Caret = Caret;
    }
  }

  double X = 0;
  bool Ok = RecognizeText(std::string(NewText), Settings.InputFormat, Settings.DecPlaceSep, X);

  if (Ok && FixPoint) {
    D.Replace = true;
    D.Text = InFieldSeparator(numtext::FormatRealField(1, Settings.FixPointDecPlaces, X), Settings.DecPlaceSep);
    D.MoveCaret = true;
    D.Caret = Caret;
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
  std::string S;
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
  return InFieldSeparator(std::move(S), Settings.DecPlaceSep);
}

} // namespace numio
