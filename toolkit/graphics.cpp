/*
 * Draws lines, boxes, text and bitmaps straight into the pixels of 32-bit Qt images, and turns the
 * toolkit's colours, fonts and stored bitmap data into what Qt uses. A canvas call takes canvas
 * coordinates, adds FOrigin, clips to ImageClip and then writes through Put, Fill, a row transfer
 * or the text raster helper, after which it reports through Changed. Colours pass through ToQRgb
 * on the way in and FromQRgb on the way out, since the two sides order red and blue differently. A
 * font carries a text cache that belongs to its name, height and style, so a change of these swaps
 * the cache before the change handler runs. A bitmap owns the image its canvas points to, and
 * therefore replaces the image's contents while the QImage object stays in place.
 */
#include "toolkit/graphics.h"

#include "rtl/errors.h"
#include "toolkit/cp1252.h"
#include "toolkit/qtbridge_p.h"
#include "toolkit/textraster_p.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace toolkit {

// --- Colours

namespace {

// An entry's position in SystemColors is the low byte of the system colour, so the order of the
// table must not change. Fallback is a TColor with blue in the high byte, unlike the palette's
// values, which go through SwapRB first.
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

// IdentToColor searches this in order and takes the first match. System colours stand here as
// their symbolic values; ColorToRGB resolves them later, so a stored name keeps following the
// palette.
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

// Exchanges the lowest and third bytes and keeps the middle one: 0xD1B499 becomes 0x99B4D1. It is
// its own inverse, so the same function serves both directions; the top byte is dropped.
constexpr TColor SwapRB(uint32_t Rgb) { return ((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF); }

} // namespace

// A top byte of 0xFF marks a system colour whose low byte is the table index: 0xFF00000F is entry
// 15, which gives 0xF0F0F0 when no application exists. Other values are plain colours and lose
// their top byte.
TColor ColorToRGB(TColor Color) {
  if ((Color & 0xFF000000) == 0xFF000000) {
    const uint32_t Index = Color & 0xFF;
    // An index past the table, 25 or more, gives black instead of reading beyond the array.
    if (Index >= SystemColors.size()) return clBlack;
    const TSystemColor& S = SystemColors[Index];
    if (qGuiApp == nullptr) return S.Fallback;
    // The palette is asked at every call, so a changed application palette shows at the next
    // drawing. rgb() carries alpha in its top byte, which is masked off before the swap.
    return SwapRB(QGuiApplication::palette().color(S.Group, S.Role).rgb() & 0xFFFFFF);
  }
  return Color & 0xFFFFFF;
}

// Color is written only on a match; after false the caller still has its old value.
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

// System colours are resolved here, and alpha is set to 0xFF because the canvas writes opaque
// pixels: 0x0000FF (red) becomes 0xFFFF0000.
QRgb ToQRgb(TColor Color) { return 0xFF000000u | SwapRB(ColorToRGB(Color)); }

// Drops the alpha, so the result has a zero top byte and can't be taken for a system colour by
// ColorToRGB.
TColor FromQRgb(QRgb Rgb) { return SwapRB(Rgb & 0xFFFFFF); }

namespace {

// Hint tells Qt which kind of face to substitute when Face itself is not installed.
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

// A negative height is a character height and becomes the pixel size directly, a positive one is a
// cell height that has to be searched for, and zero means 12 pixels. Colour, charset and pitch are
// not read here, which is why their setters leave the text cache alone.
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
  // Negated in 64 bits (Height may be INT_MIN), and held within the sizes Qt
  // measures: beyond them its metrics overflow.
  const int64_t Height = Font.Height();
  if (Height < 0) {
    Q.setPixelSize(static_cast<int>(std::min<int64_t>(-Height, TFont::MaxPixelSize)));
  } else if (Height > 0) {
    // A cell height: the largest character height whose cell fits in it.
    // Cell heights grow with the character height, so a binary search finds
    // it (each step loads the font in one more size, which takes up to
    // seconds for large sizes); 1 when none fits.
    int Low = 1; // fits, or 1
    int High = static_cast<int>(std::min<int64_t>(Height, TFont::MaxPixelSize));
    while (Low < High) {
      // Rounds up so that the loop ends: with Low 4 and High 5, Mid is 5, and either branch closes
      // the range. Rounded down, Mid would be 4 and Low = Mid would repeat forever.
      const int Mid = Low + (High - Low + 1) / 2;
      Q.setPixelSize(Mid);
      if (QFontMetrics(Q).height() <= Height)
        Low = Mid;
      else
        High = Mid - 1;
    }
    // Needed after the loop, because the last size tried may have been one that did not fit.
    Q.setPixelSize(Low);
  } else {
    Q.setPixelSize(12);
  }
  return Q;
}

} // namespace detail

