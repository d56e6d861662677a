// TNumLab::DisplayText over arbitrary property values: every display type
// (and bytes outside the enumeration), every Precision, any double as Value
// (infinities, subnormals, huge ones), arbitrary texts for OverflowIndicator,
// StateText and DTFormat, Comma, ForcePlusSign, LabelWidth up to its
// extremes, Empty, and an OnBeforeDisplay handler that leaves the text,
// replaces it or throws. Now and then the label is shown and drawn whole, at
// extreme positions and widths.
//
// Properties:
//   - DisplayText throws nothing but what the handler throws;
//   - an Empty label shows ""; a dtState label shows StateText (or what the
//     handler made of it), whatever its width;
//   - any other text is the OverflowIndicator or fits: at most LabelWidth - 6
//     pixels wide on the canvas it was measured on;
//   - dtHex shows exactly min(Precision, 8) hexadecimal digits, dtBin
//     min(Precision, 32) binary digits, dtOct min(Precision, 11) octal digits
//     (after a "+" of ForcePlusSign), unless the value is out of their range;
//   - the same properties give the same text again.
#include "check.h"

#include "numlab/numlab.h"
#include "rtl/formatsettings.h"
#include "toolkit/forms.h"
#include "toolkit/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace {

using fuzz::Check;
using fuzz::Fail;
using numlab::TNumLab;

toolkit::TApplication* App = nullptr;

// What the handler throws, told apart from anything the label might throw.
struct THandlerThrow {};

constexpr double Inf = std::numeric_limits<double>::infinity();
// Values that the raw bytes of a double seldom give.
constexpr double Interesting[] = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  2.5,
                                  -2.5,
                                  Inf,
                                  -Inf,
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  2147483647.0,
                                  2147483647.5,
                                  2147483648.0,
                                  -2147483648.0,
                                  -2147483648.5,
                                  -2147483649.0,
                                  4294967295.0,
                                  4294967295.5,
                                  4294967296.0,
                                  9223372036854775807.0,
                                  -9223372036854775808.0,
                                  9223372036854774784.0,
                                  1e19,
                                  -1e19,
                                  1e300,
                                  1e-300,
                                  0.1,
                                  999999.5,
                                  -693594.0,
                                  2958465.99999,
                                  2958466.0,
                                  -693595.0,
                                  360.0,
                                  1e15,
                                  1e16,
                                  12345.678,
                                  0.000999999};
constexpr int InterestingWidths[] = {
    std::numeric_limits<int>::min(),     std::numeric_limits<int>::min() + 6, -1, 0, 5, 6, 7, 20, 80, 231,
    std::numeric_limits<int>::max() - 6, std::numeric_limits<int>::max()};

bool AllOf(const std::string& S, const char* Digits) {
  return S.find_first_not_of(Digits) == std::string::npos;
}

// Text with the decimal mark and plus sign of a display type, as the label
// treats every raw text (an overflow indicator included).
std::string Marked(std::string Text, numlab::TDisplay Type, bool Comma, bool Plus) {
  if (Type == numlab::dtHex || Type == numlab::dtDateTime || Type == numlab::dtState || Type == numlab::dtBin)
    return Text;
  std::replace(Text.begin(), Text.end(), Comma ? '.' : ',', Comma ? ',' : '.');
  if (Plus) Text.insert(0, 1, '+');
  return Text;
}

