// Internal to the toolkit: conversions between the toolkit's values and Qt's.
// Included only by the toolkit's own .cpp files; not installed.
#pragma once

#include "toolkit/graphics.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace toolkit::detail {

// $00BBGGRR (after resolving system colours) to Qt's 0xAARRGGBB, opaque.
QRgb ToQRgb(TColor Color);
inline QColor ToQColor(TColor Color) { return QColor::fromRgb(ToQRgb(Color)); }
// Qt's 0xAARRGGBB to $00BBGGRR.
TColor FromQRgb(QRgb Rgb);

// The Qt font of a toolkit font: the mapped face, the pixel size of the
// height, the styles. Antialias false draws every glyph pixel in one colour.
QFont ToQFont(const TFont& Font, bool Antialias);

} // namespace toolkit::detail
