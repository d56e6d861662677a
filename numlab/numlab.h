// The display label TNumLab: one real value in a framed value box, written
// in one of fifteen display forms, with a caption on either side.
//
// The label is laid out in three areas, in pixel columns from its left edge:
//   0 .. LeftSpace                              LeftText
//   LeftSpace + 1 .. LeftSpace + LabelWidth     the value box and its frame
//   LeftSpace + LabelWidth + 1 .. Width - 1     RightText
//
// Every effective property write draws the label at once: Paint runs inside
// the write, before it returns (so does OnBeforeDisplay, and an exception of
// it leaves the write). On a parent whose window is shown, the label draws
// straight into the window's image, and the event loop's next turn only
// shows that on the screen: the whole label after a write of any property
// but Value, and only the value box after a new Value (captions, frame and
// background stay as they are). Transparent := True and Enabled go through
// the window system. A write of the value a property holds already is
// ignored and draws nothing.
#pragma once

#include "compbase/frames.h"
#include "numlab/displaytext.h"
#include "toolkit/controls.h"
#include "toolkit/graphics.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace numlab {

// Called with the display text just before it is measured and drawn; the
// handler may replace the text (for that one drawing).
using TBeforeDisplayEvent = std::function<void(toolkit::TObject* Sender, std::string& Text)>;

class TNumLab : public toolkit::TGraphicControl {
public:
  // A label 160 x 28 with the defaults below; the constructor draws nothing.
  explicit TNumLab(toolkit::TComponent* AOwner);
  std::string ClassName() const override { return "TNumLab"; }

  // --- Published properties (default in brackets). Each setter ignores the
  // value the property holds already, else stores it and draws the label.

  // Placement of the display text in the value box [taCenter].
  toolkit::TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(toolkit::TAlignment Value);
  // Background and text colour of the value box [clBtnFace, clBlack] and of
  // the left and right areas [clBtnFace, clBlack].
  toolkit::TColor ColorLabBakG() const { return FColorLabBakG; }
  void SetColorLabBakG(toolkit::TColor Value);
  toolkit::TColor ColorLabText() const { return FColorLabText; }
  void SetColorLabText(toolkit::TColor Value);
  toolkit::TColor ColorOutBakG() const { return FColorOutBakG; }
  void SetColorOutBakG(toolkit::TColor Value);
  toolkit::TColor ColorOutText() const { return FColorOutText; }
  void SetColorOutText(toolkit::TColor Value);
  // Selects FrameShadowColor / FrameHighlightColor [csBWG]:
  //   csBWG    -> clGray / clWhite
  //   csSystem -> clBtnShadow / clBtnHighlight
  // The frame itself is always drawn in the fixed colours of Paint.
  compbase::TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(compbase::TColorScheme Value);
  // True: the decimal mark of the display text is ',', else '.' [False].
  bool Comma() const { return FComma; }
  void SetComma(bool Value);
  TDisplay DisplayType() const { return FDisplayType; }
  void SetDisplayType(TDisplay Value); // [dtFixP]
  // The date-time pattern of dtDateTime ["mmm-dd, yyyy"].
  const std::string& DTFormat() const { return FDTFormat; }
  void SetDTFormat(std::string_view Value);
  // True: the value box is drawn without text [False].
  bool Empty() const { return FEmpty; }
  void SetEmpty(bool Value);
  // The label's own copy of Enabled [True]. Every write, also of the value
  // held, stores it, passes it to the control and refreshes the label
  // through the window system at once. A disabled label draws its captions
  // engraved and its value in clBtnShadow.
  bool Enabled() const override { return FEnabled; }
  void SetEnabled(bool Value) override;
  // True: "+" in front of the text of a value greater than 0 [False].
  bool ForcePlusSign() const { return FForcePlusSign; }
  void SetForcePlusSign(bool Value);
  compbase::TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(compbase::TFrameStyle Value); // [fsLowered]
  // Width of the value box in pixels; not limited [80].
  int LabelWidth() const { return FLabelWidth; }
  void SetLabelWidth(int Value);
  // Width of the left area [35]. A negative value is ignored; one greater
  // than Width stores Width (the test of the value held is made before).
  //   Width 160: SetLeftSpace(-5) -> unchanged, no drawing
  //   Width 160: SetLeftSpace(500) -> 160
  int LeftSpace() const { return FLeftSpace; }
  void SetLeftSpace(int Value);
  const std::string& LeftText() const { return FLeftText; }
  void SetLeftText(std::string_view Value); // [""]
  toolkit::TAlignment LeftTextAlignment() const { return FLeftTextAlignment; }
  void SetLeftTextAlignment(toolkit::TAlignment Value); // [taRightJustify]
  // Shown in place of a value that cannot be shown ["*********"].
  const std::string& OverflowIndicator() const { return FOverflowIndicator; }
  void SetOverflowIndicator(std::string_view Value);
  // Digits setting of the display forms, 0 to 15 [2]. A negative value is
  // ignored; one above 15 stores 15 (the test of the value held is made
  // before, so writing 20 over 15 draws again).
  //   SetPrecision(40) -> 15
  //   SetPrecision(-1) -> unchanged, no drawing
  int Precision() const { return FPrecision; }
  void SetPrecision(int Value);
  const std::string& RightText() const { return FRightText; }
  void SetRightText(std::string_view Value); // [""]
  toolkit::TAlignment RightTextAlignment() const { return FRightTextAlignment; }
  void SetRightTextAlignment(toolkit::TAlignment Value); // [taLeftJustify]
  // The text of dtState ["undefined"].
  const std::string& StateText() const { return FStateText; }
  void SetStateText(std::string_view Value);
  // True: the label is drawn over its parent's background by a bitwise AND
  // [False]. Writing True invalidates the label (the window system draws the
  // parent and then the label in its next paint cycle); False draws at once.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // The number shown [0.0]. Ignored when it compares equal to the value held
  // (so -0.0 over 0.0) or is not a number.
  double Value() const { return FValue; }
  void SetValue(double Value);
  // Stores the handler; draws nothing.
  const TBeforeDisplayEvent& OnBeforeDisplay() const { return FOnBeforeDisplay; }
  void SetOnBeforeDisplay(TBeforeDisplayEvent Value) { FOnBeforeDisplay = std::move(Value); }

