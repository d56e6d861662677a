// The drawing of a TNumLab. No half-drawn state is ever visible: an opaque
// label is drawn on a canvas whose image reaches the screen only after the
// paint, and a transparent one is composed in an off-screen bitmap and
// reaches the screen in one transfer.
#include "numlab/numlab.h"

#include "compbase/frames.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace numlab {

using namespace toolkit;

namespace {

// Brackets, a digit, a letter with a descender and accented capitals
// (Windows-1252): the tallest line a font can draw.
constexpr std::string_view ProbeText = "(8g]}\xDC\xC4\xA7";

// Columns are computed in 64 bits, so that no sum of sizes overflows, and
// then held near the bitmap, where the canvas's own arithmetic and loops stay
// small. A text column is held within Margin of the bitmap: a text narrower
// than that which starts further out shows nothing either way.
constexpr int64_t Margin = int64_t{1} << 20;

int TextColumn(int64_t X, int Width) {
  return static_cast<int>(std::clamp(X, -Margin, std::min<int64_t>(Width + Margin, INT32_MAX)));
}

// The column of a frame line or a rectangle's edge is held within three
// columns of the bitmap: the lines and fills still cover the same pixels of
// it, as a frame line reaches one column beyond its corner and the inner
// ring lies one column inside.
int ShapeColumn(int64_t X, int Width) {
  return static_cast<int>(std::clamp<int64_t>(X, -3, std::min<int64_t>(Width + int64_t{2}, INT32_MAX)));
}

// A caption in its normal look, or engraved when disabled: a white copy at
// CopyX, one row lower, under the gray text.
void DrawCaption(TCanvas& C, bool Enabled, TColor Color, int X, int CopyX, int Y, std::string_view Text) {
  if (Enabled) {
    C.Font().SetColor(Color);
    C.TextOut(X, Y, Text);
    return;
  }
  C.Brush().SetStyle(bsClear);
  C.Font().SetColor(clWhite);
  C.TextOut(CopyX, Y + 1, Text);
  C.Font().SetColor(clGray);
  C.TextOut(X, Y, Text);
}

} // namespace

void TNumLab::Paint() {
  // 1. A hidden label draws only in design mode.
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;

  // 2. The height of a text line in the label's font.
  TCanvas& Screen = Canvas();
  Screen.SetFont(Font());
  const int TH = Screen.TextHeight(ProbeText);

  // The layout is that of the label's whole size; the canvas clips what lies
  // beyond what it keeps of the label.
  const int W = std::max(Width(), 0);
  const int H = std::max(Height(), 0);
  const int64_t LS = FLeftSpace;
  const int64_t LW = FLabelWidth;
  const auto X = [W](int64_t Column) { return TextColumn(Column, W); };
  const auto Edge = [W](int64_t Column) { return ShapeColumn(Column, W); };
  const int Y = (H - TH) / 2; // truncating toward zero

  // The value text is formed before anything is drawn, so that an exception
  // of OnBeforeDisplay leaves the label as it was. Its width is that of the
  // label's font on any canvas.
  int64_t WV = 0;
  const std::string Text = DisplayTextAndWidth(Screen, WV);
  // R, exactly inside the frame's inner ring.
  const TRect R{Edge(LS + 3), 2, Edge(LS + LW - 1), H - 3};

  // Steps 4 to 10 on C. ValueOnly: only R is to be drawn, which step 10
  // fills whole, so the steps before it are left out.
  const auto Compose = [&](TCanvas& C, bool ValueOnly) {
    if (!ValueOnly) {
      // 4. Background: white for a transparent label, which the AND
      // transfer leaves out.
      const TColor Back = FTransparent ? clWhite : FColorOutBakG;
      C.Pen().SetColor(Back);
      C.Brush().SetColor(Back);
      C.Rectangle(0, 0, W, H);

      // 5. Left text.
      const int64_t WL = C.TextWidth(FLeftText);
      int64_t XL = 7;
      if (FLeftTextAlignment == taRightJustify) XL = LS - WL - 5;
      if (FLeftTextAlignment == taCenter) XL = (LS - WL) / 2;
      DrawCaption(C, FEnabled, FColorOutText, X(XL), X(XL + 1), Y, FLeftText);

      // 6. Right text; the white copy of a right-justified one lies one pixel
      // to the left.
      const int64_t WR = C.TextWidth(FRightText);
      int64_t XR = LS + LW + 7;
      if (FRightTextAlignment == taRightJustify) XR = W - WR - 6;
      if (FRightTextAlignment == taCenter) XR = (W - LS - LW - WR) / 2 + LS + LW + 1;
      DrawCaption(C, FEnabled, FColorOutText, X(XR),
                  X(FRightTextAlignment == taRightJustify ? XR - 1 : XR + 1), Y, FRightText);
    }

    // 7. The frame of the value box, in fixed colours whatever ColorScheme
    // says; the brush becomes solid again for step 10.
    C.Brush().SetColor(FColorLabBakG);
    if (!ValueOnly)
      compbase::DrawStyledFrame(C, FFrameStyle, Edge(LS + 1), 0, Edge(LS + LW), H - 2, clWhite, clSilver, clGray,
                                clBlack, clBlack);

    // 8. to 10. The value text, unless the label is Empty: R is filled with
    // ColorLabBakG and the text drawn clipped to it.
    if (!FEmpty) {
      C.Font().SetColor(FEnabled ? FColorLabText : clBtnShadow);
      int64_t XV = LS + 4;
      if (FAlignment == taRightJustify) XV = LS + LW - WV - 2;
      if (FAlignment == taCenter) XV = LS + (LW - WV) / 2 + 2;
      C.TextRect(R, X(XV), Y, Text);
    }
  };

  if (!FTransparent) {
    // 11. An opaque label replaces every pixel of its area, so it is drawn
    // straight on the canvas: nothing of it reaches the screen before the
    // paint is over (the window shows its image only after its paint pass,
    // a surface only after Paint), as with a transfer of a whole bitmap.
    const TRect Clip = Screen.ClipRect();
    const bool ValueOnly = !FEmpty && Clip.Left >= R.Left && Clip.Top >= R.Top && Clip.Right <= R.Right &&
                           Clip.Bottom <= R.Bottom;
    // The pen and brush a new bitmap's canvas would start with.
    Screen.Pen().SetStyle(psSolid);
    Screen.Pen().SetWidth(1);
    Screen.Brush().SetStyle(bsSolid);
    Screen.SetCopyMode(SRCCOPY);
    Compose(Screen, ValueOnly);
    return;
  }

  // 3. A transparent label is composed in a bitmap (released on every way
  // out) and ANDed over what is on the screen.
  TBitmap Bitmap;
  Bitmap.SetWidth(std::min(Width(), MaxSurfaceExtent));
  Bitmap.SetHeight(std::min(Height(), MaxSurfaceExtent));
  TCanvas& C = Bitmap.Canvas();
  C.SetFont(Font());
  Compose(C, false);

  // 11. Transfer. The label first erases its value box on the screen, since
  // a direct paint finds the old value there.
  const TColor Erase = FColorLabText == clBlack ? FColorLabBakG : clWhite;
  Screen.Pen().SetColor(Erase);
  Screen.Brush().SetColor(Erase);
  Screen.Rectangle(Edge(LS + 2), 2, Edge(LS + LW), H - 2);
  Screen.SetCopyMode(SRCAND);
  Screen.Draw(0, 0, Bitmap);
  // 12. The bitmap goes with this scope.
}

} // namespace numlab
