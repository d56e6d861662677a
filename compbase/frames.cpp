#include "compbase/frames.h"

#include <algorithm>
#include <cstdint>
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
  switch (Style) {
  case fsNone:
    break;
  case fsSimple:
    Canvas.Pen().SetColor(OutlineColor);
    DrawSimpleFrame(Canvas, Left, Top, Right, Bottom);
    break;
  case fsLowered:
    DrawBevelFrame(Canvas, Left, Top, Right, Bottom, ShadowColor, HighlightColor, DarkShadowColor,
                   LightColor);
    break;
  case fsRaised:
    DrawBevelFrame(Canvas, Left, Top, Right, Bottom, HighlightColor, DarkShadowColor, LightColor,
                   ShadowColor);
    break;
  case fsEmbossed:
    DrawBevelFrame(Canvas, Left, Top, Right, Bottom, HighlightColor, ShadowColor, ShadowColor,
                   HighlightColor);
    break;
  case fsEngraved:
    DrawBevelFrame(Canvas, Left, Top, Right, Bottom, ShadowColor, HighlightColor, HighlightColor,
                   ShadowColor);
    break;
  }
  // Any other value of Style draws nothing.
}

} // namespace compbase