  // --- Run-time state

  // The area the pointer last moved over: 0 left area, 1 value box, 2 right
  // area. A move exactly on column LeftSpace counts as the left area, one on
  // LeftSpace + LabelWidth as the value box. Leaving the label keeps it.
  // With LeftSpace 35 and LabelWidth 80, moves to
  //   X = 35 -> 0    X = 36 -> 1    X = 115 -> 1    X = 116 -> 2
  int MouseArea() const { return FMouseArea; }
  // The frame colour pair that ColorScheme selects [clGray, clWhite].
  toolkit::TColor FrameShadowColor() const { return FFrameShadowColor; }
  toolkit::TColor FrameHighlightColor() const { return FFrameHighlightColor; }

  // --- Operations

  // From another TNumLab (or a class derived from it): copies LeftSpace,
  // Empty, LabelWidth, Precision, LeftText, RightText, FrameStyle, Alignment,
  // RightTextAlignment, LeftTextAlignment, OverflowIndicator, Value,
  // StateText, Transparent, the four colours, the frame colour pair,
  // ColorScheme and DisplayType as they are (no limits), then draws once.
  // Comma, ForcePlusSign, DTFormat, Enabled, MouseArea, OnBeforeDisplay and
  // everything of the control (bounds, Font, Visible, events) stay. Any other
  // source goes to the inherited Assign (rtl::EConvertError "Cannot assign a
  // TFont to a TNumLab").
  void Assign(toolkit::TPersistent* Source) override;
  // Dest->Assign(this) when Dest is a TNumLab and this label's class is
  // Dest's class or derived from it (between two classes derived from
  // TNumLab, as toolkit::RegisterClass registered them); otherwise the
  // inherited AssignTo (rtl::EConvertError "Cannot assign a TNumLab to a TFont").
  void AssignTo(toolkit::TPersistent* Dest) override;
  // Sets MouseArea from X, then fires OnMouseMove.
  void MouseMove(toolkit::TShiftState Shift, int X, int Y) override;

