// Internal to the toolkit: conversions between the toolkit's values and Qt's.
// Included only by the toolkit's own .cpp files; not installed.
#pragma once

#include "toolkit/graphics.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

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

// The Qt font of a toolkit font: the mapped face, the pixel size of the
// height, the styles. Antialias false draws every glyph pixel in one colour.
QFont ToQFont(const TFont& Font, bool Antialias);

} // namespace toolkit::detail

namespace toolkit {

// What ToQFont made of a font's values: finding a font's face and loading it
// costs far more than the drawing of a short text, so the Qt font is kept
// (with the glyph data Qt loads into it) for as long as the values stay.
struct TFont::TQtFontCache {
  std::optional<QFont> Antialiased;
  std::optional<QFont> Aliased;
  // The widths of the texts last measured in the aliased font (a label
  // measures its captions and its value twice in every drawing), at most
  // MaxWidths of them, the oldest replaced first.
  static constexpr size_t MaxWidths = 16;
  std::vector<std::pair<QString, int>> Widths;
  size_t NextWidth = 0;

  // The pixels that the aliased font draws for a text: runs of columns
  // [X1, X2) in row Y, relative to the point (X, Y) that TextOut is given.
  // Aliased glyphs set whole pixels in the pen's colour, and at whole-pixel
  // positions Qt places them the same wherever the text starts, so a text's
  // pixels are found once and then set directly wherever it is drawn again.
  struct TRun {
    int Y, X1, X2;
  };
  struct TTextPixels {
    QString Text;
    std::vector<TRun> Runs;
  };
  // The texts drawn at least twice, at most MaxTexts, the oldest replaced
  // first; and the last texts drawn once, whose pixels are not kept (a
  // value shown once is not worth finding them).
  static constexpr size_t MaxTexts = 16;
  std::vector<TTextPixels> Texts;
  size_t NextText = 0;
  std::vector<QString> SeenOnce;
  size_t NextSeen = 0;
  // Where new texts are drawn to find their pixels: white on black, with a
  // painter kept open on it in this font (opening a painter and resolving
  // its font cost more than drawing a short text). The painter goes first.
  QImage Scratch;
  std::unique_ptr<QPainter> ScratchPainter;
  // Texts of the characters of SimpleChars (those of numbers) are measured
  // and drawn glyph by glyph, without shaping, when the font allows it: each
  // of those characters has a whole-pixel advance and a glyph of its own
  // whatever its neighbours, and no neighbour moves it (checked once per
  // font, by laying out every pair of them). SimpleGlyphs holds the runs of
  // each character's glyph once it has been drawn.
  static constexpr std::string_view SimpleChars = "0123456789+-.,E* ";
  enum class TSimple : uint8_t { Unknown, Yes, No };
  TSimple Simple = TSimple::Unknown;
  std::array<int, 128> SimpleAdvance{};
  std::array<std::optional<std::vector<TRun>>, 128> SimpleGlyphs;

  // The aliased font's ascent and line height, and the room left around a
  // text's advance on the scratch image, set with the painter.
  int Ascent = 0;
  int LineHeight = 0;
  int PadX = 0;
  int PadY = 0;
};

} // namespace toolkit
