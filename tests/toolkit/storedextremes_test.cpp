// Stored forms with integers at the ends of the int range and huge fonts:
// read without overflow (UndefinedBehaviorSanitizer checks every sum and
// negation) and measured within the sizes Qt can measure.
#include "toolkit/formreader.h"
#include "toolkit/forms.h"
#include "toolkit/graphics.h"
#include "toolkit/stdctrls.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using namespace toolkit;

class TExtremeForm : public TForm {
public:
  explicit TExtremeForm(TComponent* AOwner) : TForm(AOwner) { Field("Label1", Label1); }
  std::string ClassName() const override { return "TExtremeForm"; }
  TLabel* Label1 = nullptr;
};

TExtremeForm* Read(TExtremeForm& Form, const std::string& Body) {
  RegisterStandardClasses();
  Form.ReadDescription("object Form1: TExtremeForm\n" + Body + "end\n");
  return &Form;
}

TEST(StoredExtremes, ClientSizeAtIntMaxHoldsTheOuterSizeAtIntMax) {
  TExtremeForm Form(nullptr);
  Read(Form, "  ClientWidth = 2147483647\n  ClientHeight = 2147483647\n");
  EXPECT_EQ(Form.Width(), INT_MAX);
  EXPECT_EQ(Form.Height(), INT_MAX);
  Form.SetClientWidth(INT_MIN);
  EXPECT_EQ(Form.Width(), 0);
}

TEST(StoredExtremes, FontSizesAtTheEndsOfTheIntRangeAreHeldWhenConverted) {
  TExtremeForm Form(nullptr);
  Read(Form, "  Font.Size = 2147483647\n");
  EXPECT_EQ(Form.Font().Height(), -INT_MAX);
  EXPECT_EQ(Form.Font().Size(), 1610612735); // INT_MAX * 72 / 96, rounded
  Read(Form, "  Font.Size = -2147483648\n");
  EXPECT_EQ(Form.Font().Height(), INT_MAX);
  Read(Form, "  Font.Height = -2147483648\n");
  EXPECT_EQ(Form.Font().Height(), INT_MIN);
  EXPECT_EQ(Form.Font().Size(), 1610612736);
}

TEST(StoredExtremes, RightJustifiedLabelAtIntMaxKeepsItsRightEdgeWithoutOverflow) {
  TExtremeForm Form(nullptr);
  Read(Form, "  object Label1: TLabel\n    Left = 2147483647\n    Width = 2147483647\n"
             "    Alignment = taRightJustify\n    Caption = 'Right'\n  end\n");
  ASSERT_NE(Form.Label1, nullptr);
  EXPECT_EQ(Form.Label1->Left(), INT_MAX);
  EXPECT_EQ(Form.Label1->BoundsRect().Right, INT_MAX);
}

// The text height a canvas measures for a font height: within what Qt can
// measure, never below a pixel, and a cell that fits the height asked for.
TEST(StoredExtremes, HugeFontHeightsAreMeasuredWithinTheBoundsQtCanMeasure) {
  struct TCase {
    int Height;
    int MinText, MaxText; // the line height Qt gives for it
  };
  // Liberation Sans: a line about 1.12 times the character height; a cell height
  // gets the largest character height whose cell fits in it.
  const TCase Cases[] = {
      {-11, 12, 14},       {13, 12, 13},         {2000, 1990, 2000},
      {16000, 4500, 4600}, {20000, 4500, 4600},  {INT_MAX, 4500, 4600},
      {-4096, 4500, 4600}, {-20000, 4500, 4600}, {INT_MIN, 4500, 4600},
      {1, 1, 2},           {-1, 1, 2},
  };
  TBitmap Bitmap;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Height);
    Bitmap.Canvas().Font().SetHeight(C.Height);
    const int Text = Bitmap.Canvas().TextHeight("Xg");
    EXPECT_GE(Text, C.MinText);
    EXPECT_LE(Text, C.MaxText);
    if (C.Height > 0 && C.Height <= TFont::MaxPixelSize) {
      EXPECT_LE(Text, C.Height);
    }
  }
}

} // namespace
