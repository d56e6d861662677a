// The integer scanners and ScanRealNumber on arbitrary texts: the whole text,
// and the text as it grows one character at a time while it is typed.
//
// Properties, for every text and every scanner, exponent flag and separator
// mode (also the modes that name no separator):
//   - the cursor ends within 1 .. Length + 1;
//   - a cursor that starts beyond the end stays there, with the result 0;
//   - ScanRealNumber's result is finite and within +-1.7e308;
//   - result and cursor equal those of the reference grammar walk
//     (reference.h), to the bit (so -0 and subnormals count too).
#include "check.h"
#include "reference.h"

#include "numtext/scanners.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using fuzz::Check;

struct TIntScanner {
  int32_t (*Scan)(std::string_view, int32_t&);
  int Radix;
};
const TIntScanner IntScanners[] = {
    {numtext::ScanBinInt, 2}, {numtext::ScanOctInt, 8}, {numtext::ScanHexInt, 16}, {numtext::ScanDecInt, 10}};

bool SameBits(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0; }

void CheckText(std::string_view Text) {
  const auto End = static_cast<int32_t>(Text.size()) + 1;
  for (const TIntScanner& S : IntScanners) {
    int32_t Cursor = 1;
    const int32_t Value = S.Scan(Text, Cursor);
    Check(Cursor >= 1 && Cursor <= End, "an integer scanner's cursor ends within 1..Length+1", Text);
    const auto Ref = reference::ScanInteger(Text, S.Radix);
    Check(Value == Ref.Value && Cursor == Ref.Cursor, "an integer scanner agrees with the reference", Text);
    for (const int32_t Beyond : {End + 1, std::numeric_limits<int32_t>::max()}) {
      Cursor = Beyond;
      Check(S.Scan(Text, Cursor) == 0 && Cursor == Beyond,
            "an integer scanner leaves a cursor beyond the end alone", Text);
    }
  }
  static const int Modes[] = {1, 2, 3, 0, -1, 7};
  for (const bool ExponentAllowed : {true, false}) {
    for (const int Mode : Modes) {
      int32_t Cursor = 1;
      const double Value = numtext::ScanRealNumber(Text, ExponentAllowed, Mode, Cursor);
      Check(Cursor >= 1 && Cursor <= End, "ScanRealNumber's cursor ends within 1..Length+1", Text);
      Check(std::isfinite(Value) && std::fabs(Value) <= 1.7e308,
            "ScanRealNumber's result is within +-1.7e308", Text);
      const auto Ref = reference::ScanReal(Text, ExponentAllowed, Mode);
      Check(Cursor == Ref.Cursor, "ScanRealNumber's cursor agrees with the reference", Text);
      Check(SameBits(Value, Ref.Value), "ScanRealNumber's value agrees with the reference", Text);
      for (const int32_t Beyond : {End + 1, std::numeric_limits<int32_t>::max()}) {
        Cursor = Beyond;
        Check(numtext::ScanRealNumber(Text, ExponentAllowed, Mode, Cursor) == 0 && Cursor == Beyond,
              "ScanRealNumber leaves a cursor beyond the end alone", Text);
      }
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  CheckText(Text);
  // Typing: every text on the way to this one, for its first characters.
  const size_t Typed = Size < 48 ? Size : 48;
  for (size_t N = 0; N < Typed; ++N) CheckText(Text.substr(0, N));
  return 0;
}
