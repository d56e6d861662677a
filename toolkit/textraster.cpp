#include "toolkit/textraster_p.h"

#include "toolkit/controls.h"
#include "toolkit/qtbridge_p.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QThread>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace toolkit::detail {

namespace {

// The caches are filled without a lock: only the GUI thread (that of the
// application object) measures and draws text.
void CheckTextThread() {
  const QCoreApplication* App = QCoreApplication::instance();
  if (App != nullptr && QThread::currentThread() != App->thread())
    throw EWrongThread("text can be measured and drawn only on the GUI thread, the one that created "
                       "the application object");
}

} // namespace

// --- The caches

TTextCache& TextCacheOf(const TFont& Font) { return *Font.FTextCache; }

std::shared_ptr<TTextCache> TextCacheFor(const std::string& Name, int Height, TFontStyles Style) {
  // The caches in use, by the values they are made of. A cache goes when the
  // last font with its values goes and it is not among the Kept ones (the
  // last 16 caches taken into use, so that controls made and freed again
  // and again do not set up their fonts every time), and takes its entry
  // with it: the registry holds only the caches in use however many values
  // a program goes through. The registry is never destroyed: a font that
  // outlives the others at exit still finds it. It is locked, as fonts are
  // made and freed on any thread; the caches it hands out are not (see the
  // top of textraster_p.h).
  using TKey = std::tuple<std::string, int, uint64_t>;
  static auto& Lock = *new std::mutex;
  static auto& Caches = *new std::map<TKey, std::weak_ptr<TTextCache>>;
  constexpr size_t MaxKept = 16;
  static auto& Kept = *new std::vector<std::shared_ptr<TTextCache>>;
  TKey Key{Name, Height, Style.Bits()};
  std::shared_ptr<TTextCache> Dropped; // released after the lock, which its going takes
  const std::lock_guard<std::mutex> Guard(Lock);
  std::weak_ptr<TTextCache>& Entry = Caches[Key];
  std::shared_ptr<TTextCache> Cache = Entry.lock();
  if (std::find(Kept.begin(), Kept.end(), Cache) == Kept.end()) {
    if (!Cache) {
      Cache = std::shared_ptr<TTextCache>(new TTextCache, [Key](TTextCache* Gone) {
        {
          // Unless the values have a cache again already (made after this
          // one's last font went).
          const std::lock_guard<std::mutex> Guard(Lock);
          const auto It = Caches.find(Key);
          if (It != Caches.end() && It->second.expired()) Caches.erase(It);
        }
        delete Gone;
      });
      Entry = Cache;
    }
    if (Kept.size() == MaxKept) {
      Dropped = std::move(Kept.front());
      Kept.erase(Kept.begin());
    }
    Kept.push_back(Cache);
  }
  return Cache;
}

QFont ToQFont(const TFont& Font, bool Antialias) {
  CheckTextThread();
  TTextCache& Cache = TextCacheOf(Font);
  if (!Antialias) {
    if (!Cache.Aliased) Cache.Aliased = glyphcache::TGlyphCache::Of(MakeQFont(Font, false));
    return Cache.Aliased->Font();
  }
  if (!Cache.Antialiased) Cache.Antialiased = MakeQFont(Font, true);
  return *Cache.Antialiased;
}

namespace {

// The glyphs and advances of the aliased font.
glyphcache::TGlyphCache& AliasedGlyphs(const TFont& Font) {
  TTextCache& Cache = TextCacheOf(Font);
  if (!Cache.Aliased) ToQFont(Font, false);
  return *Cache.Aliased;
}

} // namespace

// --- Measuring

namespace {

// Puts Item among Items, at most Max of them, in place of the oldest once
// they are full (Next says which that is); returns where it went.
template <class T> T& Remember(std::vector<T>& Items, size_t& Next, size_t Max, T Item) {
  if (Items.size() < Max) return Items.emplace_back(std::move(Item));
  T& Slot = Items[std::exchange(Next, (Next + 1) % Max)];
  Slot = std::move(Item);
  return Slot;
}

bool IsSimpleText(const QString& S) { return glyphcache::TGlyphCache::IsSimpleText(S); }

// Whether Font measures and draws the texts of SimpleChars glyph by glyph
// (see TTextCache::Simple); decided on first use, with the advances.
bool IsSimpleFont(const TFont& Font) {
  TTextCache& Cache = TextCacheOf(Font);
  if (Cache.Simple != TTextCache::TSimple::Unknown)
    return Cache.Simple == TTextCache::TSimple::Yes;
  Cache.Simple = TTextCache::TSimple::No;
  glyphcache::TGlyphCache& Glyphs = AliasedGlyphs(Font);
  if (!Glyphs.Simple() || !Glyphs.WholePixelAdvances()) return false;
  for (const char C : TTextCache::SimpleChars)
    Cache.SimpleAdvance[static_cast<size_t>(C)] = static_cast<int>(Glyphs.SimpleAdvance(QChar(C)));
  Cache.Simple = TTextCache::TSimple::Yes;
  return true;
}

} // namespace

