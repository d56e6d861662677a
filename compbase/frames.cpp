#include "compbase/frames.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

namespace compbase {

using toolkit::TCanvas;
using toolkit::TColor;

namespace {

// V + D, held at the ends of the int range: a frame at the edge of the
// coordinate range must not overflow when its lines run one pixel further.
int Shift(int V, int D) {
  const int64_t R = int64_t{V} + D;
  return static_cast<int>(
      std::clamp<int64_t>(R, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void DrawSimpleFrame(TCanvas& Canvas, int Left, int Top, int Right, int Bottom) {
  Canvas.MoveTo(Left, Top);
  Canvas.LineTo(Left, Bottom);
  Canvas.LineTo(Right, Bottom);
  Canvas.LineTo(Right, Top);
  Canvas.LineTo(Left, Top);
}

void DrawBevelFrame(TCanvas& Canvas, int Left, int Top, int Right, int Bottom, TColor OuterTopLeftColor,
                    TColor OuterBottomRightColor, TColor InnerTopLeftColor, TColor InnerBottomRightColor) {
  // The line ends lie one pixel beyond the corners they must reach, since
  // LineTo leaves out its end point.
  Canvas.Pen().SetColor(OuterTopLeftColor);
  Canvas.MoveTo(Left, Bottom);
  Canvas.LineTo(Left, Top);
  Canvas.LineTo(Shift(Right, 1), Top);

  Canvas.MoveTo(Right, Shift(Top, 1));
  Canvas.Pen().SetColor(OuterBottomRightColor);
  Canvas.LineTo(Right, Bottom);
  Canvas.LineTo(Shift(Left, -1), Bottom);

  Canvas.Pen().SetColor(InnerTopLeftColor);
  Canvas.MoveTo(Shift(Left, 1), Shift(Bottom, -1));
  Canvas.LineTo(Shift(Left, 1), Shift(Top, 1));
  Canvas.LineTo(Right, Shift(Top, 1));

  Canvas.MoveTo(Shift(Right, -1), Shift(Top, 2));
  Canvas.Pen().SetColor(InnerBottomRightColor);
  Canvas.LineTo(Shift(Right, -1), Shift(Bottom, -1));
  Canvas.LineTo(Left, Shift(Bottom, -1));
}

void DrawStyledFrame(TCanvas& Canvas, TFrameStyle Style, int Left, int Top, int Right, int Bottom,
                     TColor HighlightColor, TColor LightColor, TColor ShadowColor, TColor DarkShadowColor,
                     TColor OutlineColor) {
  if (Style == fsSimple) {
    Canvas.Pen().SetColor(OutlineColor);
    DrawSimpleFrame(Canvas, Left, Top, Right, Bottom);
    return;
  }
  // The two-ring styles differ only in which colour each half-ring takes:
  // outer top-left, outer bottom-right, inner top-left, inner bottom-right.
  enum TRole : uint8_t { Highlight, Light, Shadow, DarkShadow };
  struct TBevel {
    TFrameStyle Style;
    TRole Rings[4];
  };
  static constexpr TBevel Bevels[] = {
      {fsLowered, {Shadow, Highlight, DarkShadow, Light}},
      {fsRaised, {Highlight, DarkShadow, Light, Shadow}},
      {fsEmbossed, {Highlight, Shadow, Shadow, Highlight}},
      {fsEngraved, {Shadow, Highlight, Highlight, Shadow}},
  };
  static_assert(std::size(Bevels) == fsEngraved - fsLowered + 1, "one row for every two-ring style");
  const TColor Colors[] = {HighlightColor, LightColor, ShadowColor, DarkShadowColor};
  for (const TBevel& B : Bevels)
    if (B.Style == Style)
      DrawBevelFrame(Canvas, Left, Top, Right, Bottom, Colors[B.Rings[0]], Colors[B.Rings[1]],
                     Colors[B.Rings[2]], Colors[B.Rings[3]]);
  // fsNone, and any value outside the enumeration, draws nothing.
}

} // namespace compbase
