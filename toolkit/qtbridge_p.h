// Internal to the toolkit: conversions between the toolkit's values and Qt's.
// Included only by the toolkit's own .cpp files; not installed.
#pragma once

#include "toolkit/graphics.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace toolkit::detail {

// $00BBGGRR (after resolving system colours) to Qt's 0xAARRGGBB, opaque.
QRgb ToQRgb(TColor Color);
inline QColor ToQColor(TColor Color) { return QColor::fromRgb(ToQRgb(Color)); }
// Qt's 0xAARRGGBB to $00BBGGRR.
TColor FromQRgb(QRgb Rgb);

// The geometry handed to Qt for a control's bounds (kept as they were
// written). Qt computes right and bottom edges in int and takes no size above
// QWIDGETSIZE_MAX (2^24 - 1), so a size is held within that and a position
// within +-2^24, far off any screen; bounds inside those limits pass as they
// are, and no sum of them overflows in Qt, however deep controls are nested.
inline QRect ToQtGeometry(int64_t Left, int64_t Top, int64_t Width, int64_t Height) {
  constexpr int64_t MaxSize = (int64_t{1} << 24) - 1;
  constexpr int64_t MaxPos = int64_t{1} << 24;
  return QRect(static_cast<int>(std::clamp(Left, -MaxPos, MaxPos)),
               static_cast<int>(std::clamp(Top, -MaxPos, MaxPos)),
               static_cast<int>(std::clamp<int64_t>(Width, 0, MaxSize)),
               static_cast<int>(std::clamp<int64_t>(Height, 0, MaxSize)));
}

// A rectangle in 64 bits: a control's stored bounds may reach past the int
// range at their right or bottom edge.
struct TArea {
  int64_t Left, Top, Width, Height;
};

// Where a window of Width x Height (frame included) goes when it is centred
// on Over (a screen's available area, or the main form's bounds), kept within
// Available, the screen area that windows may take (without task bars and
// docks): pushed back inside where it would stick out, and to Available's
// left or top edge where it is wider or higher than Available.
//   Over = Available = {0, 0, 800, 600}, 200 x 100 -> (300, 250)
//   Over = Available = {0, 0, 512, 384}, 668 x 300 -> (0, 42)   (not (-78, 42))
//   Over {700, 0, 300, 200} in Available {0, 0, 800, 600}, 200 x 100 -> (600, 50)
inline QPoint CentredWindowPosition(const TArea& Over, const TArea& Available, int Width, int Height) {
  const auto Place = [](int64_t OverStart, int64_t OverSize, int64_t AreaStart, int64_t AreaSize,
                        int64_t Size) {
    const int64_t Centred = OverStart + (OverSize - Size) / 2;
    const int64_t Last = AreaStart + AreaSize - Size; // the last start that keeps the window inside
    return static_cast<int>(std::clamp<int64_t>(std::max(std::min(Centred, Last), AreaStart), INT_MIN, INT_MAX));
  };
  return {Place(Over.Left, Over.Width, Available.Left, Available.Width, Width),
          Place(Over.Top, Over.Height, Available.Top, Available.Height, Height)};
}

// The Qt font of a toolkit font: the mapped face, the pixel size of the
// height, the styles. Antialias false draws every glyph pixel in one colour.
// Made once for the font's values (textraster.cpp); GUI thread only.
QFont ToQFont(const TFont& Font, bool Antialias);

} // namespace toolkit::detail
