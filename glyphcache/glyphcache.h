// Texts of numbers in a Qt font, laid out once and kept: the glyphs and
// advances that the toolkit's canvas and the Qt face's widgets measure and
// draw numbers with. Laying out a text (finding its font, shaping it) costs
// far more than drawing it, and a panel of values shows texts of the same
// few characters again and again; so each font's layout facts are kept in
// one TGlyphCache, shared by everyone who draws in that font.
//
// Texts of the characters of SimpleChars are laid out glyph by glyph, with
// no shaping, when the font allows it: each of those characters has one
// glyph and one advance wherever it stands, and no neighbour moves it
// (checked once per font, by laying out every ordered pair of them). Other
// texts are shaped by Qt, and the last few are kept.
//
// GUI thread only, as Qt's fonts are; nothing is locked.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace glyphcache {

class TGlyphCache {
public:
  // The cache of Font: the one in use for an equal font (same key, style
  // strategy and hinting), or a new one. A cache lives while someone holds
  // it, and the last few taken stay a while after.
  static std::shared_ptr<TGlyphCache> Of(const QFont& Font);

  explicit TGlyphCache(const QFont& Font);

  const QFont& Font() const { return F; }

  // The characters of numbers, laid out glyph by glyph in a simple font.
  static constexpr std::string_view SimpleChars = "0123456789+-.,E* ";
  static bool IsSimpleText(const QString& S);

  // Whether the font lays out texts of SimpleChars glyph by glyph; decided
  // on first use.
  bool Simple();
  // The advance of a character of SimpleChars (Simple() must hold).
  qreal SimpleAdvance(QChar C) const { return Glyphs[C.unicode()].Advance; }
  // Whether every advance of SimpleChars is a whole number of pixels
  // (Simple() must hold).
  bool WholePixelAdvances() const { return WholePixels; }

  // The advance of a character below 256 on its own, as QFontMetricsF
  // measures it; nothing for other characters.
  std::optional<qreal> CharAdvance(QChar C);
  // How far a shaped width may stray from the sum of its characters'
  // advances (kerning, shaping): an average character's width.
  qreal FitSlack();

  // The width of S as QFontMetrics measures it: summed glyph by glyph in a
  // simple font, else shaped (the last MaxWidths texts kept).
  int Width(const QString& S);

  // S laid out on one line, left to right, as QPainter::drawText lays it
  // out: its glyphs with their positions from the line's left end at the
  // top (the baseline at the font's ascent), the advance that alignment
  // goes by (without trailing spaces), and the line's height (ascent and
  // descent). Nothing when
  // the line takes glyphs of more than one font, and for a text longer than
  // MaxLineLength characters (Qt's glyph runs of one layout cost time
  // quadratic in its length): those are the caller's to draw, as Qt draws
  // text.
  struct TLine {
    QGlyphRun Run;
    qreal Advance = 0;
    qreal Height = 0;
  };
  const TLine* Line(const QString& S);
  static constexpr qsizetype MaxLineLength = 1024;

private:
  template <class T> static T& Remember(std::vector<T>& Items, size_t& Next, size_t Max, T Item);

  QFont F;
  enum class TSimple : uint8_t { Unknown, Yes, No };
  TSimple SimpleState = TSimple::Unknown;
  bool WholePixels = false;
  struct TGlyph {
    quint32 Index = 0;
    qreal Advance = 0;
  };
  std::array<TGlyph, 128> Glyphs{};
  QRawFont Raw;
  qreal Ascent = 0, Descent = 0;

  std::array<float, 256> Advances{};
  bool AdvancesMeasured = false;
  qreal Slack = 0;

  static constexpr size_t MaxWidths = 16;
  std::vector<std::pair<QString, int>> Widths;
  size_t NextWidth = 0;

  // The line of the last simple text, and the last shaped ones.
  TLine SimpleLine;
  static constexpr size_t MaxLines = 16;
  std::vector<std::pair<QString, std::optional<TLine>>> Lines;
  size_t NextLine = 0;
};

} // namespace glyphcache
