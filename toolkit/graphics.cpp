#include "toolkit/graphics.h"

#include "rtl/errors.h"
#include "toolkit/cp1252.h"
#include "toolkit/qtbridge_p.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

namespace toolkit {

// --- Colours

namespace {

struct TSystemColor {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
  TColor Fallback; // the classic desktop colour, used when there is no application
};

// System colour index -> where the application palette keeps it.
constexpr std::array<TSystemColor, 25> SystemColors = {{
    {QPalette::Active, QPalette::Button, 0xC8C8C8},            // clScrollBar
    {QPalette::Active, QPalette::Dark, 0x000000},              // clBackground
    {QPalette::Active, QPalette::Highlight, 0xD1B499},         // clActiveCaption
    {QPalette::Active, QPalette::Mid, 0xDBCDBF},               // clInactiveCaption
    {QPalette::Active, QPalette::Window, 0xF0F0F0},            // clMenu
    {QPalette::Active, QPalette::Base, 0xFFFFFF},              // clWindow
    {QPalette::Active, QPalette::Shadow, 0x646464},            // clWindowFrame
    {QPalette::Active, QPalette::WindowText, 0x000000},        // clMenuText
    {QPalette::Active, QPalette::WindowText, 0x000000},        // clWindowText
    {QPalette::Active, QPalette::HighlightedText, 0x000000},   // clCaptionText
    {QPalette::Active, QPalette::Window, 0xB4B4B4},            // clActiveBorder
    {QPalette::Active, QPalette::Window, 0xFCF7F4},            // clInactiveBorder
    {QPalette::Active, QPalette::Dark, 0xABABAB},              // clAppWorkSpace
    {QPalette::Active, QPalette::Highlight, 0xFF9933},         // clHighlight
    {QPalette::Active, QPalette::HighlightedText, 0xFFFFFF},   // clHighlightText
    {QPalette::Active, QPalette::Button, 0xF0F0F0},            // clBtnFace
    {QPalette::Active, QPalette::Dark, 0xA0A0A0},              // clBtnShadow
    {QPalette::Disabled, QPalette::Text, 0x6D6D6D},            // clGrayText
    {QPalette::Active, QPalette::ButtonText, 0x000000},        // clBtnText
    {QPalette::Inactive, QPalette::HighlightedText, 0x544E43}, // clInactiveCaptionText
    {QPalette::Active, QPalette::Light, 0xFFFFFF},             // clBtnHighlight
    {QPalette::Active, QPalette::Shadow, 0x696969},            // cl3DDkShadow
    {QPalette::Active, QPalette::Midlight, 0xE3E3E3},          // cl3DLight
    {QPalette::Active, QPalette::ToolTipText, 0x000000},       // clInfoText
    {QPalette::Active, QPalette::ToolTipBase, 0xE1FFFF},       // clInfoBk
}};

struct TColorName {
  const char* Name;
  TColor Color;
};

constexpr TColorName ColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clLtGray", clLtGray},
    {"clDkGray", clDkGray},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
};

struct TCharsetName {
  const char* Name;
  TFontCharset Charset;
};

constexpr TCharsetName CharsetNames[] = {
    {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},      {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},   {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},   {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},     {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
};

constexpr TColor SwapRB(uint32_t Rgb) { return ((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF); }

} // namespace

TColor ColorToRGB(TColor Color) {
  if ((Color & 0xFF000000) == 0xFF000000) {
    const uint32_t Index = Color & 0xFF;
    if (Index >= SystemColors.size()) return clBlack;
    const TSystemColor& S = SystemColors[Index];
    if (qGuiApp == nullptr) return S.Fallback;
    return SwapRB(QGuiApplication::palette().color(S.Group, S.Role).rgb() & 0xFFFFFF);
  }
  return Color & 0xFFFFFF;
}

bool IdentToColor(std::string_view Ident, TColor& Color) {
  for (const TColorName& N : ColorNames)
    if (SameText(N.Name, Ident)) {
      Color = N.Color;
      return true;
    }
  return false;
}

bool IdentToCharset(std::string_view Ident, TFontCharset& Charset) {
  for (const TCharsetName& N : CharsetNames)
    if (SameText(N.Name, Ident)) {
      Charset = N.Charset;
      return true;
    }
  return false;
}

namespace detail {

QRgb ToQRgb(TColor Color) { return 0xFF000000u | SwapRB(ColorToRGB(Color)); }

TColor FromQRgb(QRgb Rgb) { return SwapRB(Rgb & 0xFFFFFF); }

namespace {

struct TFaceMapping {
  const char* Name;
  const char* Face;
  QFont::StyleHint Hint;
};

constexpr TFaceMapping FaceMappings[] = {
    {"MS Sans Serif", "Liberation Sans", QFont::SansSerif},
    {"Microsoft Sans Serif", "Liberation Sans", QFont::SansSerif},
    {"MS Shell Dlg", "Liberation Sans", QFont::SansSerif},
    {"MS Shell Dlg 2", "Liberation Sans", QFont::SansSerif},
    {"Arial", "Liberation Sans", QFont::SansSerif},
    {"Tahoma", "Liberation Sans", QFont::SansSerif},
    {"Verdana", "Liberation Sans", QFont::SansSerif},
    {"Segoe UI", "Liberation Sans", QFont::SansSerif},
    {"Helvetica", "Liberation Sans", QFont::SansSerif},
    {"Courier", "Liberation Mono", QFont::Monospace},
    {"Courier New", "Liberation Mono", QFont::Monospace},
    {"Times New Roman", "Liberation Serif", QFont::Serif},
    {"MS Serif", "Liberation Serif", QFont::Serif},
};

} // namespace

namespace {

QFont MakeQFont(const TFont& Font, bool Antialias) {
  QFont Q;
  bool Mapped = false;
  for (const TFaceMapping& M : FaceMappings)
    if (SameText(M.Name, Font.Name())) {
      Q.setFamily(QString::fromLatin1(M.Face));
      Q.setStyleHint(M.Hint);
      Mapped = true;
      break;
    }
  if (!Mapped) Q.setFamily(Cp1252ToQString(Font.Name()));
  Q.setBold(Font.Style().Contains(fsBold));
  Q.setItalic(Font.Style().Contains(fsItalic));
  Q.setUnderline(Font.Style().Contains(fsUnderline));
  Q.setStrikeOut(Font.Style().Contains(fsStrikeOut));
  // Character widths add up as they are drawn one after the other.
  Q.setKerning(false);
  // Whole-pixel advances: a text is exactly as wide as its characters together.
  Q.setHintingPreference(QFont::PreferFullHinting);
  if (!Antialias) Q.setStyleStrategy(QFont::NoAntialias);
  const int Height = Font.Height();
  if (Height < 0) {
    Q.setPixelSize(-Height);
  } else if (Height > 0) {
    // A cell height: the largest character height whose cell fits in it.
    int Pixels = Height;
    Q.setPixelSize(Pixels);
    while (Pixels > 1 && QFontMetrics(Q).height() > Height) Q.setPixelSize(--Pixels);
  } else {
    Q.setPixelSize(12);
  }
  return Q;
}

} // namespace

QFont ToQFont(const TFont& Font, bool Antialias) {
  TFont::TQtFontCache& Cache = Font.QtFontCache();
  std::optional<QFont>& Q = Antialias ? Cache.Antialiased : Cache.Aliased;
  if (!Q) Q = MakeQFont(Font, Antialias);
  return *Q;
}

} // namespace detail

// --- TFont

TFont::TFont(const TFont& Other)
    : TPersistent(Other), FName(Other.FName), FHeight(Other.FHeight), FStyle(Other.FStyle),
      FColor(Other.FColor), FCharset(Other.FCharset), FPitch(Other.FPitch), FQtFontCache(Other.FQtFontCache) {
}

std::shared_ptr<TFont::TQtFontCache> TFont::QtFontCacheFor(const std::string& Name, int Height,
                                                           TFontStyles Style) {
  // The caches in use, by the values they are made of. A cache goes when the
  // last font with its values goes and it is not among the Kept ones (the
  // last 16 caches taken into use, so that controls made and freed again
  // and again do not set up their fonts every time), and takes its entry
  // with it: the registry holds only the caches in use however many values
  // a program goes through. The registry is never destroyed: a font that
  // outlives the others at exit still finds it.
  using TKey = std::tuple<std::string, int, uint64_t>;
  static auto& Lock = *new std::mutex;
  static auto& Caches = *new std::map<TKey, std::weak_ptr<TQtFontCache>>;
  constexpr size_t MaxKept = 16;
  static auto& Kept = *new std::vector<std::shared_ptr<TQtFontCache>>;
  TKey Key{Name, Height, Style.Bits()};
  std::shared_ptr<TQtFontCache> Dropped; // released after the lock, which its going takes
  const std::lock_guard<std::mutex> Guard(Lock);
  std::weak_ptr<TQtFontCache>& Entry = Caches[Key];
  std::shared_ptr<TQtFontCache> Cache = Entry.lock();
  if (std::find(Kept.begin(), Kept.end(), Cache) == Kept.end()) {
    if (!Cache) {
      Cache = std::shared_ptr<TQtFontCache>(new TQtFontCache, [Key](TQtFontCache* Gone) {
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

TFont& TFont::operator=(const TFont& Other) {
  if (this == &Other) return *this;
  if (SameAs(Other)) {
    // Equal values: the Qt fonts of either serve both.
    if (!FQtFontCache->Aliased && !FQtFontCache->Antialiased) FQtFontCache = Other.FQtFontCache;
    return *this;
  }
  FName = Other.FName;
  FHeight = Other.FHeight;
  FStyle = Other.FStyle;
  FColor = Other.FColor;
  FCharset = Other.FCharset;
  FPitch = Other.FPitch;
  FQtFontCache = Other.FQtFontCache; // the values are now Other's
  if (FOnChange) FOnChange();
  return *this;
}

bool TFont::SameAs(const TFont& Other) const {
  return FName == Other.FName && FHeight == Other.FHeight && FStyle == Other.FStyle &&
         FColor == Other.FColor && FCharset == Other.FCharset && FPitch == Other.FPitch;
}

void TFont::Changed() {
  if (FOnChange) FOnChange();
}

void TFont::SetName(std::string_view Value) {
  if (Value.empty() || Value == FName) return;
  FName = Value;
  FQtFontCache = QtFontCacheFor(FName, FHeight, FStyle); // a value the Qt fonts are made of
  Changed();
}

void TFont::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  FQtFontCache = QtFontCacheFor(FName, FHeight, FStyle); // a value the Qt fonts are made of
  Changed();
}

namespace {

// a * b / c rounded half away from zero, as the toolkit converts sizes.
int MulDiv(int A, int B, int C) {
  const long long P = static_cast<long long>(A) * B;
  const long long Q = (std::llabs(P) * 2 + C) / (2LL * C);
  return static_cast<int>(P < 0 ? -Q : Q);
}

} // namespace

int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }

void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, PixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  FQtFontCache = QtFontCacheFor(FName, FHeight, FStyle); // a value the Qt fonts are made of
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TFont::SetCharset(TFontCharset Value) {
  if (Value == FCharset) return;
  FCharset = Value;
  Changed();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Value == FPitch) return;
  FPitch = Value;
  Changed();
}

void TFont::Assign(TPersistent* Source) {
  if (auto* Other = dynamic_cast<TFont*>(Source)) {
    *this = *Other;
    return;
  }
  TPersistent::Assign(Source);
}

// --- TPen, TBrush

void TPen::Assign(TPersistent* Source) {
  if (auto* Other = dynamic_cast<TPen*>(Source)) {
    FColor = Other->FColor;
    FWidth = Other->FWidth;
    FStyle = Other->FStyle;
    return;
  }
  TPersistent::Assign(Source);
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* Other = dynamic_cast<TBrush*>(Source)) {
    FColor = Other->FColor;
    FStyle = Other->FStyle;
    return;
  }
  TPersistent::Assign(Source);
}

// --- TCanvas

namespace {

// Writes one pixel of a 32-bit image, clipped.
void PutPixel(QImage& Image, int X, int Y, QRgb Rgb) {
  if (X < 0 || Y < 0 || X >= Image.width() || Y >= Image.height()) return;
  reinterpret_cast<QRgb*>(Image.scanLine(Y))[X] = Rgb;
}

// Fills columns X1..X2-1, rows Y1..Y2-1 of a 32-bit image, clipped.
void FillPixels(QImage& Image, int X1, int Y1, int X2, int Y2, QRgb Rgb) {
  if (X1 < 0) X1 = 0;
  if (Y1 < 0) Y1 = 0;
  if (X2 > Image.width()) X2 = Image.width();
  if (Y2 > Image.height()) Y2 = Image.height();
  if (X1 >= X2 || Y1 >= Y2) return;
  // bits() once: every scanLine() call would check the image's sharing anew.
  const qsizetype Bpl = Image.bytesPerLine();
  uchar* Bits = Image.bits();
  for (int Y = Y1; Y < Y2; ++Y) {
    QRgb* Line = reinterpret_cast<QRgb*>(Bits + Y * Bpl);
    std::fill(Line + X1, Line + X2, Rgb);
  }
}

} // namespace

// The canvas draws on 32-bit images (RGB32, ARGB32) only.
bool TCanvas::HasImage() const { return FImage != nullptr && !FImage->isNull() && FImage->depth() == 32; }

void TCanvas::Changed() const {
  if (FOnChange) FOnChange();
}

int TCanvas::Width() const { return FImage != nullptr ? FImage->width() : 0; }

int TCanvas::Height() const { return FImage != nullptr ? FImage->height() : 0; }

void TCanvas::LineTo(int X, int Y) {
  const TPoint From = FPenPos;
  FPenPos = {X, Y};
  if (!HasImage() || FPen.Style() == psClear) return;
  const QRgb Rgb = detail::ToQRgb(FPen.Color());
  const int W = FPen.Width();
  const auto Plot = [&](long long Px, long long Py) {
    if (W == 1) {
      PutPixel(*FImage, static_cast<int>(Px), static_cast<int>(Py), Rgb);
    } else {
      const int Left = static_cast<int>(Px) - W / 2, Top = static_cast<int>(Py) - W / 2;
      FillPixels(*FImage, Left, Top, Left + W, Top + W, Rgb);
    }
  };
  // Positions are taken in 64 bits: the ends may lie anywhere in the int range.
  const long long X0 = From.X, Y0 = From.Y, X1 = X, Y1 = Y;
  if (Y0 == Y1 || X0 == X1) {
    // Horizontal or vertical (what frames draw): only the part near the image
    // is walked, so far-away ends cost nothing.
    const long long Margin = W;
    const bool Horizontal = Y0 == Y1;
    const long long Start = Horizontal ? X0 : Y0, End = Horizontal ? X1 : Y1;
    const long long Limit = (Horizontal ? FImage->width() : FImage->height()) + Margin;
    const long long Step = Start < End ? 1 : -1;
    // The pixels Start, Start + Step, ... up to, not including, End.
    long long Lo = Step > 0 ? Start : End + 1, Hi = Step > 0 ? End - 1 : Start;
    Lo = std::max(Lo, -Margin);
    Hi = std::min(Hi, Limit);
    if (W == 1 && Lo <= Hi) {
      // A one-pixel line is a span of pixels: filled at once, clipped as the
      // single pixels would be.
      if (Horizontal)
        FillPixels(*FImage, static_cast<int>(Lo), static_cast<int>(Y0), static_cast<int>(Hi + 1),
                   static_cast<int>(std::min<long long>(Y0 + 1, INT_MAX)), Rgb);
      else
        FillPixels(*FImage, static_cast<int>(X0), static_cast<int>(Lo),
                   static_cast<int>(std::min<long long>(X0 + 1, INT_MAX)), static_cast<int>(Hi + 1), Rgb);
    } else {
      for (long long P = Lo; P <= Hi; ++P) Horizontal ? Plot(P, Y0) : Plot(X0, P);
    }
  } else {
    // Bresenham's line from the pen position up to, not including, (X, Y).
    const long long Dx = std::llabs(X1 - X0);
    const long long Dy = -std::llabs(Y1 - Y0);
    const long long Sx = X0 < X1 ? 1 : -1;
    const long long Sy = Y0 < Y1 ? 1 : -1;
    long long Err = Dx + Dy;
    long long Px = X0, Py = Y0;
    while (Px != X1 || Py != Y1) {
      Plot(Px, Py);
      const long long E2 = 2 * Err;
      if (E2 >= Dy) {
        Err += Dy;
        Px += Sx;
      }
      if (E2 <= Dx) {
        Err += Dx;
        Py += Sy;
      }
    }
  }
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  if (!HasImage() || X2 == X1 || Y2 == Y1) return;
  if (FPen.Style() == psClear) {
    if (FBrush.Style() != bsClear)
      FillPixels(*FImage, X1, Y1, X2 - 1, Y2 - 1, detail::ToQRgb(FBrush.Color()));
    Changed();
    return;
  }
  if (FBrush.Style() != bsClear)
    FillPixels(*FImage, X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, detail::ToQRgb(FBrush.Color()));
  const QRgb Pen = detail::ToQRgb(FPen.Color());
  FillPixels(*FImage, X1, Y1, X2, Y1 + 1, Pen);
  FillPixels(*FImage, X1, Y2 - 1, X2, Y2, Pen);
  FillPixels(*FImage, X1, Y1, X1 + 1, Y2, Pen);
  FillPixels(*FImage, X2 - 1, Y1, X2, Y2, Pen);
  Changed();
}

void TCanvas::FillRect(const TRect& R) {
  if (!HasImage() || FBrush.Style() == bsClear) return;
  FillPixels(*FImage, R.Left, R.Top, R.Right, R.Bottom, detail::ToQRgb(FBrush.Color()));
  Changed();
}

namespace {

// The width of S in the aliased Qt font of Font, as QFontMetrics measures it.
// Puts Item among Items, at most Max of them, in place of the oldest once
// they are full (Next says which that is); returns where it went.
template <class T> T& Remember(std::vector<T>& Items, size_t& Next, size_t Max, T Item) {
  if (Items.size() < Max) return Items.emplace_back(std::move(Item));
  T& Slot = Items[std::exchange(Next, (Next + 1) % Max)];
  Slot = std::move(Item);
  return Slot;
}

// Whether every character of S is one of SimpleChars.
bool IsSimpleText(const QString& S) {
  for (const QChar C : S) {
    const char16_t U = C.unicode();
    if (U >= 128 || TFont::TQtFontCache::SimpleChars.find(static_cast<char>(U)) == std::string_view::npos)
      return false;
  }
  return true;
}

// Whether Font measures and draws the texts of SimpleChars glyph by glyph
// (see TQtFontCache::Simple); decided on first use, with the advances.
bool IsSimpleFont(const TFont& Font) {
  TFont::TQtFontCache& Cache = Font.QtFontCache();
  if (Cache.Simple != TFont::TQtFontCache::TSimple::Unknown)
    return Cache.Simple == TFont::TQtFontCache::TSimple::Yes;
  Cache.Simple = TFont::TQtFontCache::TSimple::No;
  // Lines drawn under or through a text span it whole.
  if (Font.Style().Contains(fsUnderline) || Font.Style().Contains(fsStrikeOut)) return false;
  // Every ordered pair of the characters once (a de Bruijn sequence: each
  // character, then it in front of every later one; the first again at the
  // end), laid out as Qt lays out a text to measure or draw it. Each
  // character must have one glyph wherever it stands, every occurrence the
  // same whole-pixel advance, and each glyph must stand where the advances
  // of those in front of it put it.
  const std::string_view Chars = TFont::TQtFontCache::SimpleChars;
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

  QTextLayout Layout(Text, detail::ToQFont(Font, false));
  QTextOption Option;
  Option.setWrapMode(QTextOption::NoWrap);
  Layout.setTextOption(Option);
  Layout.beginLayout();
  QTextLine Line = Layout.createLine();
  Layout.endLayout();
  if (!Line.isValid()) return false;
  const QList<QGlyphRun> Runs = Layout.glyphRuns();
  if (Runs.size() != 1) return false;
  const QList<quint32> Glyphs = Runs.front().glyphIndexes();
  const QList<QPointF> Positions = Runs.front().positions();
  if (Glyphs.size() != Text.size() || Positions.size() != Text.size()) return false;
  std::array<qint64, 128> GlyphOf;
  GlyphOf.fill(-1);
  for (qsizetype I = 0; I + 1 < Text.size(); ++I) {
    const auto C = static_cast<size_t>(Text[I].unicode());
    const qreal Advance = Positions[I + 1].x() - Positions[I].x();
    if (Advance != std::floor(Advance) || Advance < 0 || Advance > 1000) return false;
    if (GlyphOf[C] < 0) {
      GlyphOf[C] = Glyphs[I];
      Cache.SimpleAdvance[C] = static_cast<int>(Advance);
    }
    if (GlyphOf[C] != Glyphs[I] || Cache.SimpleAdvance[C] != Advance ||
        Positions[I].y() != Positions.front().y())
      return false;
  }
  Cache.Simple = TFont::TQtFontCache::TSimple::Yes;
  return true;
}

int AliasedTextWidth(const TFont& Font, const QString& S) {
  TFont::TQtFontCache& Cache = Font.QtFontCache();
  if (IsSimpleText(S) && IsSimpleFont(Font)) {
    int64_t Width = 0; // at most 1000 pixels a character
    for (const QChar C : S) Width += Cache.SimpleAdvance[C.unicode()];
    if (Width <= INT_MAX) return static_cast<int>(Width);
  }
  for (const auto& [Text, Width] : Cache.Widths)
    if (Text == S) return Width;
  const int Width = QFontMetrics(detail::ToQFont(Font, false)).horizontalAdvance(S);
  Remember(Cache.Widths, Cache.NextWidth, TFont::TQtFontCache::MaxWidths, std::pair<QString, int>(S, Width));
  return Width;
}

} // namespace

int TCanvas::TextWidth(std::string_view Text) const { return AliasedTextWidth(FFont, Cp1252ToQString(Text)); }

int TCanvas::TextHeight(std::string_view /*Text*/) const {
  return QFontMetrics(detail::ToQFont(FFont, false)).height();
}

namespace {

using TTextPixels = TFont::TQtFontCache::TTextPixels;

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
  explicit TScratchRows(TFont::TQtFontCache& Cache)
      : Bits(Cache.Scratch.bits()), Bpl(Cache.Scratch.bytesPerLine()) {}
  QRgb* operator()(int64_t Y) const { return reinterpret_cast<QRgb*>(Bits + Y * Bpl); }
};

// Draws S in the aliased Qt font onto Image at (X, Y) (the top of the text
// line), in Color, clipped to Clip.
void DrawTextDirectly(QImage& Image, const QFont& Font, int X, int Y, const QString& S, QRgb Color,
                      const QRect& Clip) {
  QPainter P(&Image);
  P.setRenderHint(QPainter::Antialiasing, false);
  P.setRenderHint(QPainter::TextAntialiasing, false);
  P.setClipRect(Clip);
  P.setFont(Font);
  P.setPen(QColor::fromRgb(Color));
  P.drawText(X, Y + QFontMetrics(Font).ascent(), S);
}

// Where DrawText clips: columns X1..X2-1 and rows Y1..Y2-1 of the image.
struct TClip {
  int64_t X1, Y1, X2, Y2;
};

TTextPixels* FindText(TFont::TQtFontCache& Cache, const QString& S) {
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
  TFont::TQtFontCache& Cache = Font.QtFontCache();
  if (S.size() > MaxCachedTextLength) return std::nullopt;
  if (!Cache.ScratchPainter) {
    const QFont QtFont = detail::ToQFont(Font, false);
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
    P.setFont(detail::ToQFont(Font, false));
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
std::vector<TFont::TQtFontCache::TRun> RunsOnScratch(TFont::TQtFontCache& Cache, const TScratchText& T) {
  std::vector<TFont::TQtFontCache::TRun> Runs;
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
const std::vector<TFont::TQtFontCache::TRun>* SimpleGlyph(const TFont& Font, QChar C) {
  TFont::TQtFontCache& Cache = Font.QtFontCache();
  std::optional<std::vector<TFont::TQtFontCache::TRun>>& Glyph = Cache.SimpleGlyphs[C.unicode()];
  if (!Glyph) {
    const std::optional<TScratchText> T = DrawOnScratch(Font, QString(C));
    if (!T) {
      Cache.Simple = TFont::TQtFontCache::TSimple::No;
      return nullptr;
    }
    Glyph = RunsOnScratch(Cache, *T);
  }
  return &*Glyph;
}

void SetRuns(QImage& Image, const std::vector<TFont::TQtFontCache::TRun>& Runs, int X, int Y, QRgb Color,
             const TClip& Clip) {
  const qsizetype Bpl = Image.bytesPerLine();
  uchar* Bits = Image.bits();
  for (const TFont::TQtFontCache::TRun& R : Runs) {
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
void SetFromScratch(QImage& Image, TFont::TQtFontCache& Cache, const TScratchText& T, int X, int Y,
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

// Draws S as the aliased font of Font draws it at (X, Y) (the top of the
// text line), in Color, within Clip. A text drawn before is set from its
// runs; a text seen for the second time has its runs found and kept; any
// other text is drawn on the scratch image and copied from there (a value
// shown once is not worth finding its runs).
void DrawText(QImage& Image, const TFont& Font, int X, int Y, const QString& S, QRgb Color, TClip Clip) {
  Clip.X1 = std::max<int64_t>(Clip.X1, 0);
  Clip.Y1 = std::max<int64_t>(Clip.Y1, 0);
  Clip.X2 = std::min<int64_t>(Clip.X2, Image.width());
  Clip.Y2 = std::min<int64_t>(Clip.Y2, Image.height());
  if (Clip.X1 >= Clip.X2 || Clip.Y1 >= Clip.Y2) return;
  TFont::TQtFontCache& Cache = Font.QtFontCache();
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
    DrawTextDirectly(Image, detail::ToQFont(Font, false), X, Y, S, Color, QtClip);
    return;
  }
  const auto Seen = std::find(Cache.SeenOnce.begin(), Cache.SeenOnce.end(), S);
  if (Seen == Cache.SeenOnce.end()) {
    Remember(Cache.SeenOnce, Cache.NextSeen, TFont::TQtFontCache::MaxTexts, S);
    SetFromScratch(Image, Cache, *T, X, Y, Color, Clip);
    return;
  }
  Seen->clear(); // from now on among the texts with runs
  const TTextPixels& Kept = Remember(Cache.Texts, Cache.NextText, TFont::TQtFontCache::MaxTexts,
                                     TTextPixels{S, RunsOnScratch(Cache, *T)});
  SetRuns(Image, Kept.Runs, X, Y, Color, Clip);
}

} // namespace

void TCanvas::TextOut(int X, int Y, std::string_view Text) {
  const QString S = Cp1252ToQString(Text);
  const int Width = AliasedTextWidth(FFont, S);
  FPenPos = {static_cast<int>(std::clamp<long long>(static_cast<long long>(X) + Width, INT_MIN, INT_MAX)), Y};
  if (!HasImage()) return;
  if (FBrush.Style() != bsClear) {
    const int Height = QFontMetrics(detail::ToQFont(FFont, false)).height();
    FillPixels(*FImage, X, Y, X + Width, Y + Height, detail::ToQRgb(FBrush.Color()));
  }
  if (!S.isEmpty()) // an empty text draws no pixel
    DrawText(*FImage, FFont, X, Y, S, detail::ToQRgb(FFont.Color()),
             {0, 0, FImage->width(), FImage->height()});
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, std::string_view Text) {
  if (!HasImage()) return;
  if (FBrush.Style() != bsClear)
    FillPixels(*FImage, R.Left, R.Top, R.Right, R.Bottom, detail::ToQRgb(FBrush.Color()));
  if (R.Right > R.Left && R.Bottom > R.Top && !Text.empty())
    DrawText(*FImage, FFont, X, Y, Cp1252ToQString(Text), detail::ToQRgb(FFont.Color()),
             {R.Left, R.Top, R.Right, R.Bottom});
  Changed();
}

void TCanvas::Draw(int X, int Y, const TBitmap& Bitmap) {
  if (!HasImage() || Bitmap.Empty()) return;
  const QImage& Source = Bitmap.Image();
  const int X1 = std::max(X, 0);
  const int Y1 = std::max(Y, 0);
  const int X2 = std::min(X + Source.width(), FImage->width());
  const int Y2 = std::min(Y + Source.height(), FImage->height());
  if (X1 >= X2 || Y1 >= Y2) {
    Changed();
    return;
  }
  // One loop per copy mode, so that the mode is decided once per transfer
  // and not once per pixel; the source's alpha is dropped, the result opaque.
  const qsizetype DestBpl = FImage->bytesPerLine();
  const qsizetype SrcBpl = Source.bytesPerLine();
  uchar* DestBits = FImage->bits();
  const uchar* SrcBits = Source.constBits();
  const auto Transfer = [&](auto Combine) {
    for (int Ty = Y1; Ty < Y2; ++Ty) {
      QRgb* Dest = reinterpret_cast<QRgb*>(DestBits + Ty * DestBpl) + X1;
      const QRgb* Src = reinterpret_cast<const QRgb*>(SrcBits + (Ty - Y) * SrcBpl) + (X1 - X);
      for (int I = 0, N = X2 - X1; I < N; ++I)
        Dest[I] = 0xFF000000u | Combine(Dest[I] & 0xFFFFFFu, Src[I] & 0xFFFFFFu);
    }
  };
  switch (FCopyMode) {
  case SRCAND:
    Transfer([](QRgb D, QRgb S) { return D & S; });
    break;
  case SRCPAINT:
    Transfer([](QRgb D, QRgb S) { return D | S; });
    break;
  case SRCINVERT:
    Transfer([](QRgb D, QRgb S) { return D ^ S; });
    break;
  default:
    if (Source.format() == QImage::Format_RGB32) {
      // Its pixels are opaque already (0xFFRRGGBB): whole rows are copied.
      for (int Ty = Y1; Ty < Y2; ++Ty)
        std::memcpy(DestBits + Ty * DestBpl + X1 * 4, SrcBits + (Ty - Y) * SrcBpl + (X1 - X) * 4,
                    static_cast<size_t>(X2 - X1) * 4);
    } else {
      Transfer([](QRgb, QRgb S) { return S; });
    }
    break;
  }
  Changed();
}

TColor TCanvas::Pixels(int X, int Y) const {
  if (!HasImage() || X < 0 || Y < 0 || X >= FImage->width() || Y >= FImage->height()) return 0xFFFFFFFF;
  return detail::FromQRgb(reinterpret_cast<const QRgb*>(FImage->constScanLine(Y))[X]);
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  if (!HasImage()) return;
  PutPixel(*FImage, X, Y, detail::ToQRgb(Color));
  Changed();
}

// --- TBitmap

TBitmap::TBitmap() : FImage(std::make_unique<QImage>()), FCanvas(FImage.get()) {}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return FStoredWidth; }

int TBitmap::Height() const { return FStoredHeight; }

bool TBitmap::Empty() const { return FImage->isNull(); }

void TBitmap::SetWidth(int Value) { SetSize(Value, FStoredHeight); }

void TBitmap::SetHeight(int Value) { SetSize(FStoredWidth, Value); }

void TBitmap::Changed() {
  if (FOnChange) FOnChange();
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
  if (AWidth == FStoredWidth && AHeight == FStoredHeight) return;
  // The stored size survives an image that is 0 wide or high, so that setting
  // Width and then Height makes the image.
  FStoredWidth = AWidth;
  FStoredHeight = AHeight;
  if (AWidth == 0 || AHeight == 0) {
    *FImage = QImage();
  } else {
    QImage Resized(AWidth, AHeight, QImage::Format_RGB32);
    Resized.fill(0xFFFFFFFFu);
    if (!FImage->isNull()) {
      QPainter P(&Resized);
      P.drawImage(0, 0, *FImage);
    }
    *FImage = std::move(Resized);
  }
  Changed();
}

void TBitmap::LoadFromBmp(std::span<const uint8_t> Bytes) {
  QImage Loaded;
  if (!Loaded.loadFromData(Bytes.data(), static_cast<int>(Bytes.size()), "BMP"))
    throw rtl::EConvertError("Bitmap image is not valid");
  *FImage = Loaded.convertToFormat(QImage::Format_RGB32);
  FStoredWidth = FImage->width();
  FStoredHeight = FImage->height();
  Changed();
}

void TBitmap::LoadFromStoredData(std::span<const uint8_t> Data) {
  if (Data.size() < 4) throw rtl::EConvertError("Bitmap data is too short");
  const uint32_t Length = static_cast<uint32_t>(Data[0]) | (static_cast<uint32_t>(Data[1]) << 8) |
                          (static_cast<uint32_t>(Data[2]) << 16) | (static_cast<uint32_t>(Data[3]) << 24);
  if (Length != Data.size() - 4)
    throw rtl::EConvertError("Bitmap data holds " + std::to_string(Data.size() - 4) +
                             " bytes, its length says " + std::to_string(Length));
  LoadFromBmp(Data.subspan(4));
}

TColor TBitmap::TransparentColor() const {
  if (Empty()) return clNone;
  return FCanvas.Pixels(0, FImage->height() - 1);
}

void TBitmap::Assign(TPersistent* Source) {
  if (auto* Other = dynamic_cast<TBitmap*>(Source)) {
    if (Other == this) return;
    *FImage = *Other->FImage;
    FStoredWidth = Other->FStoredWidth;
    FStoredHeight = Other->FStoredHeight;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

} // namespace toolkit
