/*
 * Draws frames through DrawStyledFrame and DrawSimpleFrame on a small in-memory bitmap and checks
 * the result pixel by pixel. A test calls MakeBitmap for a fresh background, draws, then compares
 * Picture, the bitmap as rows of letters, with rows written out by hand or worked out by
 * RingPicture. The canvas is shared by these steps and its pen outlives a drawing call, so the
 * tests that look at the pen colour set it or draw with it first.
 */
#include "compbase/frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace compbase;
using namespace toolkit;

// The six colours must differ from one another: Letter uses them as case labels, and two equal
// ones would not compile.
constexpr TColor Background = clTeal;
constexpr TColor Highlight = clRed;
constexpr TColor Light = clLime;
constexpr TColor Shadow = clBlue;
constexpr TColor DarkShadow = clYellow;
constexpr TColor Outline = clFuchsia;

// A bitmap of one colour to draw frames on.
class FrameTest : public testing::Test {
protected:
  // Can be called again within a test: it refills the whole bitmap, so nothing of the previous
  // case stays. It sets the brush but not the pen.
  void MakeBitmap(int W, int H) {
    Bitmap.SetSize(W, H);
    Bitmap.Canvas().Brush().SetColor(Background);
    Bitmap.Canvas().FillRect({0, 0, W, H});
  }
  void Draw(TFrameStyle Style, int Left, int Top, int Right, int Bottom) {
    DrawStyledFrame(Bitmap.Canvas(), Style, Left, Top, Right, Bottom, Highlight, Light, Shadow, DarkShadow,
                    Outline);
  }
  // The pixels row by row, one letter a pixel (see Letter).
  std::vector<std::string> Picture() {
    std::vector<std::string> Rows;
    for (int Y = 0; Y < Bitmap.Height(); ++Y) {
      std::string Row;
      for (int X = 0; X < Bitmap.Width(); ++X) Row += Letter(Bitmap.Canvas().Pixels(X, Y));
      Rows.push_back(Row);
    }
    return Rows;
  }
  static char Letter(TColor C) {
    switch (C) {
    case Background:
      return '.';
    case Highlight:
      return 'H';
    case Light:
      return 'L';
    case Shadow:
      return 'S';
    case DarkShadow:
      return 'D';
    case Outline:
      return 'O';
    // A colour that belongs to none of the six roles becomes a letter that no expected picture
    // contains, so the comparison fails and shows where it is.
    default:
      return '?';
    }
  }
  TBitmap Bitmap;
};

// The colours of a two-ring frame, as letters.
struct TRings {
  char OuterTopLeft, OuterBottomRight, InnerTopLeft, InnerBottomRight;
};

// The picture a two-ring frame on columns L..R and rows T..B of a W x H
// bitmap must give, pixel by pixel from the ring rules (not from the lines
// that draw them).
std::vector<std::string> RingPicture(int W, int H, int L, int T, int R, int B, TRings C) {
  // The rules below are applied in order and a later one overwrites an earlier one. The top row
  // includes column R while the left column stops at B - 1, so the top-right corner takes the
  // top-left colour and the bottom-left corner the bottom-right colour.
  std::vector<std::string> Rows(H, std::string(W, '.'));
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      char& P = Rows[Y][X];
      if ((Y == T && X >= L && X <= R) || (X == L && Y >= T && Y <= B - 1)) P = C.OuterTopLeft;
      if ((X == R && Y >= T + 1 && Y <= B) || (Y == B && X >= L && X <= R)) P = C.OuterBottomRight;
      if ((Y == T + 1 && X >= L + 1 && X <= R - 1) || (X == L + 1 && Y >= T + 1 && Y <= B - 2))
        P = C.InnerTopLeft;
      if ((X == R - 1 && Y >= T + 2 && Y <= B - 1) || (Y == B - 1 && X >= L + 1 && X <= R - 1))
        P = C.InnerBottomRight;
    }
  return Rows;
}

TEST_F(FrameTest, EachBevelStyleColoursItsRingsByTheRingRules) {
  struct Row {
    TFrameStyle Style;
    TRings Colours;
  };
  const Row Rows[] = {
      {fsLowered, {'S', 'H', 'D', 'L'}},
      {fsRaised, {'H', 'D', 'L', 'S'}},
      {fsEmbossed, {'H', 'S', 'S', 'H'}}, // only highlight and shadow
      {fsEngraved, {'S', 'H', 'H', 'S'}},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(static_cast<int>(R.Style));
    // The frame on columns 2..11 and rows 1..7 leaves background on all four sides, so a line that
    // runs too far shows up.
    MakeBitmap(14, 10);
    Draw(R.Style, 2, 1, 11, 7);
    EXPECT_EQ(Picture(), RingPicture(14, 10, 2, 1, 11, 7, R.Colours));
  }
}