// --- TFont

TFont::TFont() : FTextCache(detail::TextCacheFor(FName, FHeight, FStyle)) {}

// The copy shares the text cache, which fits because the name, height and style are the same.
// FOnChange is left out: a handler belongs to the font it was set on, not to its values.
TFont::TFont(const TFont& Other)
    : TPersistent(Other), FName(Other.FName), FHeight(Other.FHeight), FStyle(Other.FStyle),
      FColor(Other.FColor), FCharset(Other.FCharset), FPitch(Other.FPitch), FTextCache(Other.FTextCache) {}

TFont& TFont::operator=(const TFont& Other) {
  if (this == &Other) return *this;
  if (SameAs(Other)) {
    // Equal values: the Qt fonts of either serve both.
    if (detail::Unused(*FTextCache)) FTextCache = Other.FTextCache;
    // Nothing visible changed, so the handler is not called, just as the setters stay silent for
    // an equal value.
    return *this;
  }
  FName = Other.FName;
  FHeight = Other.FHeight;
  FStyle = Other.FStyle;
  FColor = Other.FColor;
  FCharset = Other.FCharset;
  FPitch = Other.FPitch;
  FTextCache = Other.FTextCache; // the values are now Other's
  // Called once, after the last field is in place, so the handler sees a complete font. Going
  // through the setters could call it up to six times with half-copied values. The font keeps its
  // own handler.
  if (FOnChange) FOnChange();
  return *this;
}

// Compares the values a user can set; the handler and the cache don't count.
bool TFont::SameAs(const TFont& Other) const {
  return FName == Other.FName && FHeight == Other.FHeight && FStyle == Other.FStyle &&
         FColor == Other.FColor && FCharset == Other.FCharset && FPitch == Other.FPitch;
}

void TFont::Changed() {
  if (FOnChange) FOnChange();
}

// Name, height or style, the values the Qt fonts are made of, changed: the
// font takes the cache of its new values.
void TFont::QtFontValueChanged() {
  // The cache is replaced before Changed, because a handler may measure or draw text at once and
  // must not meet the cache of the old values.
  FTextCache = detail::TextCacheFor(FName, FHeight, FStyle);
  Changed();
}

void TFont::SetName(std::string_view Value) {
  // An empty name is ignored and the font keeps the one it has.
  if (Value.empty() || Value == FName) return;
  FName = Value;
  QtFontValueChanged();
}

void TFont::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  QtFontValueChanged();
}

namespace {

// -(a * b / c) rounded half away from zero, as the toolkit converts sizes,
// held within -INT_MAX .. INT_MAX (so that it can be negated again).
int NegMulDiv(int A, int B, int C) {
  // The product is taken in 64 bits. Doubling it and adding C before dividing by 2 * C rounds to
  // nearest on the magnitude, and the sign is turned at the end. With 96 pixels an inch, size 8
  // gives 768, then (1536 + 72) / 144 = 11, so the height is -11. Back again, -11 gives -792, then
  // (1584 + 96) / 192 = 8, so the size is 8.
  const long long P = static_cast<long long>(A) * B;
  const long long Q = (std::llabs(P) * 2 + C) / (2LL * C);
  return static_cast<int>(std::clamp<long long>(P < 0 ? Q : -Q, -INT_MAX, INT_MAX));
}

} // namespace

// The sign flips: a character height (negative) reads as a positive size, a cell height (positive)
// as a negative one.
int TFont::Size() const { return NegMulDiv(FHeight, 72, PixelsPerInch); }

