// The drawing of the label, pixel by pixel.
#include "labtesting.h"

#include "toolkit/forms.h"

#include <QApplication>
#include <QTest>

#include <limits>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace numlab;
using namespace toolkit;

using TPixels = std::set<std::pair<int, int>>;

// The pixels that TextOut draws for Text at (X, Y) in Font on a W x H image,
// within Clip.
TPixels TextPixels(const TFont& Font, int W, int H, int X, int Y, std::string_view Text, const TRect& Clip) {
  TBitmap B;
  B.SetSize(W, H); // white
  TCanvas& C = B.Canvas();
  C.SetFont(Font);
  C.Font().SetColor(clBlack);
  C.Brush().SetStyle(bsClear);
  C.TextOut(X, Y, Text);
  TPixels P;
  for (int Py = Clip.Top; Py < Clip.Bottom; ++Py)
    for (int Px = Clip.Left; Px < Clip.Right; ++Px)
      if (C.Pixels(Px, Py) == clBlack) P.insert({Px, Py});
  return P;
}

// The pixels of one colour within Clip.
TPixels PixelsOf(TCanvas& C, TColor Color, const TRect& Clip) {
  TPixels P;
  for (int Py = Clip.Top; Py < Clip.Bottom; ++Py)
    for (int Px = Clip.Left; Px < Clip.Right; ++Px)
      if (C.Pixels(Px, Py) == ColorToRGB(Color)) P.insert({Px, Py});
  return P;
}

TPixels Without(TPixels A, const TPixels& B) {
  for (const auto& Pixel : B) A.erase(Pixel);
  return A;
}

class PaintTest : public numlab_testing::EnglishSettings {
protected:
  TColor At(int X, int Y) { return Lab.Canvas().Pixels(X, Y); }
  // The top of every text line.
  int TextTop() { return (Lab.Height() - Lab.Canvas().TextHeight("(8g]}\xDC\xC4\xA7")) / 2; }
  int Width(std::string_view Text) { return Lab.Canvas().TextWidth(Text); }
  TPixels Text(int X, int Y, std::string_view Text, const TRect& Clip) {
    return TextPixels(Lab.Font(), Lab.Width(), Lab.Height(), X, Y, Text, Clip);
  }
  // R, the inside of the value box's inner ring.
  TRect ValueBox() {
    return {Lab.LeftSpace() + 3, 2, Lab.LeftSpace() + Lab.LabelWidth() - 1, Lab.Height() - 3};
  }
  TRect LeftArea() { return {0, 0, Lab.LeftSpace() + 1, Lab.Height()}; }
  TRect RightArea() { return {Lab.LeftSpace() + Lab.LabelWidth() + 1, 0, Lab.Width(), Lab.Height()}; }
  TNumLab Lab{nullptr};
};