  // The text the value box shows, formed anew on every call:
  //  0. Empty: "" (nothing else happens).
  //  1, 2. The text of Value by DisplayType, with the decimal mark and the
  //     plus sign: DisplayTextOf (displaytext.h) with this label's settings.
  //  3. OnBeforeDisplay(this, Text) may replace the text.
  //  4. A text wider on Canvas (in its font) than LabelWidth - 6 pixels
  //     becomes OverflowIndicator, unaltered; a dtState text never does.
  // With LabelWidth wide enough:
  //   dtFixP, Precision 2, 3.14159, Comma           -> "3,14"
  //   dtFixP, Precision 2, 3.14159, ForcePlusSign   -> "+3.14"
  //   dtHex, Precision 8, -1                        -> "FFFFFFFF"
  //   dtZeroInt, Precision 5, 3e9, ForcePlusSign    -> "+*********"
  //   dtOct, Precision 15, 8                        -> "00000000010"
  //   dtInt, 1e19                                   -> "*********"
  std::string DisplayText(toolkit::TCanvas& Canvas);

  // Draws the label on Canvas(): an opaque label straight on it (only the
  // value box when the canvas's ClipRect lies within it), a Transparent one
  // composed in a bitmap of its size and ANDed over the screen after its
  // value box is erased there. Draws nothing when the label is neither
  // Visible nor designing. The display text is formed first: an exception of
  // OnBeforeDisplay leaves Paint (and the property write that called it)
  // with nothing drawn.
  void Paint() override;
  // An opaque label sets every pixel it paints.
  bool Opaque() const override { return !FTransparent; }

private:
  toolkit::TAlignment FAlignment = toolkit::taCenter;
  toolkit::TColor FColorLabBakG = toolkit::clBtnFace;
  toolkit::TColor FColorLabText = toolkit::clBlack;
  toolkit::TColor FColorOutBakG = toolkit::clBtnFace;
  toolkit::TColor FColorOutText = toolkit::clBlack;
  compbase::TColorScheme FColorScheme = compbase::csBWG;
  bool FComma = false;
  TDisplay FDisplayType = dtFixP;
  std::string FDTFormat = "mmm-dd, yyyy";
  bool FEmpty = false;
  bool FEnabled = true;
  bool FForcePlusSign = false;
  compbase::TFrameStyle FFrameStyle = compbase::fsLowered;
  int FLabelWidth = 80;
  int FLeftSpace = 35;
  std::string FLeftText;
  toolkit::TAlignment FLeftTextAlignment = toolkit::taRightJustify;
  std::string FOverflowIndicator = "*********";
  int FPrecision = 2;
  std::string FRightText;
  toolkit::TAlignment FRightTextAlignment = toolkit::taLeftJustify;
  std::string FStateText = "undefined";
  bool FTransparent = false;
  double FValue = 0.0;
  TBeforeDisplayEvent FOnBeforeDisplay;

  int FMouseArea = 0;
  toolkit::TColor FFrameShadowColor = toolkit::clGray;
  toolkit::TColor FFrameHighlightColor = toolkit::clWhite;

  // Draws the label at once after a write: the whole label, or for a new
  // value its value box.
  void Redraw();
  void RedrawValue();
  // The write of a plain property: ignored when Value equals Field, else
  // stored and drawn.
  template <class T, class V> void Write(T& Field, const V& Value);
  // DisplayText, with the width of the text returned on Canvas.
  std::string DisplayTextAndWidth(toolkit::TCanvas& Canvas, int64_t& Width);
  // The display settings as they stand, viewing this label's texts.
  TDisplaySettings DisplaySettings() const;
};

// Registers "TNumLab" with the form reader (with the toolkit's classes and
// the names of TDisplay, TFrameStyle and TColorScheme), so that stored form
// descriptions can create labels and write their published properties.
void RegisterClasses();

} // namespace numlab