// A positive size becomes a negative, that is a character, height. Going through SetHeight
// refreshes the cache and notifies, unless the rounded height is the one already set.
void TFont::SetSize(int Value) { SetHeight(NegMulDiv(Value, PixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  QtFontValueChanged();
}

// The colour is handed over at drawing time and is no part of the Qt font, so Changed is enough
// and the cache stays.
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
  // The cast also yields null for a null Source, so that case goes to the base class together with
  // foreign types.
  if (auto* Other = dynamic_cast<TFont*>(Source)) {
    *this = *Other;
    return;
  }
  TPersistent::Assign(Source);
}

// --- TPen, TBrush

void TPen::Assign(TPersistent* Source) {
  if (auto* Other = dynamic_cast<TPen*>(Source)) {
    // The fields are copied directly, and no change notification is sent from here.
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

// The canvas draws on 32-bit images (RGB32, ARGB32) only.
bool TCanvas::HasImage() const { return FImage != nullptr && !FImage->isNull() && FImage->depth() == 32; }

void TCanvas::Changed() const {
  if (FOnChange) FOnChange();
}

// Makes the canvas draw on a part of an image. Origin is added to canvas coordinates: with origin
// (10, 20), canvas pixel (0, 0) is image pixel (10, 20). Clip is in image coordinates and must lie
// within the image, because Put and Fill test against it alone. Width and Height are just what the
// canvas reports as its size. The image is held by pointer and must outlive the drawing.
void TCanvas::SetView(QImage* Image, TPoint Origin, const TRect& Clip, int Width, int Height) {
  FImage = Image;
  FView = true;
  FOrigin = Origin;
  FClip = Clip;
  FViewWidth = Width;
  FViewHeight = Height;
}

// The drawable area in image coordinates, right and bottom excluded; empty without an image, so
// that clipping against it leaves nothing.
TRect TCanvas::ImageClip() const {
  if (FImage == nullptr) return {};
  if (FView) return FClip;
  return {0, 0, FImage->width(), FImage->height()};
}

// The same area in canvas coordinates: with an origin of 10, an image clip from 10 to 50 reads as
// 0 to 40.
TRect TCanvas::ClipRect() const {
  if (!FView) return {0, 0, Width(), Height()};
  return {FClip.Left - FOrigin.X, FClip.Top - FOrigin.Y, FClip.Right - FOrigin.X, FClip.Bottom - FOrigin.Y};
}

int TCanvas::Width() const {
  if (FView) return FViewWidth;
  return FImage != nullptr ? FImage->width() : 0;
}

int TCanvas::Height() const {
  if (FView) return FViewHeight;
  return FImage != nullptr ? FImage->height() : 0;
}

// Writes one pixel (canvas coordinates), clipped.
void TCanvas::Put(long long X, long long Y, uint32_t Rgb) {
  // Coordinates are 64-bit, so adding the origin can't overflow even for positions at the ends of
  // the int range.
  const TRect C = ImageClip();
  X += FOrigin.X;
  Y += FOrigin.Y;
  if (X < C.Left || Y < C.Top || X >= C.Right || Y >= C.Bottom) return;
  reinterpret_cast<QRgb*>(FImage->bits() + Y * FImage->bytesPerLine())[X] = Rgb;
}

// Fills columns X1..X2-1, rows Y1..Y2-1 (canvas coordinates), clipped.
void TCanvas::Fill(long long X1, long long Y1, long long X2, long long Y2, uint32_t Rgb) {
  // Callers check HasImage first, since pixels are written here as 32-bit values. Shifting and
  // clipping in 64 bits lets them pass far-away or reversed ranges; whatever ends up empty is
  // dropped below, before a pixel address is formed.
  const TRect C = ImageClip();
  X1 = std::max<long long>(X1 + FOrigin.X, C.Left);
  Y1 = std::max<long long>(Y1 + FOrigin.Y, C.Top);
  X2 = std::min<long long>(X2 + FOrigin.X, C.Right);
  Y2 = std::min<long long>(Y2 + FOrigin.Y, C.Bottom);
  if (X1 >= X2 || Y1 >= Y2) return;
  // bits() once: every scanLine() call would check the image's sharing anew.
  const qsizetype Bpl = FImage->bytesPerLine();
  uchar* Bits = FImage->bits();
  for (long long Y = Y1; Y < Y2; ++Y) {
    QRgb* Line = reinterpret_cast<QRgb*>(Bits + Y * Bpl);
    std::fill(Line + X1, Line + X2, Rgb);
  }
}

void TCanvas::LineTo(int X, int Y) {
  const TPoint From = FPenPos;
  // The pen moves even when nothing is drawn, so a chain of LineTo calls keeps its place with a
  // clear pen or without an image.
  FPenPos = {X, Y};
  if (!HasImage() || FPen.Style() == psClear) return;
  const QRgb Rgb = detail::ToQRgb(FPen.Color());
  const int W = FPen.Width();
  const auto Plot = [&](long long Px, long long Py) {
    if (W == 1) {
      Put(Px, Py, Rgb);
    } else {
      // A thick pen stamps a W by W square around the point: width 3 covers Px - 1 to Px + 1,
      // width 2 covers Px - 1 and Px.
      const long long Left = Px - W / 2, Top = Py - W / 2;
      Fill(Left, Top, Left + W, Top + W, Rgb);
    }
  };
  // Positions are taken in 64 bits: the ends may lie anywhere in the int range.
  const long long X0 = From.X, Y0 = From.Y, X1 = X, Y1 = Y;
  if (Y0 == Y1 || X0 == X1) {
    // Horizontal or vertical (what frames draw): only the part near the
    // drawable area is walked, so far-away ends cost nothing.
    const TRect C = ClipRect();
    // A thick square centred outside the area can still reach into it, so the walk starts and ends
    // one pen width beyond.
    const long long Margin = W;
    const bool Horizontal = Y0 == Y1;
    const long long Start = Horizontal ? X0 : Y0, End = Horizontal ? X1 : Y1;
    const long long First = (Horizontal ? C.Left : C.Top) - Margin;
    const long long Limit = (Horizontal ? C.Right : C.Bottom) + Margin;
    // Whatever the direction, the walk runs upwards from Lo to Hi. From 5 to 2, Step is -1 and the
    // range is 3 to 5, which leaves out the end 2. Equal ends give Lo above Hi, so nothing is
    // drawn.
    const long long Step = Start < End ? 1 : -1;
    // The pixels Start, Start + Step, ... up to, not including, End.
    long long Lo = Step > 0 ? Start : End + 1, Hi = Step > 0 ? End - 1 : Start;
    Lo = std::max(Lo, First);
    Hi = std::min(Hi, Limit);
    if (W == 1 && Lo <= Hi) {
      // A one-pixel line is a span of pixels: filled at once, clipped as the
      // single pixels would be.
      if (Horizontal)
        Fill(Lo, Y0, Hi + 1, Y0 + 1, Rgb);
      else
        Fill(X0, Lo, X0 + 1, Hi + 1, Rgb);
    } else {
      // The order of the points doesn't matter, as they share one colour.
      for (long long P = Lo; P <= Hi; ++P) Horizontal ? Plot(P, Y0) : Plot(X0, P);
    }
  } else {
    // Bresenham's line from the pen position up to, not including, (X, Y).
    const long long Dx = std::llabs(X1 - X0);
    // Dy is kept negative, so Err is the sum of both distances and the two tests below can share
    // it. From (0, 0) to (3, 1): Dx 3, Dy -1, Err 2; the points drawn are (0, 0), (1, 0) and (2,
    // 1), and the loop stops on reaching (3, 1).
    const long long Dy = -std::llabs(Y1 - Y0);
    const long long Sx = X0 < X1 ? 1 : -1;
    const long long Sy = Y0 < Y1 ? 1 : -1;
    long long Err = Dx + Dy;
    long long Px = X0, Py = Y0;
    while (Px != X1 || Py != Y1) {
      Plot(Px, Py);
      // Taken before either step, so both tests judge the same error; a diagonal move is both of
      // them passing.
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

// Corners may come in any order; right and bottom are excluded. Rectangle(0, 0, 4, 3) draws its
// border in columns 0 and 3 and rows 0 and 2, and fills columns 1 and 2 of row 1.
void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  if (!HasImage() || X2 == X1 || Y2 == Y1) return;
  if (FPen.Style() == psClear) {
    // Without a border the filled area is one pixel shorter on the right and at the bottom:
    // columns 0 to 2 and rows 0 to 1 for (0, 0, 4, 3). The LL constants keep the subtraction out
    // of int range limits.
    if (FBrush.Style() != bsClear) Fill(X1, Y1, X2 - 1LL, Y2 - 1LL, detail::ToQRgb(FBrush.Color()));
    Changed();
    return;
  }
  if (FBrush.Style() != bsClear) Fill(X1 + 1LL, Y1 + 1LL, X2 - 1LL, Y2 - 1LL, detail::ToQRgb(FBrush.Color()));
  const QRgb Pen = detail::ToQRgb(FPen.Color());
  // The four edges are one pixel thick whatever the pen's width. They come after the interior,
  // which is empty for a box one or two pixels wide or high.
  Fill(X1, Y1, X2, Y1 + 1LL, Pen);
  Fill(X1, Y2 - 1LL, X2, Y2, Pen);
  Fill(X1, Y1, X1 + 1LL, Y2, Pen);
  Fill(X2 - 1LL, Y1, X2, Y2, Pen);
  Changed();
}

void TCanvas::FillRect(const TRect& R) {
  if (!HasImage() || FBrush.Style() == bsClear) return;
  Fill(R.Left, R.Top, R.Right, R.Bottom, detail::ToQRgb(FBrush.Color()));
  Changed();
}

// Uses the same measure as TextOut, so the result is the distance TextOut moves the pen.
int TCanvas::TextWidth(std::string_view Text) const {
  return detail::AliasedTextWidth(FFont, Cp1252ToQString(Text));
}

// Depends on the font alone, so an empty text has the full line height too.
int TCanvas::TextHeight(std::string_view /*Text*/) const {
  return QFontMetrics(detail::ToQFont(FFont, false)).height();
}

namespace {

// A text position moved into image coordinates; one that leaves the int
// range lies far off any image, where nothing of the text can show.
int Shifted(int Position, int By) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(Position) + By, INT_MIN, INT_MAX));
}

} // namespace

void TCanvas::TextOut(int X, int Y, std::string_view Text) {
  const QString S = Cp1252ToQString(Text);
  const int Width = detail::AliasedTextWidth(FFont, S);
  // Set before the image check, so the pen advances past the text even on a canvas that can't
  // draw.
  FPenPos = {static_cast<int>(std::clamp<long long>(static_cast<long long>(X) + Width, INT_MIN, INT_MAX)), Y};
  if (!HasImage()) return;
  if (FBrush.Style() != bsClear) {
    const int Height = QFontMetrics(detail::ToQFont(FFont, false)).height();
    // The background box is as wide as the text's advance and one line high. The glyphs are
    // clipped to the drawable area instead of this box, so parts that overhang it still show.
    Fill(X, Y, static_cast<long long>(X) + Width, static_cast<long long>(Y) + Height,
         detail::ToQRgb(FBrush.Color()));
  }
  if (!S.isEmpty()) { // an empty text draws no pixel
    const TRect C = ImageClip();
    detail::DrawAliasedText(*FImage, FFont, Shifted(X, FOrigin.X), Shifted(Y, FOrigin.Y), S,
                            detail::ToQRgb(FFont.Color()), {C.Left, C.Top, C.Right, C.Bottom});
  }
  Changed();
}

// Unlike TextOut, this leaves the pen position alone and fills the whole of R, however short the
// text. X and Y place the text freely; what falls outside R is cut off.
void TCanvas::TextRect(const TRect& R, int X, int Y, std::string_view Text) {
  if (!HasImage()) return;
  if (FBrush.Style() != bsClear) Fill(R.Left, R.Top, R.Right, R.Bottom, detail::ToQRgb(FBrush.Color()));
  if (R.Right > R.Left && R.Bottom > R.Top && !Text.empty()) {
    const TRect C = ImageClip();
    // R moved into image coordinates and cut to the drawable area, in 64 bits because R's edges
    // plus the origin may leave the int range.
    const detail::TClip Clip{std::max<int64_t>(int64_t{R.Left} + FOrigin.X, C.Left),
                             std::max<int64_t>(int64_t{R.Top} + FOrigin.Y, C.Top),
                             std::min<int64_t>(int64_t{R.Right} + FOrigin.X, C.Right),
                             std::min<int64_t>(int64_t{R.Bottom} + FOrigin.Y, C.Bottom)};
    detail::DrawAliasedText(*FImage, FFont, Shifted(X, FOrigin.X), Shifted(Y, FOrigin.Y),
                            Cp1252ToQString(Text), detail::ToQRgb(FFont.Color()), Clip);
  }
  Changed();
}

void TCanvas::Draw(int X, int Y, const TBitmap& Bitmap) {
  if (!HasImage() || Bitmap.Empty()) return;
  const QImage& Source = Bitmap.Image();
  const TRect C = ImageClip();
  // The bitmap's top left corner in image coordinates.
  const long long Ox = static_cast<long long>(X) + FOrigin.X;
  const long long Oy = static_cast<long long>(Y) + FOrigin.Y;
  const long long X1 = std::max<long long>(Ox, C.Left);
  const long long Y1 = std::max<long long>(Oy, C.Top);
  const long long X2 = std::min<long long>(Ox + Source.width(), C.Right);
  const long long Y2 = std::min<long long>(Oy + Source.height(), C.Bottom);
  if (X1 >= X2 || Y1 >= Y2) {
    Changed();
    return;
  }
  // One loop per copy mode, so that the mode is decided once per transfer
  // and not once per pixel; the source's alpha is dropped, the result opaque.
  const qsizetype DestBpl = FImage->bytesPerLine();
  const qsizetype SrcBpl = Source.bytesPerLine();
  // bits() first gives the image pixels of its own if it shares them with another QImage, as after
  // TBitmap::Assign, so drawing doesn't alter the other bitmap.
  uchar* DestBits = FImage->bits();
  const uchar* SrcBits = Source.constBits();
  const auto Transfer = [&](auto Combine) {
    for (long long Ty = Y1; Ty < Y2; ++Ty) {
      QRgb* Dest = reinterpret_cast<QRgb*>(DestBits + Ty * DestBpl) + X1;
      // Subtracting the bitmap's corner turns image coordinates into source ones. With Ox at -5
      // and the clip starting at 0, X1 is 0 and reading starts in source column 5.
      const QRgb* Src = reinterpret_cast<const QRgb*>(SrcBits + (Ty - Oy) * SrcBpl) + (X1 - Ox);
      for (long long I = 0, N = X2 - X1; I < N; ++I)
        Dest[I] = 0xFF000000u | Combine(Dest[I] & 0xFFFFFFu, Src[I] & 0xFFFFFFu);
    }
  };
  switch (FCopyMode) {
  case SRCAND:
    // White source pixels leave the destination as it is and black ones turn it black; for
    // SRCPAINT below, black is the one that changes nothing. Drawing a mask with the first and an
    // image on black with the second leaves the surroundings intact.
    Transfer([](QRgb D, QRgb S) { return D & S; });
    break;
  case SRCPAINT:
    Transfer([](QRgb D, QRgb S) { return D | S; });
    break;
  case SRCINVERT:
    // Drawing the same bitmap twice in the same place restores the destination's colours.
    Transfer([](QRgb D, QRgb S) { return D ^ S; });
    break;
  // Any other copy mode is treated as a plain copy.
  default:
    if (Source.format() == QImage::Format_RGB32) {
      // Its pixels are opaque already (0xFFRRGGBB): whole rows are copied.
      for (long long Ty = Y1; Ty < Y2; ++Ty)
        std::memcpy(DestBits + Ty * DestBpl + X1 * 4, SrcBits + (Ty - Oy) * SrcBpl + (X1 - Ox) * 4,
                    static_cast<size_t>(X2 - X1) * 4);
    } else {
      Transfer([](QRgb, QRgb S) { return S; });
    }
    break;
  }
  Changed();
}

// 0xFFFFFFFF means that there is no pixel to read, be it for lack of an image or outside the clip.
// It can't be mistaken for a colour read, whose top byte is zero.
TColor TCanvas::Pixels(int X, int Y) const {
  if (!HasImage()) return 0xFFFFFFFF;
  const TRect C = ImageClip();
  const long long Ix = static_cast<long long>(X) + FOrigin.X;
  const long long Iy = static_cast<long long>(Y) + FOrigin.Y;
  if (Ix < C.Left || Iy < C.Top || Ix >= C.Right || Iy >= C.Bottom) return 0xFFFFFFFF;
  return detail::FromQRgb(reinterpret_cast<const QRgb*>(FImage->constScanLine(static_cast<int>(Iy)))[Ix]);
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  if (!HasImage()) return;
  Put(X, Y, detail::ToQRgb(Color));
  Changed();
}

// --- TBitmap

TBitmap::TBitmap() : FImage(std::make_unique<QImage>()), FCanvas(FImage.get()) {}

TBitmap::~TBitmap() = default;

// The stored size, not the image's: after setting just the width to 10 this is 10 while Empty() is
// still true.
int TBitmap::Width() const { return FStoredWidth; }

int TBitmap::Height() const { return FStoredHeight; }

bool TBitmap::Empty() const { return FImage->isNull(); }

void TBitmap::SetWidth(int Value) { SetSize(Value, FStoredHeight); }

void TBitmap::SetHeight(int Value) { SetSize(FStoredWidth, Value); }

void TBitmap::Changed() {
  if (FOnChange) FOnChange();
}

// Negative sizes count as 0. Growing from nothing goes in two steps: width 10 stores 10 by 0 with
// a null image, then height 5 makes a 10 by 5 image. Setting either one to 0 discards the pixels,
// and they don't come back with the old size.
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
    // Area not covered by the old image stays white; the old pixels keep their place at the top
    // left and are cropped when the bitmap shrinks.
    Resized.fill(0xFFFFFFFFu);
    if (!FImage->isNull()) {
      // The painter must be gone before Resized is moved from, and the enclosing block sees to
      // that.
      QPainter P(&Resized);
      P.drawImage(0, 0, *FImage);
    }
    *FImage = std::move(Resized);
  }
  Changed();
}

