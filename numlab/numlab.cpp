#include "numlab/numlab.h"

#include "toolkit/formreader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>

namespace numlab {

using toolkit::TColor;

TNumLab::TNumLab(toolkit::TComponent* AOwner) : toolkit::TGraphicControl(AOwner) {
  // Through the control's size operations; every other field starts at its
  // default above, without a property write, so nothing is drawn here.
  SetWidth(160);
  SetHeight(28);
}

// --- The display text

TDisplaySettings TNumLab::DisplaySettings() const {
  return {FDisplayType, FPrecision, FComma, FForcePlusSign, FDTFormat, FStateText, FOverflowIndicator};
}

std::string TNumLab::DisplayText(toolkit::TCanvas& Canvas) {
  int64_t Width = 0;
  return DisplayTextAndWidth(Canvas, Width);
}

std::string TNumLab::DisplayTextAndWidth(toolkit::TCanvas& Canvas, int64_t& Width) {
  // Step 0: an empty label forms no text and calls no handler.
  Width = 0;
  if (FEmpty) return {};

  // Steps 1 and 2.
  std::string Text = DisplayTextOf(DisplaySettings(), FValue);

  // Step 3: whatever the handler leaves is used as it is.
  if (FOnBeforeDisplay) FOnBeforeDisplay(this, Text);

  // Step 4: the indicator replaces a text too wide for the box and is not
  // tested again; a state text is shown whatever its width.
  Width = Canvas.TextWidth(Text);
  if (FDisplayType != dtState && Width > int64_t{FLabelWidth} - 6) {
    Text = FOverflowIndicator;
    Width = Canvas.TextWidth(Text);
  }
  return Text;
}

// --- Property writes

void TNumLab::Redraw() { PaintNow(); }

void TNumLab::RedrawValue() {
  // Only the value box changes: an opaque label draws a new value within R,
  // inside the frame's inner ring; a transparent one erases and ANDs within
  // its frame.
  const int64_t LS = FLeftSpace;
  const int64_t LW = FLabelWidth;
  const int64_t H = Height();
  const auto Column = [this](int64_t X) { return static_cast<int>(std::clamp<int64_t>(X, 0, Width())); };
  if (FTransparent)
    PaintNow({Column(LS + 1), 0, Column(LS + LW + 1), static_cast<int>(std::max<int64_t>(H - 1, 0))});
  else
    PaintNow({Column(LS + 3), 2, Column(LS + LW - 1), static_cast<int>(std::max<int64_t>(H - 3, 0))});
}

template <class T, class V> void TNumLab::Write(T& Field, const V& Value) {
  if (Field == Value) return;
  Field = Value;
  Redraw();
}

void TNumLab::SetAlignment(toolkit::TAlignment Value) { Write(FAlignment, Value); }
void TNumLab::SetColorLabBakG(TColor Value) { Write(FColorLabBakG, Value); }
void TNumLab::SetColorLabText(TColor Value) { Write(FColorLabText, Value); }
void TNumLab::SetColorOutBakG(TColor Value) { Write(FColorOutBakG, Value); }
void TNumLab::SetColorOutText(TColor Value) { Write(FColorOutText, Value); }
void TNumLab::SetComma(bool Value) { Write(FComma, Value); }
void TNumLab::SetDisplayType(TDisplay Value) { Write(FDisplayType, Value); }
void TNumLab::SetEmpty(bool Value) { Write(FEmpty, Value); }
void TNumLab::SetForcePlusSign(bool Value) { Write(FForcePlusSign, Value); }
void TNumLab::SetFrameStyle(compbase::TFrameStyle Value) { Write(FFrameStyle, Value); }
void TNumLab::SetLabelWidth(int Value) { Write(FLabelWidth, Value); }
void TNumLab::SetLeftTextAlignment(toolkit::TAlignment Value) { Write(FLeftTextAlignment, Value); }
void TNumLab::SetRightTextAlignment(toolkit::TAlignment Value) { Write(FRightTextAlignment, Value); }
// Texts compare byte for byte.
void TNumLab::SetDTFormat(std::string_view Value) { Write(FDTFormat, Value); }
void TNumLab::SetLeftText(std::string_view Value) { Write(FLeftText, Value); }
void TNumLab::SetRightText(std::string_view Value) { Write(FRightText, Value); }
void TNumLab::SetOverflowIndicator(std::string_view Value) { Write(FOverflowIndicator, Value); }
void TNumLab::SetStateText(std::string_view Value) { Write(FStateText, Value); }

void TNumLab::SetLeftSpace(int Value) {
  if (Value == FLeftSpace || Value < 0) return;
  FLeftSpace = Value > Width() ? Width() : Value;
  Redraw();
}

void TNumLab::SetPrecision(int Value) {
  if (Value == FPrecision || Value < 0) return;
  FPrecision = Value > 15 ? 15 : Value;
  Redraw();
}

void TNumLab::SetValue(double Value) {
  // -0.0 equals 0.0; a NaN compares unordered with everything.
  if (Value == FValue || std::isunordered(Value, FValue)) return;
  FValue = Value;
  RedrawValue();
}

void TNumLab::SetColorScheme(compbase::TColorScheme Value) {
  if (Value == FColorScheme) return;
  FColorScheme = Value;
  switch (Value) {
  case compbase::csBWG:
    FFrameShadowColor = toolkit::clGray;
    FFrameHighlightColor = toolkit::clWhite;
    break;
  case compbase::csSystem:
    FFrameShadowColor = toolkit::clBtnShadow;
    FFrameHighlightColor = toolkit::clBtnHighlight;
    break;
  }
  Redraw();
}

void TNumLab::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  // Only the window system can put the parent's background back under the
  // label; the label's own paint then ANDs itself over it.
  if (Value) {
    Invalidate();
  } else {
    Redraw();
  }
}