TEST_F(PaintTest, DemonstrationGeometry) {
  Lab.SetWidth(231);
  Lab.SetHeight(22);
  Lab.SetLeftSpace(102);
  Lab.SetLabelWidth(118);
  Lab.SetLeftText("Result:");
  Lab.SetPrecision(6);
  Lab.SetColorOutBakG(clLime);
  Lab.SetColorLabBakG(clAqua);
  Lab.SetValue(23.7775);

  // The frame: columns 103 to 220, rows 0 to 20, as fsLowered colours it.
  const struct {
    int X, Y;
    TColor C;
  } Frame[] = {
      {103, 0, clGray},   {220, 0, clGray},    {103, 19, clGray},   {103, 20, clWhite},
      {220, 20, clWhite}, {220, 1, clWhite},   {104, 1, clBlack},   {219, 1, clBlack},
      {104, 18, clBlack}, {104, 19, clSilver}, {219, 19, clSilver}, {219, 2, clSilver},
  };
  for (const auto& F : Frame) {
    SCOPED_TRACE(testing::Message() << "(" << F.X << ", " << F.Y << ")");
    EXPECT_EQ(At(F.X, F.Y), F.C);
  }
  for (int Y = 0; Y < 22; ++Y) {
    SCOPED_TRACE(Y);
    EXPECT_EQ(At(102, Y), clLime);
    EXPECT_EQ(At(221, Y), clLime);
  }
  for (int X = 103; X <= 220; ++X) EXPECT_EQ(At(X, 21), clLime) << X;

  // R: columns 105 to 218, rows 2 to 18, the value box's background and the
  // value text centred in it.
  const TRect R = ValueBox();
  ASSERT_EQ(R, (TRect{105, 2, 219, 19}));
  EXPECT_EQ(At(105, 2), clAqua);
  EXPECT_EQ(At(218, 2), clAqua);
  EXPECT_EQ(At(105, 18), clAqua);
  EXPECT_EQ(At(218, 18), clAqua);
  const int Y = TextTop();
  const TPixels Value = Text(102 + (118 - Width("23.777500")) / 2 + 2, Y, "23.777500", R);
  ASSERT_FALSE(Value.empty());
  EXPECT_EQ(PixelsOf(Lab.Canvas(), clBlack, R), Value);
  EXPECT_EQ(PixelsOf(Lab.Canvas(), clAqua, R).size() + Value.size(), size_t(R.Width() * R.Height()));

  // The right-justified caption ends at column 96.
  const TPixels Caption = Text(97 - Width("Result:"), Y, "Result:", LeftArea());
  ASSERT_FALSE(Caption.empty());
  EXPECT_EQ(PixelsOf(Lab.Canvas(), clBlack, LeftArea()), Caption);
  EXPECT_LE(Caption.rbegin()->first, 96);
  for (int X = 97; X <= 102; ++X)
    for (int Yr = 0; Yr < 22; ++Yr) EXPECT_EQ(At(X, Yr), clLime);
}

TEST_F(PaintTest, CaptionsArePlacedByTheirAlignment) {
  Lab.SetWidth(200);
  Lab.SetLeftSpace(50);
  Lab.SetLabelWidth(60);
  Lab.SetLeftText("Ab");
  Lab.SetRightText("Cd");
  const int Y = TextTop();
  const int WL = Width("Ab");
  const int WR = Width("Cd");
  const struct {
    TAlignment A;
    int LeftX, RightX;
  } Rows[] = {
      {taLeftJustify, 7, 50 + 60 + 7},
      {taRightJustify, 50 - WL - 5, 200 - WR - 6},
      {taCenter, (50 - WL) / 2, (200 - 50 - 60 - WR) / 2 + 50 + 60 + 1},
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(int(R.A));
    Lab.SetLeftTextAlignment(R.A);
    Lab.SetRightTextAlignment(R.A);
    EXPECT_EQ(PixelsOf(Lab.Canvas(), clBlack, LeftArea()), Text(R.LeftX, Y, "Ab", LeftArea()));
    EXPECT_EQ(PixelsOf(Lab.Canvas(), clBlack, RightArea()), Text(R.RightX, Y, "Cd", RightArea()));
  }
}

TEST_F(PaintTest, ACentredCaptionWiderThanItsAreaRoundsTowardZero) {
  Lab.SetLeftText("Abcdefgh");
  const int WL = Width("Abcdefgh");
  ASSERT_GT(WL, 8);
  Lab.SetLeftSpace(WL - 7); // LeftSpace - wL = -7: the caption starts at -3, not -4
  Lab.SetLeftTextAlignment(taCenter);
  EXPECT_EQ(PixelsOf(Lab.Canvas(), clBlack, LeftArea()), Text(-3, TextTop(), "Abcdefgh", LeftArea()));
}

