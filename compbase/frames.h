// What the components share: frame styles, colour schemes, the decimal
// separator choice, and the drawing of frames.
#pragma once

#include "compbase/enums.h"
#include "toolkit/graphics.h"

#include <cstdint>

namespace compbase {

// Draws a frame of one or two pixels whose outermost pixels are the columns
// Left..Right and the rows Top..Bottom (both ends included), with the pen's
// width and style as they are. It sets the pen colour (fsNone leaves the pen
// alone) and moves the pen position; callers rely on neither afterwards.
//
//   fsNone      nothing
//   fsSimple    an outline in OutlineColor (DrawSimpleFrame)
//   fsLowered   outer ring Shadow / Highlight, inner ring DarkShadow / Light
//   fsRaised    outer ring Highlight / DarkShadow, inner ring Light / Shadow
//   fsEmbossed  outer ring Highlight / Shadow, inner ring Shadow / Highlight
//   fsEngraved  outer ring Shadow / Highlight, inner ring Highlight / Shadow
// (each ring as top-left colour / bottom-right colour, see DrawBevelFrame).
// A style outside the enumeration draws nothing. With white, silver, gray
// and black for highlight, light, shadow and dark shadow:
//   fsLowered on (0, 0, 9, 5)  -> (9, 0) gray, (0, 5) white, (8, 1) black, (1, 4) silver
//   fsRaised on (0, 0, 9, 5)   -> (0, 0) white, (9, 5) black, (1, 1) silver, (8, 4) gray
//   fsSimple on (0, 0, 3, 2)   -> the ten border pixels of the 4 x 3 block in OutlineColor
//   fsNone                     -> no pixel, and the pen colour as it was
void DrawStyledFrame(toolkit::TCanvas& Canvas, TFrameStyle Style, int Left, int Top, int Right, int Bottom,
                     toolkit::TColor HighlightColor, toolkit::TColor LightColor, toolkit::TColor ShadowColor,
                     toolkit::TColor DarkShadowColor, toolkit::TColor OutlineColor);

// The closed one-pixel outline of the columns Left..Right and rows Top..Bottom
// in the canvas's current pen colour, corners included.
//   (0, 0, 3, 2) -> columns 0 and 3 of rows 0..2, rows 0 and 2 of columns 0..3
//   (2, 2, 2, 2) -> nothing: every line ends where it starts
void DrawSimpleFrame(toolkit::TCanvas& Canvas, int Left, int Top, int Right, int Bottom);

// Two concentric one-pixel rings, each split into a top-left and a
// bottom-right half; later lines overwrite earlier ones. For a rectangle at
// least four pixels wide and high:
//   row Top, column Left (rows Top..Bottom-1)             OuterTopLeftColor
//   column Right (rows Top+1..Bottom), row Bottom          OuterBottomRightColor
//   row Top+1, column Left+1 (rows Top+1..Bottom-2)       InnerTopLeftColor
//   column Right-1 (rows Top+2..Bottom-1), row Bottom-1    InnerBottomRightColor
// so in each ring the top-right corner takes the top-left colour and the
// bottom-left corner the bottom-right colour; nothing inside the inner ring
// is touched. Smaller rectangles get the same eight lines.
void DrawBevelFrame(toolkit::TCanvas& Canvas, int Left, int Top, int Right, int Bottom,
                    toolkit::TColor OuterTopLeftColor, toolkit::TColor OuterBottomRightColor,
                    toolkit::TColor InnerTopLeftColor, toolkit::TColor InnerBottomRightColor);

} // namespace compbase
