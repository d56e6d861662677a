// The window NumIO-Test end to end: created from its stored description,
// shown, and driven by real key and mouse events.
#include "demo/mainform.h"

#include "toolkit/beep.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using namespace toolkit;

class DemoForm : public testing::Test {
protected:
  void SetUp() override {
    demo::RegisterClasses();
    OldSink = SetBeepSink([this](uint32_t Type) {
      EXPECT_EQ(Type, MB_OK);
      ++Beeps;
    });
    Form.reset(Application().CreateForm<demo::TForm1>());
    BeepsWhileCreating = Beeps;
    Beeps = 0;
    ASSERT_EQ(Application().MainForm(), Form.get());
    Application().ShowMainForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
  }
  void TearDown() override {
    Form.reset();
    SetBeepSink(OldSink);
  }

  // Types Keys at the end of the field's text, as the user would after
  // clicking behind it.
  static void TypeAtEnd(numio::TNumIO* Field, const char* Keys) {
    Field->SetFocus();
    QTest::keyClick(Field->Handle(), Qt::Key_End);
    QTest::keyClicks(Field->Handle(), QString::fromLatin1(Keys));
  }
  // Selects the whole text of the field and types Keys over it.
  static void TypeOver(numio::TNumIO* Field, const char* Keys) {
    Field->SetFocus();
    QTest::keyClick(Field->Handle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Field->Handle(), QString::fromLatin1(Keys));
  }
  std::string Shown() { return Form->NumLab1->DisplayText(Form->NumLab1->Canvas()); }

  std::unique_ptr<demo::TForm1> Form;
  TBeepSink OldSink;
  int Beeps = 0;
  int BeepsWhileCreating = 0;
};

TEST_F(DemoForm, StartUpRefusesTheEmptyTextFourTimesAndEndsWithTheStoredValues) {
  EXPECT_EQ(BeepsWhileCreating, 4); // DecPlaceSep, InputFormat, RangeHigh, RangeLow of NumIO1
  EXPECT_EQ(Beeps, 0);              // showing beeps no more
  EXPECT_EQ(Form->Caption(), "NumIO-Test");
  EXPECT_EQ(Form->NumIO1->Text(), "23.777");
  EXPECT_EQ(Form->NumIO1->LastValidText(), "23.777");
  EXPECT_EQ(Form->NumIO2->Text(), " 2.00000E+04");
  EXPECT_EQ(Form->NumIO3->Text(), "-2.00000E+04");
  // The texts the range fields were given, and show, are their last valid ones.
  EXPECT_EQ(Form->NumIO2->LastValidText(), " 2.00000E+04");
  EXPECT_EQ(Form->NumIO3->LastValidText(), "-2.00000E+04");
  EXPECT_EQ(Form->NumIO1->RangeHigh(), 20000);
  EXPECT_EQ(Form->NumIO1->RangeLow(), -20000);
  EXPECT_EQ(Form->NumLab1->Value(), 0);
  EXPECT_EQ(Shown(), "0.000000");
  EXPECT_EQ(Form->CBFormat->ItemIndex(), 4);
  EXPECT_EQ(Form->CBFormat->Text(), "itExp");
  EXPECT_TRUE(Form->CBBeep->Checked());
  EXPECT_TRUE(Form->NumIO1->Beep());
  EXPECT_TRUE(Form->NumIO1->Focused());
}

TEST_F(DemoForm, WindowIsCentredOnTheScreen) {
  const QRect Screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(Form->Left(), Screen.x() + (Screen.width() - 590) / 2);
  EXPECT_EQ(Form->Top(), Screen.y() + (Screen.height() - 202) / 2);
  EXPECT_EQ(Form->Width(), 590);
  EXPECT_EQ(Form->Height(), 202);
}