TEST_F(PaintTest, TheValueIsPlacedByAlignmentAndTheIndicatorByItsOwnWidth) {
  Lab.SetColorLabBakG(clAqua);
  Lab.SetValue(1.5);
  const int Y = TextTop();
  const int LS = 35;
  const int LW = 80;
  const int WV = Width("1.50");
  const struct {
    TAlignment A;
    int X;
  } Rows[] = {
      {taLeftJustify, LS + 4}, {taRightJustify, LS + LW - WV - 2}, {taCenter, LS + (LW - WV) / 2 + 2}};
  for (const auto& R : Rows) {
    SCOPED_TRACE(int(R.A));
    Lab.SetAlignment(R.A);
    EXPECT_EQ(PixelsOf(Lab.Canvas(), clBlack, ValueBox()), Text(R.X, Y, "1.50", ValueBox()));
  }
  Lab.SetOverflowIndicator("#");
  Lab.SetValue(1e12); // "1000000000000.00" does not fit
  EXPECT_EQ(PixelsOf(Lab.Canvas(), clBlack, ValueBox()),
            Text(LS + (LW - Width("#")) / 2 + 2, Y, "#", ValueBox()));
}

TEST_F(PaintTest, AStateTextWiderThanTheBoxIsCutAtItsEdges) {
  Lab.SetColorLabText(clRed);
  Lab.SetDisplayType(dtState);
  Lab.SetAlignment(taLeftJustify);
  Lab.SetStateText("WWWWWWWWWWWWWWWWWWWW");
  const TRect All{0, 0, Lab.Width(), Lab.Height()};
  const TPixels Whole = Text(35 + 4, TextTop(), Lab.StateText(), All);
  const TPixels Inside = Text(35 + 4, TextTop(), Lab.StateText(), ValueBox());
  ASSERT_LT(Inside.size(), Whole.size());
  EXPECT_EQ(PixelsOf(Lab.Canvas(), clRed, All), Inside);
}

TEST_F(PaintTest, ADisabledLabelIsEngraved) {
  Lab.SetLeftTextAlignment(taLeftJustify);
  Lab.SetLeftText("Ab");
  Lab.SetRightTextAlignment(taRightJustify);
  Lab.SetRightText("Cd");
  Lab.SetValue(1.5);
  Lab.SetEnabled(false);
  const int Y = TextTop();

  // Gray text over a white copy one row lower: to the right for the left
  // caption, to the left for a right-justified right caption.
  const TPixels LeftGray = Text(7, Y, "Ab", LeftArea());
  ASSERT_FALSE(LeftGray.empty());
  EXPECT_EQ(PixelsOf(Lab.Canvas(), clGray, LeftArea()), LeftGray);
  EXPECT_EQ(PixelsOf(Lab.Canvas(), clWhite, LeftArea()), Without(Text(8, Y + 1, "Ab", LeftArea()), LeftGray));
  const int XR = Lab.Width() - Width("Cd") - 6;
  const TPixels RightGray = Text(XR, Y, "Cd", RightArea());
  EXPECT_EQ(PixelsOf(Lab.Canvas(), clGray, RightArea()), RightGray);
  EXPECT_EQ(PixelsOf(Lab.Canvas(), clWhite, RightArea()),
            Without(Text(XR - 1, Y + 1, "Cd", RightArea()), RightGray));
  EXPECT_TRUE(PixelsOf(Lab.Canvas(), clBlack, LeftArea()).empty());

  // The value in clBtnShadow on the value box's background.
  const TPixels Value = Text(35 + (80 - Width("1.50")) / 2 + 2, Y, "1.50", ValueBox());
  EXPECT_EQ(PixelsOf(Lab.Canvas(), clBtnShadow, ValueBox()), Value);
  EXPECT_EQ(PixelsOf(Lab.Canvas(), clBtnFace, ValueBox()).size() + Value.size(),
            size_t(ValueBox().Width() * ValueBox().Height()));
}

