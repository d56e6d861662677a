// Whether a widget's texts may be drawn from the glyph cache
// (glyphcache.h) in place of the style's text drawing. Not installed.
#pragma once

class QStyle;
class QWidget;

namespace numwidgets {

// Whether Style, for Widget (may be null), draws an enabled item's or
// label's text as Qt's own styles do: in the palette's colour of the role,
// laid out by QPainter or QTextLayout on one line. A style sheet or a
// program's own style may draw otherwise, and is left to draw.
bool StyleDrawsPlainText(const QStyle* Style, const QWidget* Widget);

} // namespace numwidgets