void TNumLab::SetEnabled(bool Value) {
  FEnabled = Value;
  toolkit::TGraphicControl::SetEnabled(Value);
  Refresh();
}

// --- Copying

void TNumLab::Assign(toolkit::TPersistent* Source) {
  auto* S = dynamic_cast<TNumLab*>(Source);
  if (S == nullptr) {
    toolkit::TGraphicControl::Assign(Source);
    return;
  }
  FLeftSpace = S->FLeftSpace;
  FEmpty = S->FEmpty;
  FLabelWidth = S->FLabelWidth;
  FPrecision = S->FPrecision;
  FLeftText = S->FLeftText;
  FRightText = S->FRightText;
  FFrameStyle = S->FFrameStyle;
  FAlignment = S->FAlignment;
  FRightTextAlignment = S->FRightTextAlignment;
  FLeftTextAlignment = S->FLeftTextAlignment;
  FOverflowIndicator = S->FOverflowIndicator;
  FValue = S->FValue;
  FStateText = S->FStateText;
  FTransparent = S->FTransparent;
  FColorLabBakG = S->FColorLabBakG;
  FColorLabText = S->FColorLabText;
  FColorOutBakG = S->FColorOutBakG;
  FColorOutText = S->FColorOutText;
  FFrameShadowColor = S->FFrameShadowColor;
  FFrameHighlightColor = S->FFrameHighlightColor;
  FColorScheme = S->FColorScheme;
  FDisplayType = S->FDisplayType;
  Redraw();
}

namespace {

// Whether the label A's class is the label B's class or derived from it.
// C++ cannot ask this of two dynamic types directly: every label derives
// from TNumLab, and beyond that the class registry knows the bases of the
// registered classes.
bool IsClassOrDerived(const TNumLab& A, const TNumLab& B) {
  if (typeid(A) == typeid(B) || typeid(B) == typeid(TNumLab)) return true;
  const toolkit::TClassInfo* ClassA = toolkit::FindClass(typeid(A));
  const toolkit::TClassInfo* ClassB = toolkit::FindClass(typeid(B));
  return ClassA != nullptr && ClassB != nullptr && ClassA->InheritsFrom(*ClassB);
}

} // namespace