TEST_F(PaintTest, AnEmptyLabelDrawsCaptionsAndFrameButNoValueBox) {
  int Calls = 0;
  Lab.SetOnBeforeDisplay([&](TObject*, std::string&) { ++Calls; });
  Lab.SetLeftText("Ab");
  Lab.SetColorOutBakG(clLime);
  Lab.SetColorLabBakG(clAqua);
  Calls = 0;
  Lab.SetEmpty(true);
  EXPECT_EQ(Calls, 0);
  EXPECT_FALSE(PixelsOf(Lab.Canvas(), clBlack, LeftArea()).empty());
  EXPECT_EQ(At(36, 0), clGray); // the frame
  const TRect R = ValueBox();
  EXPECT_EQ(PixelsOf(Lab.Canvas(), clLime, R).size(), size_t(R.Width() * R.Height()));
}

TEST_F(PaintTest, WithoutAFrameOnlyRIsFilled) {
  Lab.SetColorOutBakG(clLime);
  Lab.SetColorLabBakG(clAqua);
  Lab.SetEmpty(true);
  Lab.SetFrameStyle(compbase::fsNone);
  Lab.SetEmpty(false);
  const int Right = 35 + 80;
  const int Bottom = 28 - 2;
  const struct {
    int X, Y;
    TColor C;
  } Rows[] = {
      {36, 0, clLime},  {37, 1, clLime},          {37, 5, clLime},         {38, 1, clLime},
      {38, 2, clAqua},  {Right - 2, 2, clAqua},   {Right - 1, 2, clLime},  {Right, 0, clLime},
      {38, 24, clAqua}, {38, Bottom - 1, clLime}, {Right - 2, 24, clAqua}, {Right - 2, 25, clLime},
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(testing::Message() << "(" << R.X << ", " << R.Y << ")");
    EXPECT_EQ(At(R.X, R.Y), R.C);
  }
}

TEST_F(PaintTest, AHiddenLabelDrawsNothingUnlessDesigning) {
  int Calls = 0;
  Lab.SetOnBeforeDisplay([&](TObject*, std::string&) { ++Calls; });
  Lab.SetColorOutBakG(clLime);
  Lab.SetVisible(false);
  Calls = 0;
  Lab.SetColorOutBakG(clYellow);
  EXPECT_EQ(Calls, 0);
  EXPECT_EQ(At(0, 0), clLime);
  Lab.SetDesigning(true);
  Lab.SetColorOutBakG(clAqua);
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(At(0, 0), clAqua);
}

TEST_F(PaintTest, AThrowingHandlerEndsThePaintWithNothingTransferred) {
  Lab.SetColorOutBakG(clLime);
  Lab.SetOnBeforeDisplay([](TObject*, std::string&) { throw std::runtime_error("handler failed"); });
  EXPECT_THROW(Lab.SetColorOutBakG(clYellow), std::runtime_error);
  EXPECT_EQ(Lab.ColorOutBakG(), clYellow); // stored before the drawing
  EXPECT_EQ(At(0, 0), clLime);
  Lab.SetOnBeforeDisplay({});
  Lab.Paint();
  EXPECT_EQ(At(0, 0), clYellow);
}

TEST_F(PaintTest, ExtremeLabelWidthsDrawWhatLiesOnTheBitmap) {
  constexpr int Max = std::numeric_limits<int>::max();
  constexpr int Min = std::numeric_limits<int>::min();
  // A negative width draws the frame's lines from its left column leftwards.
  const struct {
    int LabelWidth, X, Y;
    TColor C;
  } Rows[] = {
      {Max, 36, 0, clGray}, {Max, 159, 0, clGray}, {Max, 159, 26, clWhite}, {Max, 159, 1, clBlack},
      {-50, 0, 0, clGray},  {-50, 0, 26, clWhite}, {-50, 0, 1, clBlack},    {-50, 0, 25, clSilver},
      {Min, 0, 0, clGray},  {Min, 0, 26, clWhite}, {Min, 0, 1, clBlack},    {Min, 0, 25, clSilver},
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.LabelWidth << " (" << R.X << ", " << R.Y << ")");
    Lab.SetLabelWidth(R.LabelWidth);
    EXPECT_EQ(At(R.X, R.Y), R.C);
  }
}