int AliasedTextWidth(const TFont& Font, const QString& S) {
  CheckTextThread();
  TTextCache& Cache = TextCacheOf(Font);
  if (IsSimpleText(S) && IsSimpleFont(Font)) {
    int64_t Width = 0; // at most 1000 pixels a character
    for (const QChar C : S) Width += Cache.SimpleAdvance[C.unicode()];
    if (Width <= INT_MAX) return static_cast<int>(Width);
  }
  return AliasedGlyphs(Font).Width(S);
}

// --- Drawing

namespace {

using TTextPixels = TTextCache::TTextPixels;

// Texts longer than this, or whose drawing would need a larger scratch image,
// are drawn straight onto the image instead.
constexpr int MaxCachedTextLength = 256;
constexpr int64_t MaxScratchPixels = int64_t{1} << 20;

constexpr QRgb ScratchBlack = 0xFF000000u;
constexpr QRgb ScratchWhite = 0xFFFFFFFFu;

// The rows of a font's scratch image (its pixels asked for once: every
// bits() call checks whether the image is shared).
struct TScratchRows {
  uchar* Bits;
  qsizetype Bpl;
  explicit TScratchRows(TTextCache& Cache)
      : Bits(Cache.Scratch.bits()), Bpl(Cache.Scratch.bytesPerLine()) {}
  QRgb* operator()(int64_t Y) const { return reinterpret_cast<QRgb*>(Bits + Y * Bpl); }
};

// Draws S in the aliased Qt font onto Image at (X, Y) (the top of the text
// line), in Color, clipped to Clip.
void DrawTextDirectly(QImage& Image, const QFont& Font, int X, int Y, const QString& S, QRgb Color,
                      const QRect& Clip) {
  // Drawn on a copy of the clipped part and copied back: the image may be a
  // window's image with the window's painter open on it, and a device takes
  // one painter at a time. Whole-pixel shifts place the glyphs the same.
  if (Clip.isEmpty()) return;
  QImage Part = Image.copy(Clip);
  {
    QPainter P(&Part);
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setRenderHint(QPainter::TextAntialiasing, false);
    P.setFont(Font);
    P.setPen(QColor::fromRgb(Color));
    P.drawText(QPointF(static_cast<double>(X) - Clip.x(),
                       static_cast<double>(Y) - Clip.y() + QFontMetrics(Font).ascent()),
               S);
  }
  const qsizetype Bytes = static_cast<qsizetype>(Clip.width()) * 4;
  for (int Row = 0; Row < Clip.height(); ++Row)
    std::memcpy(Image.scanLine(Clip.y() + Row) + static_cast<qsizetype>(Clip.x()) * 4, Part.constScanLine(Row),
                static_cast<size_t>(Bytes));
}

TTextPixels* FindText(TTextCache& Cache, const QString& S) {
  for (TTextPixels& T : Cache.Texts)
    if (T.Text == S) return &T;
  return nullptr;
}

// Draws S on the font's scratch image, white on black, with room around its
// advance for glyphs that reach beyond it, inside a ring of one pixel that
// must stay black. Returns the room (ring included) at the top left of the
// scratch image and the text's origin in it, or nothing when the text is not
// to be drawn this way: too long, a pixel set only in part, or a glyph that
// reaches the ring (and might reach further than the room).
struct TScratchText {
  int64_t W, H;
  int OriginX, OriginY;
};
std::optional<TScratchText> DrawOnScratch(const TFont& Font, const QString& S) {
  TTextCache& Cache = TextCacheOf(Font);
  if (S.size() > MaxCachedTextLength) return std::nullopt;
  if (!Cache.ScratchPainter) {
    const QFont QtFont = ToQFont(Font, false);
    const QFontMetrics Metrics(QtFont);
    Cache.Ascent = Metrics.ascent();
    Cache.LineHeight = Metrics.height();
    Cache.PadX = std::max({0, -Metrics.minLeftBearing(), -Metrics.minRightBearing()}) + 2;
    Cache.PadY = 1;
  }
  const int64_t W = int64_t{AliasedTextWidth(Font, S)} + 2 * int64_t{Cache.PadX} + 2;
  const int64_t H = int64_t{Cache.LineHeight} + 2 * int64_t{Cache.PadY} + 2;
  if (W <= 2 || H <= 2 || W * H > MaxScratchPixels) return std::nullopt;
  if (Cache.Scratch.width() < W || Cache.Scratch.height() < H) {
    Cache.ScratchPainter.reset();
    Cache.Scratch =
        QImage(static_cast<int>(std::max<int64_t>(W, Cache.Scratch.width())),
               static_cast<int>(std::max<int64_t>(H, Cache.Scratch.height())), QImage::Format_RGB32);
  }
  if (!Cache.ScratchPainter) {
    Cache.ScratchPainter = std::make_unique<QPainter>(&Cache.Scratch);
    QPainter& P = *Cache.ScratchPainter;
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setRenderHint(QPainter::TextAntialiasing, false);
    P.setFont(ToQFont(Font, false));
    P.setPen(Qt::white);
  }
  const TScratchText T{W, H, Cache.PadX + 1, Cache.PadY + 1};
  const TScratchRows Row(Cache);
  for (int64_t Y = 0; Y < H; ++Y) std::fill_n(Row(Y), W, ScratchBlack);
  Cache.ScratchPainter->drawText(T.OriginX, T.OriginY + Cache.Ascent, S);

  // Every pixel black or white (no branch: the loops are vectorised), and
  // the ring black.
  QRgb Partial = 0;
  for (int64_t Y = 0; Y < H; ++Y) {
    const QRgb* R = Row(Y);
    for (int64_t X = 0; X < W; ++X) Partial |= (R[X] != ScratchBlack) & (R[X] != ScratchWhite);
  }
  QRgb Ring = 0;
  for (int64_t X = 0; X < W; ++X) Ring |= (Row(0)[X] ^ ScratchBlack) | (Row(H - 1)[X] ^ ScratchBlack);
  for (int64_t Y = 1; Y < H - 1; ++Y) Ring |= (Row(Y)[0] ^ ScratchBlack) | (Row(Y)[W - 1] ^ ScratchBlack);
  if (Partial != 0 || Ring != 0) return std::nullopt;
  return T;
}

// The runs of white pixels of a text on the scratch image (DrawOnScratch).
std::vector<TTextCache::TRun> RunsOnScratch(TTextCache& Cache, const TScratchText& T) {
  std::vector<TTextCache::TRun> Runs;
  const TScratchRows Row(Cache);
  constexpr uint64_t TwoBlack = uint64_t{ScratchBlack} << 32 | ScratchBlack;
  for (int64_t Y = 1; Y < T.H - 1; ++Y) {
    const QRgb* R = Row(Y);
    for (int64_t X = 1; X < T.W - 1;) {
      // four black pixels at a time (the last column is black, so a run
      // always ends within the row)
      uint64_t Four[2];
      if (X + 4 <= T.W &&
          (std::memcpy(Four, R + X, 16), (Four[0] ^ TwoBlack) == 0 && (Four[1] ^ TwoBlack) == 0)) {
        X += 4;
        continue;
      }
      if (R[X] == ScratchBlack) {
        ++X;
        continue;
      }
      const int64_t X1 = X;
      while (R[X] != ScratchBlack) ++X;
      Runs.push_back({static_cast<int>(Y - T.OriginY), static_cast<int>(X1 - T.OriginX),
                      static_cast<int>(X - T.OriginX)});
    }
  }
  return Runs;
}

// The runs of the glyph of a character of SimpleChars, drawn on first use;
// nullptr (and the font no longer counts as simple) when the glyph cannot be
// drawn that way.
const std::vector<TTextCache::TRun>* SimpleGlyph(const TFont& Font, QChar C) {
  TTextCache& Cache = TextCacheOf(Font);
  std::optional<std::vector<TTextCache::TRun>>& Glyph = Cache.SimpleGlyphs[C.unicode()];
  if (!Glyph) {
    const std::optional<TScratchText> T = DrawOnScratch(Font, QString(C));
    if (!T) {
      Cache.Simple = TTextCache::TSimple::No;
      return nullptr;
    }
    Glyph = RunsOnScratch(Cache, *T);
  }
  return &*Glyph;
}

void SetRuns(QImage& Image, const std::vector<TTextCache::TRun>& Runs, int X, int Y, QRgb Color,
             const TClip& Clip) {
  const qsizetype Bpl = Image.bytesPerLine();
  uchar* Bits = Image.bits();
  for (const TTextCache::TRun& R : Runs) {
    const int64_t Py = int64_t{Y} + R.Y;
    if (Py < Clip.Y1 || Py >= Clip.Y2) continue;
    const int64_t X1 = std::max(int64_t{X} + R.X1, Clip.X1);
    const int64_t X2 = std::min(int64_t{X} + R.X2, Clip.X2);
    QRgb* Line = reinterpret_cast<QRgb*>(Bits + Py * Bpl);
    if (X1 < X2) std::fill(Line + X1, Line + X2, Color);
  }
}

// Sets the pixels of Image under the white pixels of a text on the scratch
// image to Color, the text's origin at (X, Y).
void SetFromScratch(QImage& Image, TTextCache& Cache, const TScratchText& T, int X, int Y,
                    QRgb Color, const TClip& Clip) {
  const int64_t DX = int64_t{X} - T.OriginX; // image column of scratch column 0
  const int64_t DY = int64_t{Y} - T.OriginY;
  const int64_t X1 = std::max<int64_t>(0, Clip.X1 - DX);
  const int64_t X2 = std::min<int64_t>(T.W, Clip.X2 - DX);
  const int64_t Y1 = std::max<int64_t>(0, Clip.Y1 - DY);
  const int64_t Y2 = std::min<int64_t>(T.H, Clip.Y2 - DY);
  const qsizetype Bpl = Image.bytesPerLine();
  uchar* Bits = Image.bits();
  const TScratchRows Row(Cache);
  for (int64_t Sy = Y1; Sy < Y2; ++Sy) {
    const QRgb* Src = Row(Sy);
    QRgb* Dest = reinterpret_cast<QRgb*>(Bits + (Sy + DY) * Bpl) + DX;
    for (int64_t Sx = X1; Sx < X2; ++Sx) Dest[Sx] = Src[Sx] == ScratchWhite ? Color : Dest[Sx];
  }
}

} // namespace

