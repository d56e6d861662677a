#include "numio/numio.h"

#include "numtext/scanners.h"
#include "rtl/formatsettings.h"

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

void LowerAscii(std::string& S) {
  for (char& C : S)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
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

// Drops a trailing "e", "e-" or "e+" that begins at the first 'e' of Text: an
// exponent still being typed is ignored ("1e-" is read as "1", "e" as "").
void DropUnfinishedExponent(std::string& Text) {
  const size_t E = Text.find('e');
  if (E == std::string::npos) return;
  const size_t Last = Text.size() - 1;
  const bool SignAfter = E + 1 == Last && (Text[Last] == '-' || Text[Last] == '+');
  if (E == Last || SignAfter) Text.erase(E);
}

void DropPrefix(std::string& Text, char Prefix) {
  if (!Text.empty() && Text.front() == Prefix) Text.erase(0, 1);
}

} // namespace

bool RecognizeText(std::string Text, TInFormat InputFormat, compbase::TDecPSep DecPlaceSep, double& X) {
  if (Text.empty()) return false;
  X = 0;
  const int Mode = SeparatorMode(DecPlaceSep);

  Text.erase(0, Text.find_first_not_of(' ')); // leading blanks (0x20 only); all of a blank text
  if (Text.find(' ') != std::string::npos) return false;
  LowerAscii(Text);
  if (Text.empty()) return true; // blanks only: 0

  const TInFormat Format = InputFormat == itDynamic ? DynamicFormat(Text.front()) : InputFormat;
  int32_t Cursor = 1;
  switch (Format) {
  case itExp:
  case itDynamic: // not reached: itDynamic always resolves to another format
    DropUnfinishedExponent(Text);
    X = numtext::ScanRealNumber(Text, true, Mode, Cursor);
    break;
  case itFloat:
  case itFixPoint:
    X = numtext::ScanRealNumber(Text, false, Mode, Cursor);
    break;
  case itInt:
    X = numtext::ScanDecInt(Text, Cursor);
    break;
  case itHex:
    DropPrefix(Text, '$');
    X = numtext::ScanHexInt(Text, Cursor);
    break;
  case itOct:
    DropPrefix(Text, '&');
    X = numtext::ScanOctInt(Text, Cursor);
    break;
  case itBin:
    DropPrefix(Text, '%');
    X = numtext::ScanBinInt(Text, Cursor);
    break;
  default: // not a TInFormat value
    return false;
  }
  // Recognised when the scanner took every character of the text it got.
  return static_cast<size_t>(Cursor) == Text.size() + 1;
}

} // namespace numio