TEST_F(DemoForm, ComponentsSitWhereTheDescriptionPlacesThem) {
  struct Row {
    TControl* Control;
    TWinControl* Parent;
    TRect Bounds;
  };
  // Label1 and Label5 size themselves to their captions and are left out.
  const Row Rows[] = {
      {Form->NumLab1, Form.get(), {18, 90, 18 + 231, 90 + 22}},
      {Form->NumIO1, Form.get(), {120, 42, 120 + 121, 42 + 24}},
      {Form->BButExit, Form.get(), {8, 128, 8 + 81, 128 + 33}},
      {Form->GroupBox1, Form.get(), {328, 40, 328 + 193, 40 + 121}},
      {Form->Label4, Form->GroupBox1, {16, 88, 16 + 65, 88 + 16}},
      {Form->Label2, Form->GroupBox1, {16, 64, 16 + 65, 64 + 16}},
      {Form->Label3, Form->GroupBox1, {16, 24, 16 + 65, 24 + 16}},
      {Form->CBFormat, Form->GroupBox1, {88, 17, 88 + 97, 17 + 24}},
      {Form->NumIO2, Form->GroupBox1, {88, 56, 88 + 97, 56 + 24}},
      {Form->NumIO3, Form->GroupBox1, {88, 88, 88 + 97, 88 + 24}},
      {Form->CBBeep, Form.get(), {120, 67, 120 + 161, 67 + 17}},
  };
  for (const Row& R : Rows) {
    ASSERT_NE(R.Control, nullptr);
    SCOPED_TRACE(R.Control->Name());
    EXPECT_EQ(R.Control->Parent(), R.Parent);
    EXPECT_EQ(R.Control->BoundsRect(), R.Bounds);
  }
  EXPECT_EQ(Form->Label1->Parent(), Form.get());
  EXPECT_EQ(Form->Label5->Parent(), Form.get());
}

TEST_F(DemoForm, ExitGlyphIsADownLeftArrowOnATransparentSilverGround) {
  TBitmap& Glyph = Form->BButExit->Glyph();
  ASSERT_EQ(Glyph.Width(), 21);
  ASSERT_EQ(Glyph.Height(), 21);
  EXPECT_EQ(Glyph.TransparentColor(), clSilver);
  std::set<TColor> Colours;
  for (int Y = 0; Y < 21; ++Y)
    for (int X = 0; X < 21; ++X) Colours.insert(Glyph.Canvas().Pixels(X, Y));
  EXPECT_EQ(Colours, (std::set<TColor>{clBlack, clSilver, clTeal, clAqua, clNavy}));
  // The head fills the bottom-left corner, the shaft ends at the top right;
  // the other two corners stay background.
  EXPECT_EQ(Glyph.Canvas().Pixels(3, 17), clTeal);
  EXPECT_EQ(Glyph.Canvas().Pixels(16, 4), clTeal);
  EXPECT_EQ(Glyph.Canvas().Pixels(2, 2), clSilver);
  EXPECT_EQ(Glyph.Canvas().Pixels(18, 18), clSilver);
  // On the button only the arrow is drawn.
  const QImage& ShownGlyph = Form->BButExit->ShownGlyph();
  EXPECT_EQ(qAlpha(ShownGlyph.pixel(0, 20)), 0);
  EXPECT_EQ(qAlpha(ShownGlyph.pixel(3, 17)), 255);
}

TEST_F(DemoForm, TypingADigitShowsTheNewValueInTheLabel) {
  TypeAtEnd(Form->NumIO1, "5");
  EXPECT_EQ(Form->NumIO1->Text(), "23.7775");
  EXPECT_EQ(Form->NumLab1->Value(), 23.7775);
  EXPECT_EQ(Shown(), "23.777500");
  EXPECT_EQ(Form->NumLab1->ColorLabBakG(), clSilver);
  EXPECT_EQ(Beeps, 0);
}

TEST_F(DemoForm, ALetterIsRefusedWithOneBeepAndTheLabelKeepsItsValue) {
  TypeAtEnd(Form->NumIO1, "x");
  EXPECT_EQ(Form->NumIO1->Text(), "23.777");
  EXPECT_EQ(Beeps, 1);
  EXPECT_EQ(Shown(), "0.000000");
}

TEST_F(DemoForm, AFormatUnderWhichTheTextIsNoNumberEmptiesTheFieldWithABeep) {
  Form->CBFormat->SetFocus();
  QTest::keyClick(Form->CBFormat->Handle(), Qt::Key_Down); // itExp -> itBin
  EXPECT_EQ(Form->CBFormat->Text(), "itBin");
  EXPECT_EQ(Form->NumIO1->InputFormat(), numio::itBin);
  EXPECT_EQ(Form->NumIO1->Text(), "");
  EXPECT_EQ(Beeps, 1);
  EXPECT_EQ(Shown(), "0.000000");
}

