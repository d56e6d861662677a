/*
 * Checks drawing by its pixels: shapes, text and bitmap copies are drawn on a canvas and read back
 * one pixel at a time. The fixture gives each test a bitmap in one background colour, so whatever
 * differs afterwards was painted by the test. Text is also compared with Qt's own drawing of the
 * same string on a second image, because the toolkit keeps measured widths and glyph pixels in
 * caches shared between fonts. Pen, brush, font and copy mode stay set on the canvas from call to
 * call, so the order of the setters inside a test matters. Bitmap loading, font values and use
 * from a second thread are covered as well.
 */
#include "toolkit/graphics.h"

#include "rtl/errors.h"
#include "toolkit/controls.h"
#include "toolkit/cp1252.h"
#include "toolkit/qtbridge_p.h"
#include "toolkit/textraster_p.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace toolkit;

// Its three channels differ, so a swap of red and blue would show. Touched cannot see a pixel
// painted in this very colour, so tests that use it must draw in another one.
constexpr TColor Back = 0x102030;

// A bitmap of the given size filled with Back.
class CanvasTest : public testing::Test {
protected:
  // FillRect paints in the brush colour, so the brush is set to Back for the fill and to white
  // afterwards. Tests may call this again to wipe the bitmap; pen and font are not reset.
  void SetUp() override {
    Bitmap.SetSize(40, 30);
    Canvas().Brush().SetColor(Back);
    Canvas().FillRect({0, 0, 40, 30});
    Canvas().Brush().SetColor(clWhite);
  }
  TCanvas& Canvas() { return Bitmap.Canvas(); }
  // The set of pixels (x, y) whose colour is not Back.
  std::set<std::pair<int, int>> Touched() {
    std::set<std::pair<int, int>> Result;
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
      for (int X = 0; X < Bitmap.Width(); ++X)
        if (Canvas().Pixels(X, Y) != Back) Result.insert({X, Y});
    return Result;
  }
  TBitmap Bitmap;
};

