#include "glyphcache/glyphcache.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>

namespace glyphcache {

template <class T> T& TGlyphCache::Remember(std::vector<T>& Items, size_t& Next, size_t Max, T Item) {
  if (Items.size() < Max) return Items.emplace_back(std::move(Item));
  T& Slot = Items[std::exchange(Next, (Next + 1) % Max)];
  Slot = std::move(Item);
  return Slot;
}

std::shared_ptr<TGlyphCache> TGlyphCache::Of(const QFont& Font) {
  // The caches in use, by their fonts' values. A cache goes when the last
  // holder lets it go and it is not among the Kept ones (the last 16 taken
  // into use), and takes its entry with it. Caches are taken on the GUI
  // thread, but a holder may let go on any thread (a toolkit font freed in
  // a worker), hence the lock; the registry is never destroyed, so a holder
  // that outlives the others at exit still finds it.
  using TKey = std::tuple<QString, int, int>;
  static auto& Lock = *new std::mutex;
  static auto& Caches = *new std::map<TKey, std::weak_ptr<TGlyphCache>>;
  constexpr size_t MaxKept = 16;
  static auto& Kept = *new std::vector<std::shared_ptr<TGlyphCache>>;
  // The last fonts asked for, with their caches: most askers hold a font
  // equal to one just asked for (often the very same shared font), which
  // QFont's comparison tells far sooner than its key.
  struct TRecent {
    QFont Font;
    std::weak_ptr<TGlyphCache> Cache;
  };
  constexpr size_t MaxRecent = 4;
  static auto& Recent = *new std::vector<TRecent>;
  static size_t NextRecent = 0;
  const auto Same = [](const QFont& A, const QFont& B) {
    return A == B && A.styleStrategy() == B.styleStrategy() && A.hintingPreference() == B.hintingPreference();
  };

  std::shared_ptr<TGlyphCache> Dropped; // released after the lock, which its going takes
  const std::lock_guard<std::mutex> Guard(Lock);
  for (const TRecent& R : Recent)
    if (Same(R.Font, Font))
      if (std::shared_ptr<TGlyphCache> Cache = R.Cache.lock()) return Cache;
  TKey Key{Font.key(), static_cast<int>(Font.styleStrategy()), static_cast<int>(Font.hintingPreference())};
  std::weak_ptr<TGlyphCache>& Entry = Caches[Key];
  std::shared_ptr<TGlyphCache> Cache = Entry.lock();
  if (!Cache) {
    Cache = std::shared_ptr<TGlyphCache>(new TGlyphCache(Font), [Key](TGlyphCache* Gone) {
      {
        // Unless the values have a cache again already.
        const std::lock_guard<std::mutex> Guard(Lock);
        const auto It = Caches.find(Key);
        if (It != Caches.end() && It->second.expired()) Caches.erase(It);
      }
      delete Gone;
    });
    Entry = Cache;
  }
  Remember(Recent, NextRecent, MaxRecent, TRecent{Font, Cache});
  if (std::find(Kept.begin(), Kept.end(), Cache) == Kept.end()) {
    if (Kept.size() == MaxKept) {
      Dropped = std::move(Kept.front());
      Kept.erase(Kept.begin());
    }
    Kept.push_back(Cache);
  }
  return Cache;
}

TGlyphCache::TGlyphCache(const QFont& Font) : F(Font) {}

bool TGlyphCache::IsSimpleText(const QString& S) {
  for (const QChar C : S) {
    const char16_t U = C.unicode();
    if (U >= 128 || SimpleChars.find(static_cast<char>(U)) == std::string_view::npos) return false;
  }
  return true;
}

namespace {

// One line of Text in Font, left to right, as QPainter::drawText lays a
// single line out.
struct TLaidOut {
  QList<QGlyphRun> Runs;
  qreal Advance = 0;
  qreal Ascent = 0;
  qreal Descent = 0;
  bool Valid = false;
};
TLaidOut LayOut(const QString& Text, const QFont& Font) {
  QTextLayout Layout(Text, Font);
  QTextOption Option;
  Option.setWrapMode(QTextOption::NoWrap);
  Option.setTextDirection(Qt::LeftToRight);
  Layout.setTextOption(Option);
  Layout.beginLayout();
  QTextLine Line = Layout.createLine();
  if (Line.isValid()) Line.setLineWidth(0x01000000);
  Layout.endLayout();
  TLaidOut Out;
  if (!Line.isValid()) return Out;
  Out.Runs = Layout.glyphRuns();
  Out.Advance = Line.horizontalAdvance();
  Out.Ascent = Line.ascent();
  Out.Descent = Line.descent();
  Out.Valid = true;
  return Out;
}

} // namespace

bool TGlyphCache::Simple() {
  if (SimpleState != TSimple::Unknown) return SimpleState == TSimple::Yes;
  SimpleState = TSimple::No;
  // Lines drawn under, over or through a text span it whole.
  if (F.underline() || F.overline() || F.strikeOut()) return false;
  // Every ordered pair of the characters once (a de Bruijn sequence: each
  // character, then it in front of every later one; the first again at the
  // end), laid out as a text is measured or drawn. Each character must have
  // one glyph wherever it stands, every occurrence the same advance, and
  // each glyph must stand where the advances of those in front of it put it.
  const std::string_view Chars = SimpleChars;
  const size_t K = Chars.size();
  QString Text;
  for (size_t A = 0; A < K; ++A) {
    Text += QChar(Chars[A]);
    for (size_t B = A + 1; B < K; ++B) {
      Text += QChar(Chars[A]);
      Text += QChar(Chars[B]);
    }
  }
  Text += QChar(Chars[0]);
  std::vector<bool> Pairs(K * K);
  for (qsizetype I = 0; I + 1 < Text.size(); ++I)
    Pairs[Chars.find(static_cast<char>(Text[I].unicode())) * K +
          Chars.find(static_cast<char>(Text[I + 1].unicode()))] = true;
  if (std::find(Pairs.begin(), Pairs.end(), false) != Pairs.end()) return false;

  const TLaidOut Laid = LayOut(Text, F);
  if (!Laid.Valid || Laid.Runs.size() != 1) return false;
  const QList<quint32> Indexes = Laid.Runs.front().glyphIndexes();
  const QList<QPointF> Positions = Laid.Runs.front().positions();
  if (Indexes.size() != Text.size() || Positions.size() != Text.size()) return false;
  std::array<bool, 128> Seen{};
  bool Whole = true;
  for (qsizetype I = 0; I + 1 < Text.size(); ++I) {
    const auto C = static_cast<size_t>(Text[I].unicode());
    const qreal Advance = Positions[I + 1].x() - Positions[I].x();
    if (!(Advance >= 0 && Advance <= 1000)) return false;
    if (!Seen[C]) {
      Seen[C] = true;
      Glyphs[C] = {Indexes[I], Advance};
      Whole = Whole && Advance == std::floor(Advance);
    }
    if (Glyphs[C].Index != Indexes[I] || Glyphs[C].Advance != Advance || Positions[I].y() != Positions.front().y())
      return false;
  }
  Raw = Laid.Runs.front().rawFont();
  Ascent = Laid.Ascent;
  Descent = Laid.Descent;
  // The first glyph stands at the line's left end.
  if (Positions.front().x() != 0 || Positions.front().y() != Ascent) return false;
  WholePixels = Whole;
  SimpleState = TSimple::Yes;
  return true;
}

std::optional<qreal> TGlyphCache::CharAdvance(QChar C) {
  if (C.unicode() >= Advances.size()) return std::nullopt;
  if (!AdvancesMeasured) {
    Advances.fill(std::numeric_limits<float>::quiet_NaN());
    AdvancesMeasured = true;
  }
  float& Advance = Advances[C.unicode()];
  // Measured as a text of one character, so that the font's letter and
  // word spacing count, as they do in every text laid out.
  if (std::isnan(Advance)) Advance = static_cast<float>(QFontMetricsF(F).horizontalAdvance(QString(C)));
  return Advance;
}

qreal TGlyphCache::FitSlack() {
  if (Slack == 0) {
    Slack = QFontMetricsF(F).averageCharWidth();
    // Spacing is added to each character and word: a sum strays by it too.
    if (F.letterSpacingType() == QFont::AbsoluteSpacing) Slack += std::fabs(F.letterSpacing());
    Slack += std::fabs(F.wordSpacing());
    if (!(Slack > 0)) Slack = 1;
  }
  return Slack;
}

int TGlyphCache::Width(const QString& S) {
  if (IsSimpleText(S) && Simple()) {
    qreal Sum = 0; // at most 1000 pixels a character
    for (const QChar C : S) Sum += Glyphs[C.unicode()].Advance;
    if (Sum <= std::numeric_limits<int>::max()) return static_cast<int>(std::lround(Sum));
  }
  for (const auto& [Text, Width] : Widths)
    if (Text == S) return Width;
  const int Width = QFontMetrics(F).horizontalAdvance(S);
  Remember(Widths, NextWidth, MaxWidths, std::pair<QString, int>(S, Width));
  return Width;
}

const TGlyphCache::TLine* TGlyphCache::Line(const QString& S) {
  if (S.size() > MaxLineLength) return nullptr;
  if (IsSimpleText(S) && Simple()) {
    QList<quint32> Indexes(S.size());
    QList<QPointF> Positions(S.size());
    qreal X = 0;
    qreal Advance = 0;
    for (qsizetype I = 0; I < S.size(); ++I) {
      const TGlyph& G = Glyphs[S[I].unicode()];
      Indexes[I] = G.Index;
      Positions[I] = QPointF(X, Ascent);
      X += G.Advance;
      // Trailing spaces hang beyond the advance that alignment goes by.
      if (S[I] != QLatin1Char(' ')) Advance = X;
    }
    SimpleLine.Run.setRawFont(Raw);
    SimpleLine.Run.setGlyphIndexes(Indexes);
    SimpleLine.Run.setPositions(Positions);
    SimpleLine.Advance = Advance;
    SimpleLine.Height = Ascent + Descent;
    return &SimpleLine;
  }
  for (const auto& [Text, Line] : Lines)
    if (Text == S) return Line ? &*Line : nullptr;
  const TLaidOut Laid = LayOut(S, F);
  std::optional<TLine> Line;
  if (Laid.Valid && Laid.Runs.size() == 1) Line = TLine{Laid.Runs.front(), Laid.Advance, Laid.Ascent + Laid.Descent};
  const auto& Kept = Remember(Lines, NextLine, MaxLines, std::pair<QString, std::optional<TLine>>(S, std::move(Line)));
  return Kept.second ? &*Kept.second : nullptr;
}

} // namespace glyphcache
