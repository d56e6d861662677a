#include "numio/editcheck.h"

#include "numtext/scanners.h"
#include "rtl/formatsettings.h"

#include <string_view>

namespace numio {
namespace {

// The separator mode that ScanRealNumber takes: 1 '.', 2 ',', 3 both. The
// system separator is looked up on every call, so a change of it counts from
// the next recognition on.
int SeparatorMode(compbase::TDecPSep DecPlaceSep) {
  switch (DecPlaceSep) {
  case compbase::dsSystem:
    return rtl::FormatSettings().DecimalSeparator == ',' ? 2 : 1;
  case compbase::dsDot:
    return 1;
  case compbase::dsComma:
    return 2;
  case compbase::dsBoth:
    return 3;
  }
  return 0; // not a TDecPSep value: no separator
}

// The format that the text's first character chooses for itDynamic.
TInFormat DynamicFormat(char First) {
  switch (First) {
  case '$':
    return itHex;
  case '%':
    return itBin;
  case '&':
    return itOct;
  default:
    return itExp;
  }
}

// Drops a trailing "e", "e-" or "e+" that begins at the first 'e' of Text
// (in either case): an exponent still being typed is ignored ("1e-" is read
// as "1", "e" as "").
void DropUnfinishedExponent(std::string_view& Text) {
  size_t E = 0;
  while (E < Text.size() && Text[E] != 'e' && Text[E] != 'E') ++E;
  if (E == Text.size()) return;
  const size_t Last = Text.size() - 1;
  const bool SignAfter = E + 1 == Last && (Text[Last] == '-' || Text[Last] == '+');
  if (E == Last || SignAfter) Text = Text.substr(0, E);
}

void DropPrefix(std::string_view& Text, char Prefix) {
  if (!Text.empty() && Text.front() == Prefix) Text.remove_prefix(1);
}

} // namespace

bool RecognizeText(std::string Text, TInFormat InputFormat, compbase::TDecPSep DecPlaceSep, double& X) {
  if (Text.empty()) return false;
  X = 0;
  const int Mode = SeparatorMode(DecPlaceSep);

  // Leading blanks (0x20 only) are dropped; a blank anywhere else refuses
  // the text. The letters need no lower-casing: every scanner upper-cases
  // what it reads, and the exponent letter is looked for in either case. So
  // the rest works on a view of the text, which is never copied or changed.
  size_t Leading = 0;
  while (Leading < Text.size() && Text[Leading] == ' ') ++Leading;
  if (Leading == Text.size()) return true; // blanks only: 0
  if (Text.find(' ', Leading) != std::string::npos) return false;
  std::string_view Number(Text);
  Number.remove_prefix(Leading);

  const TInFormat Format = InputFormat == itDynamic ? DynamicFormat(Number.front()) : InputFormat;
  int32_t Cursor = 1;
  switch (Format) {
  case itExp:
  case itDynamic: // not reached: itDynamic always resolves to another format
    DropUnfinishedExponent(Number);
    X = numtext::ScanRealNumber(Number, true, Mode, Cursor);
    break;
  case itFloat:
  case itFixPoint:
    X = numtext::ScanRealNumber(Number, false, Mode, Cursor);
    break;
  case itInt:
    X = numtext::ScanDecInt(Number, Cursor);
    break;
  case itHex:
    DropPrefix(Number, '$');
    X = numtext::ScanHexInt(Number, Cursor);
    break;
  case itOct:
    DropPrefix(Number, '&');
    X = numtext::ScanOctInt(Number, Cursor);
    break;
  case itBin:
    DropPrefix(Number, '%');
    X = numtext::ScanBinInt(Number, Cursor);
    break;
  default: // not a TInFormat value
    return false;
  }
  // Recognised when the scanner took every character of the text it got.
  return static_cast<size_t>(Cursor) == Number.size() + 1;
}

} // namespace numio
