// Colours, fonts, pens, brushes, canvases and bitmaps.
//
// A TCanvas draws on an image with antialiasing off, so every pixel of a line,
// a rectangle or a bitmap transfer is exact. Text is drawn without
// antialiasing too: each pixel of a glyph is the font colour or what lay
// there before.
#pragma once

#include "toolkit/classes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QImage;

namespace toolkit {

class TFont;
namespace detail {
struct TTextCache;
TTextCache& TextCacheOf(const TFont& Font);
} // namespace detail

// --- Colours

// $00BBGGRR for a colour of red, green and blue bytes; $FF0000nn for the
// system colour nn, resolved through the application palette when drawn.
using TColor = uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor clScrollBar = 0xFF000000;
inline constexpr TColor clBackground = 0xFF000001;
inline constexpr TColor clActiveCaption = 0xFF000002;
inline constexpr TColor clInactiveCaption = 0xFF000003;
inline constexpr TColor clMenu = 0xFF000004;
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowFrame = 0xFF000006;
inline constexpr TColor clMenuText = 0xFF000007;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clCaptionText = 0xFF000009;
inline constexpr TColor clActiveBorder = 0xFF00000A;
inline constexpr TColor clInactiveBorder = 0xFF00000B;
inline constexpr TColor clAppWorkSpace = 0xFF00000C;
inline constexpr TColor clHighlight = 0xFF00000D;
inline constexpr TColor clHighlightText = 0xFF00000E;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBtnShadow = 0xFF000010;
inline constexpr TColor clGrayText = 0xFF000011;
inline constexpr TColor clBtnText = 0xFF000012;
inline constexpr TColor clInactiveCaptionText = 0xFF000013;
inline constexpr TColor clBtnHighlight = 0xFF000014;
inline constexpr TColor cl3DDkShadow = 0xFF000015;
inline constexpr TColor cl3DLight = 0xFF000016;
inline constexpr TColor clInfoText = 0xFF000017;
inline constexpr TColor clInfoBk = 0xFF000018;

// The $00BBGGRR value a colour is drawn with: a system colour comes from the
// application palette (clBtnFace from its button colour, clWindowText from its
// window text colour, ...); any other colour keeps its low three bytes.
//   ColorToRGB(clYellow) -> 0x00FFFF
//   ColorToRGB(0x12345678) -> 0x345678
//   ColorToRGB(clBtnFace) -> the palette's button colour, e.g. 0xEFEFEF
TColor ColorToRGB(TColor Color);

// The colour of a name ("clBtnFace", ASCII case-insensitive): true and Color
// set, or false.
bool IdentToColor(std::string_view Ident, TColor& Color);

// --- Fonts

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
using TFontCharset = uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset OEM_CHARSET = 255;

// The charset of a name ("DEFAULT_CHARSET"): true and Charset set, or false.
bool IdentToCharset(std::string_view Ident, TFontCharset& Charset);

// A font: face name, height, style, colour, charset.
//
// Height < 0 is the character height in pixels (the em size); Height > 0 the
// cell height including the internal leading. Size is the height in points at
// 96 pixels per inch: Size 8 <-> Height -11, Size 10 <-> Height -13.
// The faces of the classic sans fonts ("MS Sans Serif", "Arial", "Tahoma",
// ...) are drawn with Liberation Sans, "Courier New" with Liberation Mono and
// "Times New Roman" with Liberation Serif; other names go to fontconfig.
//
// Qt measures and draws fonts of 1 to MaxPixelSize pixels; Height keeps the
// value written (stored forms may give any int), and the font is drawn in
// the nearest size within those bounds:
//   Height -20000 or INT_MIN  -> drawn with a character height of 4096 pixels
//   Height 30000              -> the largest font whose cell fits in 4096 pixels
// Size converts with the result held within the int range.
class TFont : public TPersistent {
public:
  static constexpr int PixelsPerInch = 96;
  static constexpr int MaxPixelSize = 4096;

  TFont();
  // Copies the font's values, not its change handler.
  TFont(const TFont& Other);
  TFont& operator=(const TFont& Other);
  std::string ClassName() const override { return "TFont"; }