// A text drawn before is set from its runs; a text seen for the second time
// has its runs found and kept; any other text is drawn on the scratch image
// and copied from there (a value shown once is not worth finding its runs).
void DrawAliasedText(QImage& Image, const TFont& Font, int X, int Y, const QString& S, QRgb Color, TClip Clip) {
  CheckTextThread();
  Clip.X1 = std::max<int64_t>(Clip.X1, 0);
  Clip.Y1 = std::max<int64_t>(Clip.Y1, 0);
  Clip.X2 = std::min<int64_t>(Clip.X2, Image.width());
  Clip.Y2 = std::min<int64_t>(Clip.Y2, Image.height());
  if (Clip.X1 >= Clip.X2 || Clip.Y1 >= Clip.Y2) return;
  TTextCache& Cache = TextCacheOf(Font);
  if (IsSimpleText(S) && IsSimpleFont(Font)) {
    // Glyph by glyph, each after the advances of those in front of it, once
    // every glyph of the text has its runs.
    if (std::all_of(S.begin(), S.end(), [&](QChar C) { return SimpleGlyph(Font, C) != nullptr; })) {
      int64_t At = X;
      for (const QChar C : S) {
        if (At >= INT32_MIN && At <= INT32_MAX)
          SetRuns(Image, *Cache.SimpleGlyphs[C.unicode()], static_cast<int>(At), Y, Color, Clip);
        At += Cache.SimpleAdvance[C.unicode()];
      }
      return;
    }
  }
  if (const TTextPixels* Known = FindText(Cache, S)) {
    SetRuns(Image, Known->Runs, X, Y, Color, Clip);
    return;
  }
  const std::optional<TScratchText> T = DrawOnScratch(Font, S);
  if (!T) {
    const QRect QtClip(static_cast<int>(Clip.X1), static_cast<int>(Clip.Y1),
                       static_cast<int>(Clip.X2 - Clip.X1), static_cast<int>(Clip.Y2 - Clip.Y1));
    DrawTextDirectly(Image, ToQFont(Font, false), X, Y, S, Color, QtClip);
    return;
  }
  const auto Seen = std::find(Cache.SeenOnce.begin(), Cache.SeenOnce.end(), S);
  if (Seen == Cache.SeenOnce.end()) {
    Remember(Cache.SeenOnce, Cache.NextSeen, TTextCache::MaxTexts, S);
    SetFromScratch(Image, Cache, *T, X, Y, Color, Clip);
    return;
  }
  Seen->clear(); // from now on among the texts with runs
  const TTextPixels& Kept = Remember(Cache.Texts, Cache.NextText, TTextCache::MaxTexts,
                                     TTextPixels{S, RunsOnScratch(Cache, *T)});
  SetRuns(Image, Kept.Runs, X, Y, Color, Clip);
}

} // namespace toolkit::detail
