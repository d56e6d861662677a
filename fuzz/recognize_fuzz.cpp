// RecognizeText on arbitrary texts, for every input format and separator
// choice (and values outside both enumerations), under a system decimal
// separator that the input picks.
//
// Properties:
//   - a text is recognised exactly when the reference recognition
//     (reference.h: the steps of recognition over the reference scanners)
//     recognises it, and then with the same value, to the bit;
//   - the empty text is never recognised and leaves X untouched;
//   - likewise for every text on the way to this one while it is typed,
//     in the format and separator that the input picks.
#include "check.h"
#include "reference.h"

#include "numio/numio.h"
#include "rtl/formatsettings.h"

#include <cstring>

namespace {

using fuzz::Check;

constexpr double Untouched = 12345.678;

bool SameBits(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0; }

// The separator mode that a separator choice gives.
int ModeOf(int Sep) {
  switch (Sep) {
  case compbase::dsSystem:
    return rtl::FormatSettings().DecimalSeparator == ',' ? 2 : 1;
  case compbase::dsDot:
    return 1;
  case compbase::dsComma:
    return 2;
  case compbase::dsBoth:
    return 3;
  default:
    return 0;
  }
}

void CheckOne(const std::string& Text, int Format, int Sep) {
  double X = Untouched;
  const bool Recognised = numio::RecognizeText(Text, static_cast<numio::TInFormat>(Format),
                                               static_cast<compbase::TDecPSep>(Sep), X);
  double RefX = Untouched;
  const bool RefRecognised = reference::Recognize(Text, Format, ModeOf(Sep), RefX);
  Check(Recognised == RefRecognised, "RecognizeText recognises exactly what the reference does", Text);
  if (Recognised) Check(SameBits(X, RefX), "RecognizeText gives the reference's value", Text);
  if (Text.empty()) Check(!Recognised && SameBits(X, Untouched), "the empty text leaves X untouched", Text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz::TInput In(Data, Size);
  const auto Choice = In.Take<uint8_t>();
  static const char SystemSeparators[] = {'.', ',', ';', '\xB7'};
  rtl::FormatSettings().DecimalSeparator = SystemSeparators[Choice & 3];
  const std::string Text = In.Rest();

  // Every format and separator choice, and one value past the end of each.
  for (int Format = 0; Format <= 8; ++Format)
    for (int Sep = 0; Sep <= 4; ++Sep) CheckOne(Text, Format == 8 ? 200 : Format, Sep == 4 ? 9 : Sep);

  const int Format = (Choice >> 2) % 8, Sep = (Choice >> 5) % 4;
  const size_t Typed = Text.size() < 32 ? Text.size() : 32;
  for (size_t N = 0; N < Typed; ++N) CheckOne(Text.substr(0, N), Format, Sep);
  return 0;
}