  const std::string& Name() const { return FName; }
  void SetName(std::string_view Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  int Size() const;
  void SetSize(int Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);

  // Copies name, height, style, colour, charset and pitch from another font
  // (one change notification for all).
  void Assign(TPersistent* Source) override;
  bool SameAs(const TFont& Other) const;

  // Called after every change of a value.
  void SetOnChange(std::function<void()> Handler) { FOnChange = std::move(Handler); }

private:
  friend detail::TTextCache& detail::TextCacheOf(const TFont& Font);
  void Changed();
  void QtFontValueChanged();

  std::string FName = "MS Sans Serif";
  int FHeight = -11;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TFontPitch FPitch = fpDefault;
  std::function<void()> FOnChange;
  // What drawing with these values needs, shared by every font with the
  // same name, height and style; internal to the toolkit (textraster_p.h).
  std::shared_ptr<detail::TTextCache> FTextCache;
};

// --- Pens and brushes

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// The pen of a canvas: lines and outlines. A new pen is black, solid, one
// pixel wide. Every style but psClear draws solid lines.
class TPen : public TPersistent {
public:
  std::string ClassName() const override { return "TPen"; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  int Width() const { return FWidth; }
  void SetWidth(int Value) { FWidth = Value < 1 ? 1 : Value; }
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value) { FStyle = Value; }
  void Assign(TPersistent* Source) override;

private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
};

enum TBrushStyle : uint8_t { bsSolid, bsClear };

// The brush of a canvas: fills. A new brush is white and solid. Setting the
// colour makes a clear brush solid again.
class TBrush : public TPersistent {
public:
  std::string ClassName() const override { return "TBrush"; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) {
    FColor = Value;
    FStyle = bsSolid;
  }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value) { FStyle = Value; }
  void Assign(TPersistent* Source) override;

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

// --- Canvas

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(TPoint, TPoint) = default;
};

// A rectangle; Right and Bottom lie just outside it.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// Raster operations of TCanvas::Draw.
using TCopyMode = uint32_t;
inline constexpr TCopyMode SRCCOPY = 0x00CC0020;   // dest := source
inline constexpr TCopyMode SRCPAINT = 0x00EE0086;  // dest := dest OR source
inline constexpr TCopyMode SRCAND = 0x008800C6;    // dest := dest AND source
inline constexpr TCopyMode SRCINVERT = 0x00660046; // dest := dest XOR source

class TBitmap;

// Drawing on an image (of a bitmap, or the surface of a graphic control).
// Coordinates are pixels, x to the right and y downwards; drawing outside the
// image is clipped. A canvas without an image (size 0) draws nothing.
//
//   MoveTo(2, 1); LineTo(5, 1)         -> pixels (2,1) (3,1) (4,1); (5,1) is not drawn
//   Rectangle(0, 0, 4, 3)              -> outline columns 0..3, rows 0..2; inside (1..2, 1) brush
//   TextRect({10, 0, 20, 8}, 12, 0, s) -> solid brush fills columns 10..19, rows 0..7; s clipped to it
//   Draw(0, 0, B) with CopyMode SRCAND -> each pixel: dest AND source, per colour channel
//   Pixels(x, y)                       -> $00BBGGRR of the pixel
class TCanvas : public TPersistent {
public:
  explicit TCanvas(QImage* Image = nullptr) : FImage(Image) {}
  std::string ClassName() const override { return "TCanvas"; }

  TPen& Pen() { return FPen; }
  TBrush& Brush() { return FBrush; }
  TFont& Font() { return FFont; }
  // Copies the font's name, size, style, colour and charset into the canvas font.
  void SetFont(const TFont& Value) { FFont = Value; }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(TPoint Value) { FPenPos = Value; }

  // Sets the pen position without drawing.
  void MoveTo(int X, int Y) { FPenPos = {X, Y}; }
  // Draws with the pen every pixel from the pen position towards (X, Y), the
  // pen position included and (X, Y) itself excluded; (X, Y) becomes the pen
  // position.
  void LineTo(int X, int Y);
  // Outlines columns X1..X2-1 and rows Y1..Y2-1 with the pen and fills the
  // inside with the brush. With a clear pen the brush fills columns
  // X1..X2-2 and rows Y1..Y2-2.
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  // Fills R with the brush (nothing with a clear brush).
  void FillRect(const TRect& R);
  // Draws Text in the font colour with the top-left corner of its first
  // character cell at (X, Y). A solid brush first fills the text's cells
  // (TextWidth x TextHeight) with the brush colour. The pen position moves
  // to (X + TextWidth(Text), Y).
  void TextOut(int X, int Y, std::string_view Text);
  // As TextOut, clipped to R; a solid brush first fills all of R.
  void TextRect(const TRect& R, int X, int Y, std::string_view Text);
  // Width and height in pixels of a one-line text in the canvas font; the
  // height is the font's cell height, the same for every text.
  int TextWidth(std::string_view Text) const;
  int TextHeight(std::string_view Text) const;
  // Transfers the whole bitmap with its top-left corner at (X, Y) by the
  // copy mode (SRCCOPY, SRCAND, SRCPAINT, SRCINVERT; any other mode copies).
  void Draw(int X, int Y, const TBitmap& Bitmap);
  // The colour of a pixel as $00BBGGRR; 0xFFFFFFFF outside the image.
  TColor Pixels(int X, int Y) const;
  void SetPixels(int X, int Y, TColor Color);