TEST_F(DemoForm, AFormatUnderWhichTheTextIsANumberShowsItInTheLabel) {
  Form->CBFormat->SetFocus();
  QTest::keyClick(Form->CBFormat->Handle(), Qt::Key_Up); // itExp -> itFixPoint
  EXPECT_EQ(Form->NumIO1->InputFormat(), numio::itFixPoint);
  EXPECT_EQ(Shown(), "23.777000");          // the label got the text as it stood...
  EXPECT_EQ(Form->NumIO1->Text(), "23.78"); // ...before it took two decimals
  EXPECT_EQ(Beeps, 0);
}

TEST_F(DemoForm, LoweringTheMaximumBelowTheValueEmptiesTheFieldForGood) {
  TypeOver(Form->NumIO2, "1");
  EXPECT_EQ(Form->NumIO1->RangeHigh(), 1);
  EXPECT_EQ(Form->NumIO1->Text(), "");
  EXPECT_EQ(Beeps, 1);
  TypeAtEnd(Form->NumIO2, "00000"); // raising it again does not bring the text back
  EXPECT_EQ(Form->NumIO1->RangeHigh(), 100000);
  EXPECT_EQ(Form->NumIO1->Text(), "");
  EXPECT_EQ(Shown(), "0.000000");
}

TEST_F(DemoForm, AMaximumBelowTheMinimumBecomesTheMinimum) {
  TypeOver(Form->NumIO2, "-30000");
  EXPECT_EQ(Form->NumIO1->RangeLow(), -30000);
  EXPECT_EQ(Form->NumIO1->RangeHigh(), -20000);
}

TEST_F(DemoForm, TheMinimumFieldSetsTheMinimum) {
  TypeOver(Form->NumIO3, "20");
  EXPECT_EQ(Form->NumIO1->RangeLow(), 20);
  EXPECT_EQ(Form->NumIO1->RangeHigh(), 20000);
  EXPECT_EQ(Form->NumIO1->Text(), "23.777"); // passes the new range again...
  EXPECT_EQ(Shown(), "23.777000");           // ...and so reaches the label
}

TEST_F(DemoForm, UntickingBeepOnErrorSilencesRefusals) {
  QTest::mouseClick(Form->CBBeep->Handle(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(6, Form->CBBeep->Height() / 2));
  EXPECT_FALSE(Form->CBBeep->Checked());
  EXPECT_FALSE(Form->NumIO1->Beep());
  TypeAtEnd(Form->NumIO1, "x");
  EXPECT_EQ(Form->NumIO1->Text(), "23.777");
  EXPECT_EQ(Beeps, 0);
  QTest::keyClick(Form->CBBeep->Handle(), Qt::Key_Space); // ticked again
  EXPECT_TRUE(Form->NumIO1->Beep());
  TypeAtEnd(Form->NumIO1, "x");
  EXPECT_EQ(Beeps, 1);
}

TEST_F(DemoForm, ARefusedEditInTheRangeFieldsBringsBackWhatTheyShowedSilently) {
  TypeAtEnd(Form->NumIO2, "x");
  EXPECT_EQ(Form->NumIO2->Text(), " 2.00000E+04"); // the text it showed, not an older one
  TypeAtEnd(Form->NumIO3, "x");
  EXPECT_EQ(Form->NumIO3->Text(), "-2.00000E+04");
  EXPECT_EQ(Beeps, 0);
  EXPECT_EQ(Form->NumIO1->RangeHigh(), 20000);
}

TEST_F(DemoForm, ExitClosesTheWindowAndEndsTheProgram) {
  QTest::mouseClick(Form->BButExit->Handle(), Qt::LeftButton);
  EXPECT_FALSE(Form->Visible());
  EXPECT_TRUE(Application().Terminated());
}

TEST_F(DemoForm, ClosingTheWindowEndsTheProgram) {
  Form->Handle()->close(); // as by the window's close button
  EXPECT_FALSE(Form->Visible());
  EXPECT_TRUE(Application().Terminated());
}

} // namespace