TEST_F(CanvasTest, LineToDrawsFromThePenPositionAndLeavesOutTheEndPoint) {
  // A line from (X0, Y0) to (X1, Y1) and the exact set of pixels it may change.
  struct Row {
    int X0, Y0, X1, Y1;
    std::set<std::pair<int, int>> Pixels;
  };
  const Row Rows[] = {
      {2, 1, 5, 1, {{2, 1}, {3, 1}, {4, 1}}},
      {5, 1, 2, 1, {{5, 1}, {4, 1}, {3, 1}}},
      {3, 4, 3, 1, {{3, 4}, {3, 3}, {3, 2}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {7, 7, 7, 7, {}}, // a line to the pen position draws nothing
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(std::to_string(R.X0) + "," + std::to_string(R.Y0) + " -> " + std::to_string(R.X1) + "," +
                 std::to_string(R.Y1));
    // Wipes the line of the row before, whose pixels would otherwise be counted in this row's set.
    SetUp();
    Canvas().Pen().SetColor(clRed);
    Canvas().MoveTo(R.X0, R.Y0);
    Canvas().LineTo(R.X1, R.Y1);
    EXPECT_EQ(Touched(), R.Pixels);
    // The pen moves to the end point although that pixel is left unpainted, so a following LineTo
    // starts by painting it.
    EXPECT_EQ(Canvas().PenPos(), (TPoint{R.X1, R.Y1}));
    // Touched only tells that a pixel is no longer Back; this checks that it took the pen's
    // colour.
    for (const auto& [X, Y] : R.Pixels) EXPECT_EQ(Canvas().Pixels(X, Y), clRed);
  }
}

TEST_F(CanvasTest, ClosedOutlineFromFourLineTos) {
  Canvas().Pen().SetColor(clBlue);
  // Each line leaves out its last pixel and the next one paints it as its first. The fourth line
  // ends at (0, 0), which the first line has painted, so the 2 + 3 + 2 + 3 pixels close the
  // outline without a gap.
  Canvas().MoveTo(0, 0);
  Canvas().LineTo(0, 2);
  Canvas().LineTo(3, 2);
  Canvas().LineTo(3, 0);
  Canvas().LineTo(0, 0);
  EXPECT_EQ(Touched(), (std::set<std::pair<int, int>>{
                           {0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}));
}

TEST_F(CanvasTest, RectangleOutlinesUpToButNotIncludingX2Y2AndFillsTheInside) {
  Canvas().Pen().SetColor(clRed);
  Canvas().Brush().SetColor(clYellow);
  Canvas().Rectangle(2, 3, 7, 7);
  // The scan goes beyond the rectangle on each side, so a pixel painted outside it fails too.
  for (int Y = 0; Y < 10; ++Y)
    for (int X = 0; X < 10; ++X) {
      SCOPED_TRACE(std::to_string(X) + "," + std::to_string(Y));
      // X2 and Y2 are exclusive: corners (2, 3) and (7, 7) cover columns 2 to 6 and rows 3 to 6,
      // so the right edge lies in column 6 and the bottom edge in row 6.
      const bool Inside = X >= 2 && X <= 6 && Y >= 3 && Y <= 6;
      const bool Edge = Inside && (X == 2 || X == 6 || Y == 3 || Y == 6);
      EXPECT_EQ(Canvas().Pixels(X, Y), Edge ? clRed : Inside ? clYellow : Back);
    }
}

TEST_F(CanvasTest, ClearBrushLeavesTheInsideAndColourMakesItSolidAgain) {
  Canvas().Pen().SetColor(clRed);
  Canvas().Brush().SetStyle(bsClear);
  Canvas().Rectangle(0, 0, 5, 5);
  EXPECT_EQ(Canvas().Pixels(2, 2), Back);
  EXPECT_EQ(Canvas().Pixels(4, 4), clRed);
  // Setting a colour also turns a clear brush solid, so code that wants a clear brush has to set
  // the style after the colour.
  Canvas().Brush().SetColor(clLime);
  EXPECT_EQ(Canvas().Brush().Style(), bsSolid);
  Canvas().Rectangle(0, 0, 5, 5);
  EXPECT_EQ(Canvas().Pixels(2, 2), clLime);
}

TEST_F(CanvasTest, SystemColoursAreDrawnInTheApplicationPaletteColour) {
  // The colour depends on the platform and its theme, so the expected value is read from the
  // running application instead of being written down.
  const QColor Button = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
  // A TColor holds red in its lowest byte and blue in its third: red 0x11, green 0x22 and blue
  // 0x33 make 0x332211. Qt's own QRgb has red and blue the other way round.
  const TColor Expected = static_cast<TColor>(Button.red() | (Button.green() << 8) | (Button.blue() << 16));
  EXPECT_EQ(ColorToRGB(clBtnFace), Expected);
  Canvas().Brush().SetColor(clBtnFace);
  Canvas().FillRect({0, 0, 2, 2});
  EXPECT_EQ(Canvas().Pixels(1, 1), Expected);
}

TEST(ColorToRGB, HeaderExamples) {
  EXPECT_EQ(ColorToRGB(clYellow), 0x00FFFFu);
  // Only the low three bytes are the colour; the 0x12 in the top byte is dropped.
  EXPECT_EQ(ColorToRGB(0x12345678), 0x345678u);
  TColor C = 0;
  // Names are found whatever their case; an unknown one gives false instead of an exception.
  EXPECT_TRUE(IdentToColor("CLBTNFACE", C));
  EXPECT_EQ(C, clBtnFace);
  EXPECT_FALSE(IdentToColor("clPink", C));
}

TEST_F(CanvasTest, TextOutWithSolidBrushFillsExactlyTheTextCells) {
  Canvas().Font().SetHeight(-14);
  Canvas().Font().SetColor(clBlack);
  Canvas().Brush().SetColor(clWhite);
  const int W = Canvas().TextWidth("Hg8");
  const int H = Canvas().TextHeight("Hg8");
  // Guards the scan below: with a tiny or empty cell, nearly all pixels would be expected to be
  // Back and the test would prove little.
  ASSERT_GT(W, 10);
  ASSERT_GE(H, 14);
  Canvas().TextOut(3, 2, "Hg8");
  int Glyph = 0;
  for (int Y = 0; Y < 30; ++Y)
    for (int X = 0; X < 40; ++X) {
      // The cell starts at (3, 2) and is W columns by H rows, with its right and bottom ends
      // exclusive. Any part beyond the 40 x 30 bitmap is not looked at.
      const bool InCell = X >= 3 && X < 3 + W && Y >= 2 && Y < 2 + H;
      const TColor P = Canvas().Pixels(X, Y);
      if (!InCell) {
        EXPECT_EQ(P, Back) << X << "," << Y;
      } else {
        EXPECT_TRUE(P == clWhite || P == clBlack) << X << "," << Y; // no antialiasing
        Glyph += P == clBlack;
      }
    }
  // Without this a cell filled with plain white would pass, since white is allowed at each of its
  // pixels.
  EXPECT_GT(Glyph, 10);
  EXPECT_EQ(Canvas().PenPos(), (TPoint{3 + W, 2}));
}

TEST_F(CanvasTest, TextOutWithClearBrushDrawsOnlyGlyphPixels) {
  // White text on the dark background: a smoothed edge would give a colour between the two and
  // fail the comparison below.
  Canvas().Font().SetColor(clWhite);
  Canvas().Brush().SetStyle(bsClear);
  Canvas().TextOut(1, 1, "W");
  const auto Pixels = Touched();
  // The loop below passes on an empty set, so a TextOut that drew nothing has to be caught here.
  ASSERT_FALSE(Pixels.empty());
  for (const auto& [X, Y] : Pixels) EXPECT_EQ(Canvas().Pixels(X, Y), clWhite);
}

TEST_F(CanvasTest, TextRectFillsAllOfRAndClipsTheText) {
  Canvas().Font().SetHeight(-20);
  Canvas().Font().SetColor(clBlack);
  Canvas().Brush().SetColor(clSilver);
  // R is 10 by 8 pixels, while the text is higher than that and starts above and left of it, so
  // the text has to be cut on all four sides.
  const TRect R{5, 4, 15, 12};
  Canvas().TextRect(R, 2, 0, "WWWW"); // starts left of R and runs far past it
  int Glyph = 0;
  for (int Y = 0; Y < 30; ++Y)
    for (int X = 0; X < 40; ++X) {
      const bool InR = X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
      const TColor P = Canvas().Pixels(X, Y);
      if (!InR)
        EXPECT_EQ(P, Back) << X << "," << Y;
      else
        Glyph += P == clBlack;
    }
  EXPECT_GT(Glyph, 0);
}

// Whitens Bitmap, draws Text at (X, Y) on it in its canvas's font, with
// TextOut, or with TextRect in *Clip when given, and Qt's own drawText the
// same way on an image of the same size; returns how many pixels differ.
int PixelsUnlikeQt(TBitmap& Bitmap, int X, int Y, const std::string& Text, const TRect* Clip) {
  TCanvas& C = Bitmap.Canvas();
  const int W = Bitmap.Width(), H = Bitmap.Height();
  // The brush is still clear from an earlier call on the same bitmap. It is made solid for the
  // white fill and then clear again, so that only glyph pixels are added, as Qt's drawText does.
  C.Brush().SetStyle(bsSolid);
  C.Brush().SetColor(clWhite);
  C.FillRect({0, 0, W, H});
  C.Brush().SetStyle(bsClear);
  // Made from the canvas's own font, so both drawings use the same Qt font and a difference comes
  // from the drawing alone.
  const QFont QtFont = detail::ToQFont(C.Font(), false);
  QImage Expected(W, H, QImage::Format_RGB32);
  Expected.fill(0xFFFFFFFFu);
  QPainter Painter(&Expected);
  // Smoothing is turned off because the toolkit draws each text pixel either fully or not at all.
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Painter.setRenderHint(QPainter::TextAntialiasing, false);
  Painter.setFont(QtFont);
  Painter.setPen(QColor::fromRgb(detail::ToQRgb(C.Font().Color())));
  if (Clip) {
    C.TextRect(*Clip, X, Y, Text);
    // QRect takes a width and a height where TRect holds right and bottom: the clip {6, 5, 30, 14}
    // becomes a QRect at (6, 5) of 24 by 9.
    Painter.setClipRect(QRect(Clip->Left, Clip->Top, Clip->Right - Clip->Left, Clip->Bottom - Clip->Top));
  } else {
    C.TextOut(X, Y, Text);
  }
  // TextOut places the top of the text cell at Y, drawText the baseline, which lies the font's
  // ascent further down.
  Painter.drawText(X, Y + QFontMetrics(QtFont).ascent(), Cp1252ToQString(Text));
  // The painter is ended before the image is read, so that all its drawing has reached the pixels.
  Painter.end();
  int Differ = 0;
  for (int Py = 0; Py < H; ++Py)
    for (int Px = 0; Px < W; ++Px) Differ += Bitmap.Image().pixel(Px, Py) != Expected.pixel(Px, Py);
  return Differ;
}

// A text's pixels are found once and then set directly wherever it is drawn
// again: every drawing must equal Qt's own drawing of the text at that place,
// in every style, at positions partly outside the image and within clips.
TEST(CanvasText, TextsDrawnAgainEqualQtsOwnDrawing) {
  const struct {
    const char* Name;
    int Height;
    TFontStyles Style;
  } Fonts[] = {{"MS Sans Serif", -11, {}},
               {"Arial", -14, {fsBold}},
               {"Times New Roman", -13, {fsItalic}},
               {"Courier New", -12, {fsUnderline}},
               {"Arial", -20, {fsStrikeOut, fsItalic}}};
  const char* const Texts[] = {"23.777500", "Result:", "(8g]}\xDC\xC4\xA7", "Wj_|fi", "-1.2E+0003", "%1010"};
  // The bitmap is 90 by 36, so some places push the text over its left, top, right or bottom edge.
  // (3, 4) comes twice, to draw a text again at a place it had before after it has been elsewhere.
  const struct { int X, Y; } Places[] = {{3, 4}, {-5, -3}, {70, 22}, {3, 4}, {-40, 10}};
  // The first entry covers the whole bitmap and stands for drawing without a clip. The others lie
  // inside the bitmap, reach beyond it on all sides, or leave a single column, 50.
  const TRect Clips[] = {{0, 0, 90, 36}, {6, 5, 30, 14}, {-10, -10, 200, 200}, {50, 0, 51, 36}};
  for (const auto& F : Fonts) {
    TBitmap Bitmap;
    Bitmap.SetSize(90, 36);
    TCanvas& C = Bitmap.Canvas();
    C.Font().SetName(F.Name);
    C.Font().SetHeight(F.Height);
    C.Font().SetStyle(F.Style);
    C.Font().SetColor(clNavy);
    for (const char* Text : Texts) {
      for (const auto& P : Places) {
        for (const TRect& Clip : Clips) {
          SCOPED_TRACE(testing::Message()
                       << F.Name << " " << F.Height << " '" << Text << "' at " << P.X << "," << P.Y << " in "
                       << Clip.Left << "," << Clip.Top << "," << Clip.Right << "," << Clip.Bottom);
          // The first clip is told by its address and passed as null, which selects TextOut; the
          // others select TextRect. ASSERT ends the test at the first mismatch, as one wrong font
          // would otherwise report hundreds of them.
          ASSERT_EQ(PixelsUnlikeQt(Bitmap, P.X, P.Y, Text, &Clip == &Clips[0] ? nullptr : &Clip), 0);
        }
      }
    }
  }
}

// The texts of numbers are measured and drawn glyph by glyph where the font
// allows it: widths and pixels must equal Qt's own, whatever the characters'
// order, the position and the clip.
TEST(CanvasText, NumberTextsMeasureAndDrawAsQtDoes) {
  // GlyphByGlyph tells whether number texts in this font are expected to be put together from
  // single glyphs: bold and italic allow it, underline and strikeout do not.
  const struct {
    const char* Name;
    int Height;
    TFontStyles Style;
    bool GlyphByGlyph;
  } Fonts[] = {{"MS Sans Serif", -11, {}, true},
               {"Arial", -14, {fsBold}, true},
               {"Times New Roman", -13, {fsItalic}, true},
               {"Courier New", -17, {fsBold, fsItalic}, true},
               {"Arial", -9, {}, true},
               {"Arial", -12, {fsUnderline}, false},
               {"Arial", -20, {fsStrikeOut}, false}};
  const std::string Chars = "0123456789+-.,E* ";
  // The fixed seed gives the same cases at each run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 Rng(20261215);
  // Both ends are included, which is why the pick of a character below stops at the size minus
  // one.
  const auto Pick = [&](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Rng); };
  for (const auto& F : Fonts) {
    TBitmap Bitmap;
    Bitmap.SetSize(120, 40);
    TCanvas& C = Bitmap.Canvas();
    C.Font().SetName(F.Name);
    C.Font().SetHeight(F.Height);
    C.Font().SetStyle(F.Style);
    C.Font().SetColor(clMaroon);
    const QFont QtFont = detail::ToQFont(C.Font(), false);
    for (int Case = 0; Case < 150; ++Case) {
      std::string Text;
      for (int N = Pick(1, 14); N > 0; --N)
        Text += Chars[static_cast<size_t>(Pick(0, int(Chars.size()) - 1))];
      // On a bitmap of 120 by 40, texts may begin left of or above the image, or run out of it to
      // the right or below.
      const int X = Pick(-30, 100), Y = Pick(-12, 30);
      // Left is at most 39 and right at least 40, top at most 14 and bottom at least 15, so at
      // least one pixel is left in each direction.
      const TRect Clip{Pick(-5, 39), Pick(-5, 14), Pick(40, 130), Pick(15, 45)}; // never empty
      // Odd cases go through TextRect and even ones through TextOut, 75 of each for a font.
      const bool InRect = Case % 2 == 1;
      SCOPED_TRACE(testing::Message()
                   << F.Name << " " << F.Height << " '" << Text << "' at " << X << "," << Y);
      EXPECT_EQ(C.TextWidth(Text), QFontMetrics(QtFont).horizontalAdvance(Cp1252ToQString(Text)));
      ASSERT_EQ(PixelsUnlikeQt(Bitmap, X, Y, Text, InRect ? &Clip : nullptr), 0);
    }
    // Equal pixels alone do not tell which way the text was drawn, so the cache is asked, after
    // the texts above have been measured and drawn with it.
    EXPECT_EQ(detail::TextCacheOf(C.Font()).Simple == detail::TTextCache::TSimple::Yes, F.GlyphByGlyph) << F.Name;
  }
}

TEST(TFont, FontsOfTheSameNameHeightAndStyleShareTheirQtFonts) {
  TFont A, B;
  // The addresses are compared, not the contents: the same address means that both fonts use one
  // cache.
  EXPECT_EQ(&detail::TextCacheOf(A), &detail::TextCacheOf(B));
  B.SetHeight(-20);
  EXPECT_NE(&detail::TextCacheOf(A), &detail::TextCacheOf(B));
  A.SetColor(clRed); // not a value the Qt fonts are made of
  A.SetHeight(-20);
  // A and B now agree in name, height and style again and so meet in one cache, although their
  // colours differ.
  EXPECT_EQ(&detail::TextCacheOf(A), &detail::TextCacheOf(B));
  B.SetStyle({fsBold});
  EXPECT_NE(&detail::TextCacheOf(A), &detail::TextCacheOf(B));
}

// Fonts keep the Qt font and the widths they measured until a value that
// they depend on changes; copies share them until either changes.
TEST_F(CanvasTest, TextWidthFollowsEveryChangeOfTheFontAndNotThatOfACopy) {
  const std::string Text = "MMMM 23.777500";
  const int Small = Canvas().TextWidth(Text);
  Canvas().Font().SetHeight(-28);
  const int Large = Canvas().TextWidth(Text);
  EXPECT_GT(Large, Small);
  Canvas().Font().SetColor(clRed); // the colour takes no part in the width
  EXPECT_EQ(Canvas().TextWidth(Text), Large);
  Canvas().Font().SetStyle(TFontStyles{fsBold});
  const int Bold = Canvas().TextWidth(Text);
  EXPECT_GT(Bold, Large);
  Canvas().Font().SetName("Courier New");
  EXPECT_NE(Canvas().TextWidth(Text), Bold);

  // A copy measures with its own values once either side changes.
  Canvas().Font().SetName("MS Sans Serif");
  // The canvas font now has the values that gave Bold: MS Sans Serif, height -28, bold. The copy
  // taken here must measure the same and keep doing so after the original changes.
  TBitmap Other;
  Other.SetSize(4, 4);
  Other.Canvas().SetFont(Canvas().Font());
  EXPECT_EQ(Other.Canvas().TextWidth(Text), Bold);
  // Back to the values of a new font, a plain one of height -11, so the width must be Small again.
  Canvas().Font().SetStyle(TFontStyles{});
  Canvas().Font().SetHeight(-11);
  EXPECT_EQ(Canvas().TextWidth(Text), Small);
  EXPECT_EQ(Other.Canvas().TextWidth(Text), Bold);
  // Copies in the other direction: the canvas font drops its own values and the widths measured
  // with them.
  Canvas().SetFont(Other.Canvas().Font());
  EXPECT_EQ(Canvas().TextWidth(Text), Bold);

  // Many texts measured in turn: each still gets its own width.
  std::vector<int> Widths;
  for (int I = 0; I < 40; ++I) Widths.push_back(Canvas().TextWidth(std::string(static_cast<size_t>(I), 'W')));
  // The second pass runs backwards, so a text is not asked for in the order in which it was first
  // measured. An entry mixed up with another text's would show as a wrong width.
  for (int I = 39; I >= 0; --I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Canvas().TextWidth(std::string(static_cast<size_t>(I), 'W')), Widths[static_cast<size_t>(I)]);
    if (I > 0) {
      EXPECT_GT(Widths[static_cast<size_t>(I)], Widths[static_cast<size_t>(I - 1)]);
    }
  }
}

TEST_F(CanvasTest, TextWidthAddsUpAndTextHeightIsTheCellHeight) {
  Canvas().Font().SetHeight(-14);
  EXPECT_EQ(Canvas().TextWidth(""), 0);
  // Holds pairs such as AV and Wa, which kerning would move closer together. The sum of the single
  // widths equals the whole only if no kerning is applied.
  const std::string Text = "-12.5E+04 $FF %101 &17 Result: 23.777500 \xB0'\"AVWaw";
  int Sum = 0;
  for (char C : Text) Sum += Canvas().TextWidth(std::string(1, C));
  EXPECT_EQ(Canvas().TextWidth(Text), Sum);
  // The height belongs to the font, not to the text: brackets, descenders and accented capitals
  // give the same value as a plain x.
  EXPECT_EQ(Canvas().TextHeight("x"), Canvas().TextHeight("(8g]}\xDC\xC4\xA7"));
  const int Small = Canvas().TextHeight("x");
  Canvas().Font().SetHeight(-28);
  EXPECT_GT(Canvas().TextHeight("x"), Small);
}

TEST_F(CanvasTest, DrawCopiesOrAndsEachColourChannel) {
  TBitmap Source;
  Source.SetSize(2, 1);
  Source.Canvas().SetPixels(0, 0, 0x0F0FF0);
  Source.Canvas().SetPixels(1, 0, clWhite);
  Canvas().SetPixels(10, 5, 0x3355AA);
  Canvas().SetPixels(11, 5, 0x3355AA);
  Canvas().SetCopyMode(SRCAND);
  Canvas().Draw(10, 5, Source);
  // Worked out by channel: 0x33 & 0x0F is 0x03, 0x55 & 0x0F is 0x05 and 0xAA & 0xF0 is 0xA0, so
  // the pixel becomes 0x0305A0.
  EXPECT_EQ(Canvas().Pixels(10, 5), 0x3355AAu & 0x0F0FF0u);
  EXPECT_EQ(Canvas().Pixels(11, 5), 0x3355AAu); // white leaves the destination unchanged
  Canvas().SetCopyMode(SRCCOPY);
  Canvas().Draw(10, 5, Source);
  EXPECT_EQ(Canvas().Pixels(10, 5), 0x0F0FF0u);
  EXPECT_EQ(Canvas().Pixels(11, 5), clWhite);
  // The source is two pixels wide and starts in the last column, so only its left pixel lands on
  // the bitmap.
  Canvas().Draw(39, 29, Source); // clipped at the edge
  EXPECT_EQ(Canvas().Pixels(39, 29), 0x0F0FF0u);
}

TEST_F(CanvasTest, PixelsOutsideTheImageReadAsInvalid) {
  // The top byte is set, so the result differs from white, 0xFFFFFF. Column 40 and row 30 are the
  // first ones past the end.
  EXPECT_EQ(Canvas().Pixels(-1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(Canvas().Pixels(40, 0), 0xFFFFFFFFu);
  EXPECT_EQ(Canvas().Pixels(0, 30), 0xFFFFFFFFu);
}

TEST(TBitmap, NewBitmapIsEmptyAndGrowsWhite) {
  TBitmap B;
  EXPECT_TRUE(B.Empty());
  B.SetWidth(3);
  EXPECT_EQ(B.Width(), 3);
  // A bitmap with a width but no height has no pixels and still counts as empty.
  EXPECT_TRUE(B.Empty());
  B.SetHeight(2);
  ASSERT_FALSE(B.Empty());
  EXPECT_EQ(B.Canvas().Pixels(2, 1), clWhite);
  B.Canvas().SetPixels(0, 0, clRed);
  // Resizing keeps the pixels that were there, here the red one at (0, 0), and makes the added
  // ones white.
  B.SetSize(4, 4);
  EXPECT_EQ(B.Canvas().Pixels(0, 0), clRed);
  EXPECT_EQ(B.Canvas().Pixels(3, 3), clWhite);
  // A new canvas draws with a one-pixel solid black pen and a solid white brush.
  EXPECT_EQ(B.Canvas().Pen().Color(), clBlack);
  EXPECT_EQ(B.Canvas().Pen().Width(), 1);
  EXPECT_EQ(B.Canvas().Brush().Style(), bsSolid);
  EXPECT_EQ(B.Canvas().Brush().Color(), clWhite);
}

// A 4-bit BMP file of 3 x 2 pixels with the standard 16-colour palette;
// Rows lists the top row first, one palette index a pixel.
std::vector<uint8_t> FourBitBmp(const std::vector<std::vector<uint8_t>>& Rows) {
  static const uint32_t Palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF}; // 0xRRGGBB
  // Rows must not be empty, and each row must be at least as long as the first, which sets the
  // width.
  const int Width = static_cast<int>(Rows[0].size());
  const int Height = static_cast<int>(Rows.size());
  // A BMP row is padded to a multiple of four bytes: 3 pixels are 12 bits, (12 + 31) / 32 = 1, so
  // 4 bytes; 9 pixels are 36 bits and take 8.
  const int RowBytes = ((Width * 4 + 31) / 32) * 4;
  // The pixels follow a file header of 14 bytes, an info header of 40 and 16 palette entries of 4
  // bytes, so they start at byte 118.
  const uint32_t Offset = 14 + 40 + 64;
  const uint32_t Size = Offset + static_cast<uint32_t>(RowBytes * Height);
  std::vector<uint8_t> B;
  // BMP numbers are little-endian: the low byte goes first, and U32 writes its low half first for
  // the same reason.
  auto U16 = [&](uint32_t V) { B.push_back(V & 0xFF), B.push_back((V >> 8) & 0xFF); };
  auto U32 = [&](uint32_t V) { U16(V & 0xFFFF), U16(V >> 16); };
  B.push_back('B'), B.push_back('M');
  U32(Size), U32(0), U32(Offset);
  // The info header: its own size, width, height, one plane and 4 bits a pixel. A positive height
  // means that the bottom row is stored first.
  U32(40), U32(static_cast<uint32_t>(Width)), U32(static_cast<uint32_t>(Height)), U16(1), U16(4);
  U32(0), U32(static_cast<uint32_t>(RowBytes * Height)), U32(0), U32(0), U32(16), U32(0);
  // A palette entry is stored as blue, green, red and a zero byte, which is the 0xRRGGBB value
  // from its low end up.
  for (uint32_t C : Palette)
    B.push_back(C & 0xFF), B.push_back((C >> 8) & 0xFF), B.push_back(C >> 16), B.push_back(0);
  for (int Y = Height - 1; Y >= 0; --Y) {
    std::vector<uint8_t> Line(static_cast<size_t>(RowBytes), 0);
    // Two pixels share a byte, the left one in the high half: the row 7, 6, 9 becomes 0x76, 0x90
    // and two bytes of padding. An index must be below 16 or it would spill into its neighbour.
    for (int X = 0; X < Width; ++X)
      Line[static_cast<size_t>(X / 2)] |=
          static_cast<uint8_t>(Rows[static_cast<size_t>(Y)][static_cast<size_t>(X)] << (X % 2 == 0 ? 4 : 0));
    B.insert(B.end(), Line.begin(), Line.end());
  }
  return B;
}

// Puts the length of the file before its bytes, as four bytes with the lowest first: a file of 126
// bytes starts with 126, 0, 0, 0.
std::vector<uint8_t> Stored(const std::vector<uint8_t>& Bmp) {
  const auto N = static_cast<uint32_t>(Bmp.size());
  std::vector<uint8_t> D = {static_cast<uint8_t>(N), static_cast<uint8_t>(N >> 8),
                            static_cast<uint8_t>(N >> 16), static_cast<uint8_t>(N >> 24)};
  D.insert(D.end(), Bmp.begin(), Bmp.end());
  return D;
}

TEST(TBitmap, LoadsStoredFourBitDataWithBottomLeftAsTransparentColour) {
  TBitmap B;
  B.LoadFromStoredData(Stored(FourBitBmp({{0, 12, 15}, {7, 6, 9}})));
  ASSERT_EQ(B.Width(), 3);
  ASSERT_EQ(B.Height(), 2);
  EXPECT_EQ(B.Canvas().Pixels(0, 0), clBlack);
  EXPECT_EQ(B.Canvas().Pixels(1, 0), clBlue);
  EXPECT_EQ(B.Canvas().Pixels(2, 0), clWhite);
  EXPECT_EQ(B.Canvas().Pixels(1, 1), clTeal);
  EXPECT_EQ(B.Canvas().Pixels(2, 1), clRed);
  // The bottom left pixel has index 7, which is 0xC0C0C0 in the palette.
  EXPECT_EQ(B.TransparentColor(), clSilver);
}

TEST(TBitmap, BadStoredDataIsAConvertError) {
  const std::vector<uint8_t> Bmp = FourBitBmp({{1, 2}});
  std::vector<uint8_t> WrongLength = Stored(Bmp);
  // Flips the lowest bit of the stored length: 122 becomes 123, one more than the bytes that
  // follow.
  WrongLength[0] ^= 1;
  std::vector<uint8_t> NotABitmap = Stored({'X', 'Y', 'Z', 0, 0, 0});
  // The first entry is shorter than the length field itself. The last one has a correct length, so
  // it is refused for its content only.
  for (const auto& Data : {std::vector<uint8_t>{1, 0}, WrongLength, NotABitmap}) {
    TBitmap B;
    EXPECT_THROW(B.LoadFromStoredData(Data), rtl::EConvertError);
    EXPECT_TRUE(B.Empty());
  }
}

TEST(TFont, SizeAndHeightConvertAt96PixelsPerInch) {
  TFont F;
  EXPECT_EQ(F.Name(), "MS Sans Serif");
  EXPECT_EQ(F.Height(), -11);
  EXPECT_EQ(F.Size(), 8);
  // A point is 1/72 inch, so 10 points are 10 * 96 / 72 = 13.33 pixels, stored as -13. The default
  // of 8 points gives 10.67, stored as -11.
  F.SetSize(10);
  EXPECT_EQ(F.Height(), -13);
  F.SetHeight(-14);
  EXPECT_EQ(F.Size(), 11); // 10.5 rounds away from zero
}

TEST(TFont, AssignCopiesEveryValueWithOneNotification) {
  TFont From;
  From.SetName("Courier New");
  From.SetHeight(-20);
  From.SetStyle({fsBold, fsUnderline});
  From.SetColor(clMaroon);
  From.SetCharset(ANSI_CHARSET);
  TFont To;
  int Changes = 0;
  To.SetOnChange([&] { ++Changes; });
  To.Assign(&From);
  // Name, height, style and colour differ between the two fonts, yet the handler runs once, not
  // once for each value.
  EXPECT_EQ(Changes, 1);
  EXPECT_TRUE(To.SameAs(From));
  To.Assign(&From);
  EXPECT_EQ(Changes, 1); // nothing changed
}

} // namespace

namespace {

// Line ends anywhere in the int range: only the pixels on the image change,
// and nothing overflows.
TEST(CanvasLineTo, FarAwayEndsDrawOnlyTheVisiblePart) {
  toolkit::TBitmap Bitmap;
  Bitmap.SetWidth(8);
  Bitmap.SetHeight(4);
  toolkit::TCanvas& C = Bitmap.Canvas();
  C.Pen().SetColor(toolkit::clBlack);
  // The distance between these ends does not fit in an int, and walking along it pixel by pixel
  // would take billions of steps.
  C.MoveTo(INT_MIN, 1);
  C.LineTo(INT_MAX, 1);
  C.MoveTo(3, INT_MAX);
  C.LineTo(3, INT_MIN);
  for (int X = 0; X < 8; ++X) EXPECT_EQ(C.Pixels(X, 1), toolkit::clBlack) << X;
  for (int Y = 0; Y < 4; ++Y) EXPECT_EQ(C.Pixels(3, Y), toolkit::clBlack) << Y;
  EXPECT_EQ(C.Pixels(0, 0), toolkit::clWhite);
  C.MoveTo(0, 3);
  C.LineTo(7, 3); // the end point stays unpainted
  EXPECT_EQ(C.Pixels(6, 3), toolkit::clBlack);
  EXPECT_EQ(C.Pixels(7, 3), toolkit::clWhite);
}

// The fonts' drawing caches are filled without a lock: another thread gets a
// clear error instead of racing the GUI thread, and may still make, copy and
// free fonts and draw shapes.
TEST(CanvasText, AnotherThreadMayNotMeasureOrDrawText) {
  // Only the thread writes to this list while it runs, and the test reads it after join, so no
  // lock is needed.
  std::vector<std::string> Errors;
  std::thread T([&] {
    TBitmap B;
    B.SetSize(40, 20);
    TFont Copy = B.Canvas().Font();
    Copy.SetHeight(-15);
    B.Canvas().Rectangle(0, 0, 4, 4);
    const auto Try = [&](const std::function<void()>& F) {
      try {
        F();
        // Keeps one entry for each call, so a call that wrongly succeeds shows up in the message
        // check. An exception of another type would leave the thread function and end the whole
        // program.
        Errors.push_back("no exception");
      } catch (const EWrongThread& E) {
        Errors.push_back(E.what());
      }
    };
    Try([&] { B.Canvas().TextOut(0, 0, "12"); });
    Try([&] { B.Canvas().TextWidth("ab"); });
    Try([&] { B.Canvas().TextRect({0, 0, 10, 10}, 0, 0, "x"); });
  });
  T.join();
  ASSERT_EQ(Errors.size(), 3U);
  for (const std::string& E : Errors) EXPECT_NE(E.find("only on the GUI thread"), std::string::npos) << E;
}

} // namespace