  // Size of the image drawn on.
  int Width() const;
  int Height() const;

  // The part of the canvas that drawing can change: the whole image, or
  // what a graphic control's paint request asked to have drawn.
  TRect ClipRect() const;

  // Internal: the image drawn on (32 bits a pixel: RGB32 or ARGB32; the
  // canvas draws nothing on other formats), and a handler called after each
  // drawing operation (a graphic control shows its surface from there).
  QImage* Image() const { return FImage; }
  void SetImage(QImage* Image) {
    FImage = Image;
    FView = false;
    FOrigin = {};
  }
  // Internal: the canvas covers Width x Height pixels of Image with its
  // point (0, 0) at Origin of the image, and draws only on the pixels of
  // Clip (image coordinates, within the image). A graphic control on a
  // parent paints through such a view of its parent's window image.
  void SetView(QImage* Image, TPoint Origin, const TRect& Clip, int Width, int Height);
  void SetOnChange(std::function<void()> Handler) { FOnChange = std::move(Handler); }

private:
  void Changed() const;
  bool HasImage() const;
  // Where drawing lands, in image coordinates.
  TRect ImageClip() const;
  void Put(long long X, long long Y, uint32_t Rgb);
  void Fill(long long X1, long long Y1, long long X2, long long Y2, uint32_t Rgb);

  QImage* FImage;
  bool FView = false;
  TPoint FOrigin;
  TRect FClip;
  int FViewWidth = 0;
  int FViewHeight = 0;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TCopyMode FCopyMode = SRCCOPY;
  TPoint FPenPos;
  std::function<void()> FOnChange;
};

// --- Bitmaps

// An image in memory with a canvas of its own. A new bitmap is empty (0 x 0);
// setting Width and Height makes an image of that size, white where the old
// image did not reach. Its canvas has a one-pixel solid black pen and a solid
// white brush.
class TBitmap : public TPersistent {
public:
  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  std::string ClassName() const override { return "TBitmap"; }

  int Width() const;
  void SetWidth(int Value);
  int Height() const;
  void SetHeight(int Value);
  void SetSize(int AWidth, int AHeight);
  bool Empty() const;
  TCanvas& Canvas() { return FCanvas; }

  // Loads a BMP file held in memory. Throws rtl::EConvertError
  // "Bitmap image is not valid" when the bytes are no bitmap.
  void LoadFromBmp(std::span<const uint8_t> Bytes);
  // Loads a bitmap as stored in a form description (the property Data): a
  // 4-byte little-endian length, then that many bytes of a BMP file.
  //   {F6 00 00 00 42 4D F6 00 ...} -> the 246-byte BMP file after the length
  // Throws rtl::EConvertError when the length does not match the data or the
  // bytes are no bitmap.
  void LoadFromStoredData(std::span<const uint8_t> Data);
  // The colour of the bottom-left pixel, which a bitmap button draws as
  // transparent; clNone for an empty bitmap.
  TColor TransparentColor() const;

  void Assign(TPersistent* Source) override;
  // Called after the image was replaced or resized (not after drawing on it).
  void SetOnChange(std::function<void()> Handler) { FOnChange = std::move(Handler); }

  // Internal: the image (format RGB32).
  QImage& Image() { return *FImage; }
  const QImage& Image() const { return *FImage; }

private:
  void Changed();

  std::unique_ptr<QImage> FImage;
  int FStoredWidth = 0;
  int FStoredHeight = 0;
  TCanvas FCanvas;
  std::function<void()> FOnChange;
};

} // namespace toolkit