TEST_F(PaintTest, AHugeLabelKeepsOnlyTheExtentAScreenCanShow) {
  // Laid out from the left, the label draws the same pixels whatever its
  // width; beyond the kept extent nothing is allocated or drawn.
  constexpr int Max = TGraphicControl::MaxSurfaceExtent;
  TNumLab Huge{nullptr};
  for (TNumLab* L : {&Lab, &Huge}) {
    L->SetLeftText("Width");
    L->SetRightText("px");
    L->SetAlignment(taLeftJustify);
    L->SetValue(12.5);
  }
  Lab.SetWidth(Max);
  Huge.SetWidth(12861872);
  Lab.Paint();
  Huge.Paint();
  ASSERT_EQ(Huge.Canvas().Width(), Max);
  ASSERT_EQ(Huge.Canvas().Height(), Lab.Height());
  for (int Y = 0; Y < Lab.Height(); ++Y)
    for (int X = 0; X < 400; ++X) ASSERT_EQ(Huge.Canvas().Pixels(X, Y), At(X, Y)) << X << ", " << Y;
  EXPECT_EQ(Huge.Canvas().Pixels(Max - 1, 5), At(Max - 1, 5));
}

// --- On a parent

class TransparentTest : public numlab_testing::EnglishSettings {
protected:
  void SetUp() override {
    EnglishSettings::SetUp();
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 300, 100);
    Form->SetColor(clYellow);
    Lab = new TNumLab(Form);
    Lab->SetParent(Form);
    Lab->SetBounds(10, 20, 160, 28);
    Lab->SetColorLabBakG(clAqua);
    Lab->SetTransparent(true);
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
    QApplication::processEvents();
  }
  void TearDown() override {
    delete Form;
    EnglishSettings::TearDown();
  }
  TColor At(int X, int Y) { return Lab->Canvas().Pixels(X, Y); }
  std::vector<TColor> Picture() {
    std::vector<TColor> P;
    for (int Y = 0; Y < Lab->Height(); ++Y)
      for (int X = 0; X < Lab->Width(); ++X) P.push_back(At(X, Y));
    return P;
  }
  TForm* Form = nullptr;
  TNumLab* Lab = nullptr;
};

TEST_F(TransparentTest, OnlyTheDarkerPixelsOfTheLabelShowOverItsParent) {
  EXPECT_EQ(At(0, 0), clYellow);           // the white background leaves the parent
  EXPECT_EQ(At(36, 0), clGray & clYellow); // the frame ANDed over it
  EXPECT_EQ(At(37, 1), clBlack);           // the inner ring
  EXPECT_EQ(At(38, 2), clAqua);            // the value box, erased first
  EXPECT_EQ(At(35 + 80, 27), clYellow);    // row H - 1 is no frame
}

TEST_F(TransparentTest, ADirectPaintErasesTheValueBoxFirst) {
  // Without a frame, the erase colour shows where the bitmap is white.
  Lab->SetFrameStyle(compbase::fsNone);
  EXPECT_EQ(At(37, 5), clAqua); // ColorLabBakG for black text
  Lab->SetColorLabText(clRed);
  EXPECT_EQ(At(37, 5), clWhite); // else white
  // The old value's pixels are gone from the box after a new value: the
  // direct paint leaves what a paint from the parent's background up gives.
  Lab->Refresh(); // the frame of before is gone from the screen
  Lab->SetValue(8888.88);
  Lab->SetValue(1);
  const std::vector<TColor> Direct = Picture();
  Lab->Refresh();
  EXPECT_EQ(Picture(), Direct);
}

} // namespace