void TNumLab::AssignTo(toolkit::TPersistent* Dest) {
  auto* D = dynamic_cast<TNumLab*>(Dest);
  if (D != nullptr && IsClassOrDerived(*this, *D)) {
    D->Assign(this);
    return;
  }
  toolkit::TGraphicControl::AssignTo(Dest);
}

// --- Mouse

void TNumLab::MouseMove(toolkit::TShiftState Shift, int X, int Y) {
  // The sum is formed in 64 bits: a huge LabelWidth must not wrap around.
  FMouseArea = 0;
  if (X > FLeftSpace) FMouseArea = 1;
  if (int64_t{X} > int64_t{FLeftSpace} + FLabelWidth) FMouseArea = 2;
  toolkit::TGraphicControl::MouseMove(Shift, X, Y);
}

// --- Registration

void RegisterClasses() {
  using namespace toolkit;
  RegisterStandardClasses();
  RegisterEnum<TDisplay, DisplayFormCount>({"dtFloat", "dtFixP", "dtExp", "dtHex", "dtZeroInt", "dtInt",
                                            "dtDateTime", "dtState", "dtBin", "dtOct", "dtDeg", "dtDegMin",
                                            "dtDegMinSec", "dtEEng", "dtEEngNoDP"});
  RegisterEnum<compbase::TFrameStyle, compbase::fsEngraved + 1>(
      {"fsNone", "fsSimple", "fsLowered", "fsRaised", "fsEmbossed", "fsEngraved"});
  RegisterEnum<compbase::TColorScheme, compbase::csSystem + 1>({"csBWG", "csSystem"});

  // The label's own stored properties; the reader finds the others (Tag,
  // Left, Font, Visible, OnClick, the ignored Cursor, ...) in the registered
  // bases TGraphicControl, TControl and TComponent.
  RegisterClass<TNumLab>("TNumLab", "TGraphicControl")
      .Property("Alignment", &TNumLab::SetAlignment)
      .Color("ColorLabBakG", &TNumLab::SetColorLabBakG)
      .Color("ColorLabText", &TNumLab::SetColorLabText)
      .Color("ColorOutBakG", &TNumLab::SetColorOutBakG)
      .Color("ColorOutText", &TNumLab::SetColorOutText)
      .Property("ColorScheme", &TNumLab::SetColorScheme)
      .Property("Comma", &TNumLab::SetComma)
      .Property("DisplayType", &TNumLab::SetDisplayType)
      .Property("DTFormat", &TNumLab::SetDTFormat)
      .Property("Empty", &TNumLab::SetEmpty)
      .Property("ForcePlusSign", &TNumLab::SetForcePlusSign)
      .Property("FrameStyle", &TNumLab::SetFrameStyle)
      .Property("LabelWidth", &TNumLab::SetLabelWidth)
      .Property("LeftSpace", &TNumLab::SetLeftSpace)
      .Property("LeftText", &TNumLab::SetLeftText)
      .Property("LeftTextAlignment", &TNumLab::SetLeftTextAlignment)
      .Property("OverflowIndicator", &TNumLab::SetOverflowIndicator)
      .Property("Precision", &TNumLab::SetPrecision)
      .Property("RightText", &TNumLab::SetRightText)
      .Property("RightTextAlignment", &TNumLab::SetRightTextAlignment)
      .Property("StateText", &TNumLab::SetStateText)
      .Property("Transparent", &TNumLab::SetTransparent)
      .Property("Value", &TNumLab::SetValue)
      .Property("OnBeforeDisplay", &TNumLab::SetOnBeforeDisplay);
}

} // namespace numlab