// The label's text, with the handler's exception taken apart: false when the
// handler threw.
bool Display(TNumLab& Label, toolkit::TCanvas& Canvas, std::string& Text, const std::string& Input) {
  try {
    Text = Label.DisplayText(Canvas);
    return true;
  } catch (const THandlerThrow&) {
    return false;
  } catch (const std::exception& E) {
    Fail(("DisplayText threw " + std::string(E.what())).c_str(), Input);
  } catch (...) {
    Fail("DisplayText threw something", Input);
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The formatting settings as a program starts with them: English names, '.'.
  rtl::FormatSettings() = rtl::TFormatSettings{};
  App = new toolkit::TApplication(*Argc, *Argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string Input(reinterpret_cast<const char*>(Data), Size);
  fuzz::TInput In(Data, Size);
  const auto Type = In.Take<uint8_t>();
  const auto Flags = In.Take<uint8_t>();
  const auto Precision = In.Take<int8_t>();
  const auto ValueChoice = In.Take<uint8_t>();
  const auto RawValue = In.Take<double>();
  const auto WidthChoice = In.Take<uint8_t>();
  const auto RawWidth = In.Take<int32_t>();
  const auto HandlerMode = In.Take<uint8_t>();
  std::string Indicator = In.TakeTextToZero();
  std::string State = In.TakeTextToZero();
  std::string Pattern = In.TakeTextToZero();
  const std::string Replacement = In.TakeTextToZero();
  Indicator.resize(std::min<size_t>(Indicator.size(), 64));
  State.resize(std::min<size_t>(State.size(), 64));
  Pattern.resize(std::min<size_t>(Pattern.size(), 256));

  const double Value = ValueChoice < std::size(Interesting) ? Interesting[ValueChoice] : RawValue;
  const int LabelWidth =
      WidthChoice < std::size(InterestingWidths) ? InterestingWidths[WidthChoice] : RawWidth;
  const bool Shown = (Flags & 0x10) != 0;

  // A label without owner: it is deleted at the end of this input, so that
  // LeakSanitizer sees what it leaves behind. Hidden, its property writes
  // draw nothing; shown, every write draws it whole.
  auto Label = std::make_unique<TNumLab>(nullptr);
  Label->SetVisible(Shown);
  if (Shown) Label->SetBounds(0, 0, 1 + (Flags & 0x60) * 4, 1 + (Precision & 0x3F));
  const bool Empty = (Flags & 0x01) != 0;
  const bool Comma = (Flags & 0x02) != 0;
  const bool Plus = (Flags & 0x04) != 0;
  const int HandlerKind = HandlerMode % 4; // 0, 1: none; 2: replaces; 3: throws
  try {
    Label->SetDisplayType(static_cast<numlab::TDisplay>(Type));
    Label->SetPrecision(Precision);
    Label->SetValue(Value);
    Label->SetOverflowIndicator(Indicator);
    Label->SetStateText(State);
    Label->SetDTFormat(Pattern);
    Label->SetComma(Comma);
    Label->SetForcePlusSign(Plus);
    Label->SetLabelWidth(LabelWidth);
    if (Shown && (Flags & 0x08)) Label->SetLeftSpace(RawWidth);
    if (HandlerKind == 2)
      Label->SetOnBeforeDisplay([&Replacement](toolkit::TObject*, std::string& Text) { Text = Replacement; });
    if (HandlerKind == 3)
      Label->SetOnBeforeDisplay([](toolkit::TObject*, std::string&) { throw THandlerThrow{}; });
    Label->SetEmpty(Empty);
  } catch (const THandlerThrow&) {
    // A shown label draws in the write, so the handler's exception comes
    // out of it; the label stays as the writes left it.
  } catch (const std::exception& E) {
    Fail(("a property write threw " + std::string(E.what())).c_str(), Input);
  }

  toolkit::TBitmap Bitmap;
  Bitmap.SetWidth(8);
  Bitmap.SetHeight(8);
  toolkit::TCanvas& Canvas = Bitmap.Canvas();
  Canvas.SetFont(Label->Font());
  std::string Text;
  const bool Formed = Display(*Label, Canvas, Text, Input);
  if (Label->Empty()) {
    Check(Formed && Text.empty(), "an Empty label shows nothing and calls no handler", Input);
    return 0;
  }
  if (HandlerKind == 3) {
    Check(!Formed, "the handler's exception comes out of DisplayText", Input);
    return 0;
  }
  Check(Formed, "DisplayText forms a text", Input);
  std::string Again;
  Check(Display(*Label, Canvas, Again, Input) && Again == Text, "the same properties give the same text",
        Input);

  const std::string& Ind = Label->OverflowIndicator();
  if (Label->DisplayType() == numlab::dtState) {
    Check(Text == (HandlerKind == 2 ? Replacement : Label->StateText()),
          "dtState shows StateText, whatever its width", Input);
    return 0;
  }
  if (Text == Ind) return 0;
  Check(Canvas.TextWidth(Text) <= int64_t{Label->LabelWidth()} - 6,
        "a text other than the OverflowIndicator fits in LabelWidth - 6", Input);
  if (HandlerKind == 2) return 0;

  const int P = Label->Precision();
  const double V = Label->Value();
  // An out-of-range value shows the indicator, which then gets the decimal
  // mark and the plus sign like any text of its display type.
  if (Text == Marked(Ind, Label->DisplayType(), Label->Comma(), Label->ForcePlusSign() && V > 0)) return 0;
  switch (Label->DisplayType()) {
  case numlab::dtHex:
    Check(static_cast<int>(Text.size()) == std::min(P, 8) && AllOf(Text, "0123456789ABCDEF"),
          "dtHex shows min(Precision, 8) hexadecimal digits", Input);
    break;
  case numlab::dtBin:
    Check(static_cast<int>(Text.size()) == std::min(P, 32) && AllOf(Text, "01"),
          "dtBin shows min(Precision, 32) binary digits", Input);
    break;
  case numlab::dtOct: {
    std::string Digits = Text;
    if (Label->ForcePlusSign() && V > 0) {
      Check(!Digits.empty() && Digits[0] == '+', "ForcePlusSign puts '+' before a positive dtOct value",
            Input);
      Digits.erase(0, 1);
    }
    Check(static_cast<int>(Digits.size()) == std::min(P, 11) && AllOf(Digits, "01234567"),
          "dtOct shows min(Precision, 11) octal digits", Input);
    break;
  }
  default:
    break;
  }
  return 0;
}
