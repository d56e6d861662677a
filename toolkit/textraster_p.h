// Internal to the toolkit: how a canvas measures and draws text, and what it
// keeps per font for that. Included only by the toolkit's own .cpp files;
// not installed.
//
// Text is drawn with the font's aliased Qt font. Finding a font's face and
// loading it costs far more than drawing a short text, and a label measures
// and draws the same few texts again and again; so the Qt fonts, their
// glyphs and advances (a glyphcache::TGlyphCache, shared with every other
// user of the Qt font) and the pixels of texts drawn before are kept in a
// TTextCache, one for every name, height and style in use, shared by all
// fonts with those values.
//
// GUI thread only: the caches are filled while text is measured or drawn,
// without a lock, and Qt's fonts belong to the GUI thread; the entry points
// below throw EWrongThread on another thread. Fonts themselves may be made,
// copied and freed on any thread (a bitmap in a worker thread has a canvas
// font): the registry that hands out the caches is locked.
#pragma once

#include "glyphcache/glyphcache.h"
#include "toolkit/graphics.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace toolkit::detail {

// What drawing with one name, height and style needs, kept for as long as a
// font with those values exists (and a while after: see TextCacheFor).
struct TTextCache {
  std::optional<QFont> Antialiased;
  // The aliased font with its glyphs, advances and the widths of the texts
  // last measured (a label measures its captions and its value twice in
  // every drawing).
  std::shared_ptr<glyphcache::TGlyphCache> Aliased;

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
  // and drawn glyph by glyph, without shaping, when the font lays them out
  // glyph by glyph (see glyphcache.h) and each of their advances is a whole
  // number of pixels. SimpleGlyphs holds the runs of each character's glyph
  // once it has been drawn.
  static constexpr std::string_view SimpleChars = glyphcache::TGlyphCache::SimpleChars;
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

// The cache of fonts with these values: the one in use, or a new one.
std::shared_ptr<TTextCache> TextCacheFor(const std::string& Name, int Height, TFontStyles Style);

// Whether nothing has been made in a cache yet (a font may then take
// another cache of equal values instead).
inline bool Unused(const TTextCache& Cache) { return !Cache.Aliased && !Cache.Antialiased; }

// The cache of a font. Filling it changes none of the font's values, which
// is why a const font hands it out (as a mutable member would).
TTextCache& TextCacheOf(const TFont& Font);

// The Qt font of a font's values, made anew (ToQFont keeps it).
QFont MakeQFont(const TFont& Font, bool Antialias);

// The width of S in the aliased Qt font of Font, as QFontMetrics measures it.
int AliasedTextWidth(const TFont& Font, const QString& S);

// Where DrawAliasedText clips: columns X1..X2-1 and rows Y1..Y2-1 of the image.
struct TClip {
  int64_t X1, Y1, X2, Y2;
};

// Draws S as the aliased font of Font draws it at (X, Y) (the top of the
// text line), in Color, within Clip, on a 32-bit image.
void DrawAliasedText(QImage& Image, const TFont& Font, int X, int Y, const QString& S, QRgb Color, TClip Clip);

} // namespace toolkit::detail