TEST_F(FrameTest, StylesOutsideTheEnumerationDrawNothingAndKeepThePen) {
  for (TFrameStyle Style : {static_cast<TFrameStyle>(6), static_cast<TFrameStyle>(255)}) {
    SCOPED_TRACE(static_cast<int>(Style));
    MakeBitmap(8, 6);
    // Maroon is none of the colours Draw passes, so a pen changed by the call would be noticed.
    Bitmap.Canvas().Pen().SetColor(clMaroon);
    Draw(Style, 1, 1, 6, 4);
    EXPECT_EQ(Picture(), std::vector<std::string>(6, "........"));
    EXPECT_EQ(Bitmap.Canvas().Pen().Color(), clMaroon);
  }
}

TEST_F(FrameTest, SmallRectanglesGetTheSameLinesAndTheLaterLineWins) {
  MakeBitmap(4, 4);
  // Written out by hand because RingPicture gives 'H' at (1,2), where the drawn lines leave 'L':
  // in a 3 x 3 frame the inner lines reach the outer ring.
  Draw(fsLowered, 0, 0, 2, 2);
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "SSS.",
                           "SLH.", // (1,1): the inner bottom-right line comes last
                           "HLH.", // (1,2): likewise, over the outer bottom row
                           "....",
                       }));
  MakeBitmap(3, 3);
  Draw(fsSimple, 1, 1, 1, 1); // every line ends where it starts
  EXPECT_EQ(Picture(), std::vector<std::string>(3, "..."));
}

TEST_F(FrameTest, FramesPartlyOutsideTheCanvasAreClipped) {
  MakeBitmap(5, 4);
  // Only column 3 of the outer ring and row 0 and column 2 of the inner one fall on the 5 x 4
  // bitmap; the left and bottom sides lie outside it.
  Draw(fsRaised, -2, -1, 3, 5);
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "LLLD.",
                           "..SD.",
                           "..SD.",
                           "..SD.",
                       }));
}

// The worked examples of frames.h.
TEST_F(FrameTest, HeaderExamples) {
  struct Row {
    TFrameStyle Style;
    int X, Y;
    TColor Expected;
  };
  const Row Rows[] = {
      {fsLowered, 9, 0, clGray},   {fsLowered, 0, 5, clWhite}, {fsLowered, 8, 1, clBlack},
      {fsLowered, 1, 4, clSilver}, {fsRaised, 0, 0, clWhite},  {fsRaised, 9, 5, clBlack},
      {fsRaised, 1, 1, clSilver},  {fsRaised, 8, 4, clGray},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << int(R.Style) << " (" << R.X << ", " << R.Y << ")");
    MakeBitmap(10, 6);
    DrawStyledFrame(Bitmap.Canvas(), R.Style, 0, 0, 9, 5, clWhite, clSilver, clGray, clBlack, clBlack);
    EXPECT_EQ(Bitmap.Canvas().Pixels(R.X, R.Y), R.Expected);
  }
  MakeBitmap(6, 4);
  // Right and bottom belong to the frame: 0..3 by 0..2 covers four columns and three rows.
  Draw(fsSimple, 0, 0, 3, 2);
  EXPECT_EQ(Picture(), (std::vector<std::string>{"OOOO..", "O..O..", "OOOO..", "......"}));
  EXPECT_EQ(Bitmap.Canvas().Pen().Color(), Outline);
  MakeBitmap(4, 3);
  Bitmap.Canvas().Pen().SetColor(clMaroon);
  Draw(fsNone, 0, 0, 3, 2);
  EXPECT_EQ(Picture(), std::vector<std::string>(3, "...."));
  EXPECT_EQ(Bitmap.Canvas().Pen().Color(), clMaroon);
  MakeBitmap(4, 4);
  // DrawSimpleFrame is given no colour and draws with the canvas's pen, so the pen is set to a
  // visible one; an empty picture then means that no pixel was drawn.
  Bitmap.Canvas().Pen().SetColor(Outline);
  DrawSimpleFrame(Bitmap.Canvas(), 2, 2, 2, 2);
  EXPECT_EQ(Picture(), std::vector<std::string>(4, "...."));
}

} // namespace