void TBitmap::LoadFromBmp(std::span<const uint8_t> Bytes) {
  // Decoded into a separate image, so a failed load throws with the bitmap's pixels and size
  // untouched and no notification sent.
  QImage Loaded;
  if (!Loaded.loadFromData(Bytes.data(), static_cast<int>(Bytes.size()), "BMP"))
    throw rtl::EConvertError("Bitmap image is not valid");
  *FImage = Loaded.convertToFormat(QImage::Format_RGB32);
  // The stored size must follow the image, because SetSize compares against it to decide whether
  // there is work to do.
  FStoredWidth = FImage->width();
  FStoredHeight = FImage->height();
  Changed();
}

void TBitmap::LoadFromStoredData(std::span<const uint8_t> Data) {
  if (Data.size() < 4) throw rtl::EConvertError("Bitmap data is too short");
  // The first four bytes are the length, lowest byte first: 46 01 00 00 in hex is 326, so Data
  // must hold exactly 330 bytes. Both missing and surplus bytes are refused before decoding
  // starts.
  const uint32_t Length = static_cast<uint32_t>(Data[0]) | (static_cast<uint32_t>(Data[1]) << 8) |
                          (static_cast<uint32_t>(Data[2]) << 16) | (static_cast<uint32_t>(Data[3]) << 24);
  if (Length != Data.size() - 4)
    throw rtl::EConvertError("Bitmap data holds " + std::to_string(Data.size() - 4) +
                             " bytes, its length says " + std::to_string(Length));
  LoadFromBmp(Data.subspan(4));
}

TColor TBitmap::TransparentColor() const {
  if (Empty()) return clNone;
  // The bottom left pixel stands for the transparent colour.
  return FCanvas.Pixels(0, FImage->height() - 1);
}

void TBitmap::Assign(TPersistent* Source) {
  if (auto* Other = dynamic_cast<TBitmap*>(Source)) {
    // Assigning a bitmap to itself neither copies nor notifies. Otherwise the image assignment
    // shares the pixels until one side writes, while the canvas and the change handler remain this
    // bitmap's own.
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
