// The label's model: defaults, property writes and their drawing, copying,
// the mouse area and the stored form.
#include "labtesting.h"

#include "rtl/errors.h"
#include "toolkit/formreader.h"
#include "toolkit/forms.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace numlab;
using namespace toolkit;
using numlab_testing::TCountingLab;

// The held writes in WriteRows repeat these defaults. If a default changes, its WriteHeld value
// has to change with it, or that write would count as a change and paint.
TEST(TNumLabModel, ANewLabelHasTheDefaults) {
  TNumLab Lab(nullptr);
  EXPECT_EQ(Lab.ClassName(), "TNumLab");
  EXPECT_EQ(Lab.Width(), 160);
  EXPECT_EQ(Lab.Height(), 28);
  EXPECT_EQ(Lab.Alignment(), taCenter);
  EXPECT_EQ(Lab.ColorLabBakG(), clBtnFace);
  EXPECT_EQ(Lab.ColorLabText(), clBlack);
  EXPECT_EQ(Lab.ColorOutBakG(), clBtnFace);
  EXPECT_EQ(Lab.ColorOutText(), clBlack);
  EXPECT_EQ(Lab.ColorScheme(), compbase::csBWG);
  EXPECT_FALSE(Lab.Comma());
  EXPECT_EQ(Lab.DisplayType(), dtFixP);
  EXPECT_EQ(Lab.DTFormat(), "mmm-dd, yyyy");
  EXPECT_FALSE(Lab.Empty());
  EXPECT_TRUE(Lab.Enabled());
  EXPECT_FALSE(Lab.ForcePlusSign());
  EXPECT_EQ(Lab.FrameStyle(), compbase::fsLowered);
  EXPECT_EQ(Lab.LabelWidth(), 80);
  EXPECT_EQ(Lab.LeftSpace(), 35);
  EXPECT_EQ(Lab.LeftText(), "");
  EXPECT_EQ(Lab.LeftTextAlignment(), taRightJustify);
  EXPECT_EQ(Lab.OverflowIndicator(), "*********");
  EXPECT_EQ(Lab.Precision(), 2);
  EXPECT_EQ(Lab.RightText(), "");
  EXPECT_EQ(Lab.RightTextAlignment(), taLeftJustify);
  EXPECT_EQ(Lab.StateText(), "undefined");
  EXPECT_FALSE(Lab.Transparent());
  EXPECT_EQ(Lab.Value(), 0.0);
  // -0.0 compares equal to 0.0, so the equality check above would accept either zero; the sign bit
  // shows that it is the positive one.
  EXPECT_FALSE(std::signbit(Lab.Value()));
  EXPECT_FALSE(Lab.OnBeforeDisplay());
  EXPECT_EQ(Lab.MouseArea(), 0);
  EXPECT_EQ(Lab.FrameShadowColor(), clGray);
  EXPECT_EQ(Lab.FrameHighlightColor(), clWhite);
}

TEST(TNumLabModel, TheConstructorDrawsNothing) {
  TCountingLab Lab(nullptr);
  EXPECT_EQ(Lab.Paints, 0);
}

// One property: a write of the value it holds, and a write of another value.
struct TWriteRow {
  // Goes into SCOPED_TRACE, so that a failure in a shared loop names its property.
  const char* Name;
  // Has to write a value equal to the default of a new label, since the tests expect no paint from
  // it.
  std::function<void(TNumLab&)> WriteHeld;
  // Has to write a value that differs from the default and that the property stores unchanged, as
  // OtherStored looks for exactly that value.
  std::function<void(TNumLab&)> WriteOther;
  // Reads the property back after WriteOther, so that a write that paints but stores nothing fails
  // too.
  std::function<bool(const TNumLab&)> OtherStored;
};

// Every property whose changed write redraws at once, from a new label.
const std::vector<TWriteRow>& WriteRows() {
  // Built on the first call and then shared by the parentless and the on-parent test. The rows
  // suppose default state, so a label must not be reused from one row to the next. Enabled and
  // Transparent have tests of their own because they follow other rules: a held Enabled still
  // refreshes, and a Transparent of true waits for the next paint cycle. The Value row writes -0.0
  // as its held value because it equals the stored 0.0.
  static const std::vector<TWriteRow> Rows = {
      {"Alignment", [](TNumLab& L) { L.SetAlignment(taCenter); },
       [](TNumLab& L) { L.SetAlignment(taLeftJustify); },
       [](const TNumLab& L) { return L.Alignment() == taLeftJustify; }},
      {"ColorLabBakG", [](TNumLab& L) { L.SetColorLabBakG(clBtnFace); },
       [](TNumLab& L) { L.SetColorLabBakG(clSilver); },
       [](const TNumLab& L) { return L.ColorLabBakG() == clSilver; }},
      {"ColorLabText", [](TNumLab& L) { L.SetColorLabText(clBlack); },
       [](TNumLab& L) { L.SetColorLabText(clMaroon); },
       [](const TNumLab& L) { return L.ColorLabText() == clMaroon; }},
      {"ColorOutBakG", [](TNumLab& L) { L.SetColorOutBakG(clBtnFace); },
       [](TNumLab& L) { L.SetColorOutBakG(clYellow); },
       [](const TNumLab& L) { return L.ColorOutBakG() == clYellow; }},
      {"ColorOutText", [](TNumLab& L) { L.SetColorOutText(clBlack); },
       [](TNumLab& L) { L.SetColorOutText(clWhite); },
       [](const TNumLab& L) { return L.ColorOutText() == clWhite; }},
      {"ColorScheme", [](TNumLab& L) { L.SetColorScheme(compbase::csBWG); },
       [](TNumLab& L) { L.SetColorScheme(compbase::csSystem); },
       [](const TNumLab& L) { return L.ColorScheme() == compbase::csSystem; }},
      {"Comma", [](TNumLab& L) { L.SetComma(false); }, [](TNumLab& L) { L.SetComma(true); },
       [](const TNumLab& L) { return L.Comma(); }},
      {"DisplayType", [](TNumLab& L) { L.SetDisplayType(dtFixP); },
       [](TNumLab& L) { L.SetDisplayType(dtHex); },
       [](const TNumLab& L) { return L.DisplayType() == dtHex; }},
      {"DTFormat", [](TNumLab& L) { L.SetDTFormat("mmm-dd, yyyy"); },
       [](TNumLab& L) { L.SetDTFormat("MMM-dd, yyyy"); }, // the case counts
       [](const TNumLab& L) { return L.DTFormat() == "MMM-dd, yyyy"; }},
      {"Empty", [](TNumLab& L) { L.SetEmpty(false); }, [](TNumLab& L) { L.SetEmpty(true); },
       [](const TNumLab& L) { return L.Empty(); }},
      {"ForcePlusSign", [](TNumLab& L) { L.SetForcePlusSign(false); },
       [](TNumLab& L) { L.SetForcePlusSign(true); }, [](const TNumLab& L) { return L.ForcePlusSign(); }},
      {"FrameStyle", [](TNumLab& L) { L.SetFrameStyle(compbase::fsLowered); },
       [](TNumLab& L) { L.SetFrameStyle(compbase::fsNone); },
       [](const TNumLab& L) { return L.FrameStyle() == compbase::fsNone; }},
      {"LabelWidth", [](TNumLab& L) { L.SetLabelWidth(80); }, [](TNumLab& L) { L.SetLabelWidth(-7); },
       [](const TNumLab& L) { return L.LabelWidth() == -7; }}, // not limited
      {"LeftSpace", [](TNumLab& L) { L.SetLeftSpace(35); }, [](TNumLab& L) { L.SetLeftSpace(0); },
       [](const TNumLab& L) { return L.LeftSpace() == 0; }},
      {"LeftText", [](TNumLab& L) { L.SetLeftText(""); }, [](TNumLab& L) { L.SetLeftText("Result:"); },
       [](const TNumLab& L) { return L.LeftText() == "Result:"; }},
      {"LeftTextAlignment", [](TNumLab& L) { L.SetLeftTextAlignment(taRightJustify); },
       [](TNumLab& L) { L.SetLeftTextAlignment(taCenter); },
       [](const TNumLab& L) { return L.LeftTextAlignment() == taCenter; }},
      {"OverflowIndicator", [](TNumLab& L) { L.SetOverflowIndicator("*********"); },
       [](TNumLab& L) { L.SetOverflowIndicator("********"); },
       [](const TNumLab& L) { return L.OverflowIndicator() == "********"; }},
      {"Precision", [](TNumLab& L) { L.SetPrecision(2); }, [](TNumLab& L) { L.SetPrecision(0); },
       [](const TNumLab& L) { return L.Precision() == 0; }},
      {"RightText", [](TNumLab& L) { L.SetRightText(""); }, [](TNumLab& L) { L.SetRightText("V"); },
       [](const TNumLab& L) { return L.RightText() == "V"; }},
      {"RightTextAlignment", [](TNumLab& L) { L.SetRightTextAlignment(taLeftJustify); },
       [](TNumLab& L) { L.SetRightTextAlignment(taRightJustify); },
       [](const TNumLab& L) { return L.RightTextAlignment() == taRightJustify; }},
      {"StateText", [](TNumLab& L) { L.SetStateText("undefined"); },
       [](TNumLab& L) { L.SetStateText("Undefined"); },
       [](const TNumLab& L) { return L.StateText() == "Undefined"; }},
      {"Value", [](TNumLab& L) { L.SetValue(-0.0); }, [](TNumLab& L) { L.SetValue(1.5); },
       [](const TNumLab& L) { return L.Value() == 1.5; }},
  };
  return Rows;
}

// Takes a label without a parent through three writes for each row: the held value leaves the
// count at 0, the other value brings it to 1, and the same value again leaves it at 1.
TEST(TNumLabModel, AWriteOfTheHeldValueDrawsNothingAnyOtherDrawsOnceAtOnce) {
  for (const TWriteRow& R : WriteRows()) {
    SCOPED_TRACE(R.Name);
    // A new label for each row gives the defaults that WriteHeld relies on and a count that starts
    // at 0.
    TCountingLab Lab(nullptr);
    R.WriteHeld(Lab);
    EXPECT_EQ(Lab.Paints, 0);
    R.WriteOther(Lab);
    EXPECT_EQ(Lab.Paints, 1);
    EXPECT_TRUE(R.OtherStored(Lab));
    R.WriteOther(Lab); // now held
    EXPECT_EQ(Lab.Paints, 1);
  }
}

TEST(TNumLabModel, PrecisionIsLimitedTo0To15AfterTheEqualityTest) {
  TCountingLab Lab(nullptr);
  // 40 differs from the default 2, so the write goes on, is cut to 15 and paints.
  Lab.SetPrecision(40);
  EXPECT_EQ(Lab.Precision(), 15);
  EXPECT_EQ(Lab.Paints, 1);
  Lab.SetPrecision(20); // differs from the 15 held: stores 15 again and draws
  EXPECT_EQ(Lab.Precision(), 15);
  EXPECT_EQ(Lab.Paints, 2);
  // A negative precision is not raised to 0: the write is dropped, with 15 kept and no paint.
  Lab.SetPrecision(-1);
  EXPECT_EQ(Lab.Precision(), 15);
  EXPECT_EQ(Lab.Paints, 2);
}

TEST(TNumLabModel, LeftSpaceIsNotNegativeAndAtMostTheWidthWhenWritten) {
  TCountingLab Lab(nullptr);
  // A negative space is dropped and not raised to 0, so the default 35 stays and nothing is
  // painted.
  Lab.SetLeftSpace(-5);
  EXPECT_EQ(Lab.LeftSpace(), 35);
  EXPECT_EQ(Lab.Paints, 0);
  // Cut to the label's width at the time of the write, the default 160.
  Lab.SetLeftSpace(500);
  EXPECT_EQ(Lab.LeftSpace(), 160);
  EXPECT_EQ(Lab.Paints, 1);
  // The equality test sees 500 against the stored 160, before the limit applies, so the same call
  // paints a second time although the stored value stays 160.
  Lab.SetLeftSpace(500);
  EXPECT_EQ(Lab.Paints, 2);
  Lab.SetWidth(100); // a later width leaves it as it is
  EXPECT_EQ(Lab.LeftSpace(), 160);
}

TEST(TNumLabModel, ValueIgnoresEqualValuesAndNaN) {
  TCountingLab Lab(nullptr);
  // Equal to the stored 0.0, so it is not stored and the sign stays positive.
  Lab.SetValue(-0.0);
  EXPECT_FALSE(std::signbit(Lab.Value()));
  // NaN is unequal to every number, itself included, so an equality test alone would take it for a
  // new value. The write has to turn it away separately.
  Lab.SetValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(Lab.Value(), 0.0);
  EXPECT_EQ(Lab.Paints, 0);
  // Infinity is an ordinary new value here and equals itself, so the first of the two writes
  // paints and the second does not.
  Lab.SetValue(std::numeric_limits<double>::infinity());
  Lab.SetValue(std::numeric_limits<double>::infinity());
  EXPECT_EQ(Lab.Paints, 1);
  // A tiny value is kept exactly, neither rounded to zero nor compared with a tolerance.
  Lab.SetValue(-1e-300);
  EXPECT_EQ(Lab.Value(), -1e-300);
  EXPECT_EQ(Lab.Paints, 2);
}

TEST(TNumLabModel, ColorSchemeSelectsTheFrameColourPair) {
  TNumLab Lab(nullptr);
  // The new label starts with csBWG, so this write and the one back are both real changes, and the
  // colour pair is checked in both directions.
  Lab.SetColorScheme(compbase::csSystem);
  EXPECT_EQ(Lab.FrameShadowColor(), clBtnShadow);
  EXPECT_EQ(Lab.FrameHighlightColor(), clBtnHighlight);
  Lab.SetColorScheme(compbase::csBWG);
  EXPECT_EQ(Lab.FrameShadowColor(), clGray);
  EXPECT_EQ(Lab.FrameHighlightColor(), clWhite);
}

TEST(TNumLabModel, EnabledIsKeptByTheLabelAndAlwaysRefreshes) {
  TCountingLab Lab(nullptr);
  Lab.SetEnabled(true); // the value held: refreshes all the same
  EXPECT_EQ(Lab.Paints, 1);
  // The same property written through the base class must reach the label: it paints once more,
  // and both getters and the Qt widget give the new state.
  TControl& AsControl = Lab;
  AsControl.SetEnabled(false);
  EXPECT_EQ(Lab.Paints, 2);
  EXPECT_FALSE(Lab.Enabled());
  EXPECT_FALSE(AsControl.Enabled());
  EXPECT_FALSE(Lab.Widget()->isEnabled());
}

TEST(TNumLabModel, EventWritesDrawNothing) {
  TCountingLab Lab(nullptr);
  // Handlers are stored without a comparison or a redraw; a new OnBeforeDisplay first shows its
  // effect at the next paint.
  Lab.SetOnBeforeDisplay([](TObject*, std::string&) {});
  Lab.SetOnMouseMove([](TObject*, TShiftState, int, int) {});
  EXPECT_EQ(Lab.Paints, 0);
}

// --- Copying

TEST(TNumLabModel, AssignCopiesTheListedFieldsAsTheyAreWithOneDrawing) {
  // The source gets values that differ from the defaults, so that below a copied field can be told
  // from one the destination kept.
  TNumLab Source(nullptr);
  // The width comes first because SetLeftSpace limits to the current width: at the default 160 the
  // 400 below would be stored as 160.
  Source.SetWidth(600);
  Source.SetLeftSpace(400); // more than the destination's width
  Source.SetEmpty(true);
  Source.SetLabelWidth(90);
  Source.SetPrecision(7);
  Source.SetLeftText("L");
  Source.SetRightText("R");
  Source.SetFrameStyle(compbase::fsRaised);
  Source.SetAlignment(taRightJustify);
  Source.SetRightTextAlignment(taCenter);
  Source.SetLeftTextAlignment(taLeftJustify);
  Source.SetOverflowIndicator("#");
  Source.SetValue(12.5);
  Source.SetStateText("off");
  Source.SetColorLabBakG(clAqua);
  Source.SetColorLabText(clRed);
  Source.SetColorOutBakG(clYellow);
  Source.SetColorOutText(clNavy);
  Source.SetColorScheme(compbase::csSystem);
  Source.SetDisplayType(dtHex);
  Source.SetComma(true);
  Source.SetForcePlusSign(true);
  Source.SetDTFormat("yyyy");
  Source.SetOnBeforeDisplay([](TObject*, std::string&) {});
  Source.SetEnabled(false);
  Source.Font().SetHeight(-20);

  TCountingLab Dest(nullptr);
  Dest.Assign(&Source);
  // One paint for the whole copy; going through the separate property writes would paint once for
  // each changed field.
  EXPECT_EQ(Dest.Paints, 1);
  // 400 is more than the destination's width of 160, so the field is copied past the limit that
  // SetLeftSpace applies.
  EXPECT_EQ(Dest.LeftSpace(), 400);
  EXPECT_TRUE(Dest.Empty());
  EXPECT_EQ(Dest.LabelWidth(), 90);
  EXPECT_EQ(Dest.Precision(), 7);
  EXPECT_EQ(Dest.LeftText(), "L");
  EXPECT_EQ(Dest.RightText(), "R");
  EXPECT_EQ(Dest.FrameStyle(), compbase::fsRaised);
  EXPECT_EQ(Dest.Alignment(), taRightJustify);
  EXPECT_EQ(Dest.RightTextAlignment(), taCenter);
  EXPECT_EQ(Dest.LeftTextAlignment(), taLeftJustify);
  EXPECT_EQ(Dest.OverflowIndicator(), "#");
  EXPECT_EQ(Dest.Value(), 12.5);
  EXPECT_EQ(Dest.StateText(), "off");
  EXPECT_FALSE(Dest.Transparent());
  EXPECT_EQ(Dest.ColorLabBakG(), clAqua);
  EXPECT_EQ(Dest.ColorLabText(), clRed);
  EXPECT_EQ(Dest.ColorOutBakG(), clYellow);
  EXPECT_EQ(Dest.ColorOutText(), clNavy);
  EXPECT_EQ(Dest.ColorScheme(), compbase::csSystem);
  // The source's frame colours arrive together with its scheme.
  EXPECT_EQ(Dest.FrameShadowColor(), clBtnShadow);
  EXPECT_EQ(Dest.FrameHighlightColor(), clBtnHighlight);
  EXPECT_EQ(Dest.DisplayType(), dtHex);
  // Not copied:
  EXPECT_FALSE(Dest.Comma());
  EXPECT_FALSE(Dest.ForcePlusSign());
  EXPECT_EQ(Dest.DTFormat(), "mmm-dd, yyyy");
  EXPECT_FALSE(Dest.OnBeforeDisplay());
  EXPECT_TRUE(Dest.Enabled());
  // The size stays the destination's own, even though the copied LeftSpace now reaches beyond it.
  EXPECT_EQ(Dest.Width(), 160);
  EXPECT_EQ(Dest.Font().Height(), -11);
}

TEST(TNumLabModel, AssignCopiesTheFrameColourPairAsItIs) {
  TNumLab Source(nullptr);
  Source.SetColorScheme(compbase::csSystem);
  TNumLab Dest(nullptr);
  // Going to csSystem and back leaves the destination with the csBWG pair set by a write and not
  // by the constructor; Assign has to replace that pair as well.
  Dest.SetColorScheme(compbase::csSystem);
  Dest.SetColorScheme(compbase::csBWG);
  Dest.Assign(&Source);
  EXPECT_EQ(Dest.FrameShadowColor(), clBtnShadow);
}

TEST(TNumLabModel, AssignToCopiesIntoALabelOfTheSameOrABaseClass) {
  TCountingLab Source(nullptr); // a class derived from TNumLab
  Source.SetValue(3);
  Source.SetDisplayType(dtInt);
  TNumLab Dest(nullptr);
  // The call runs from the source's side: the source must be of the destination's class or of one
  // derived from it.
  Source.AssignTo(&Dest);
  EXPECT_EQ(Dest.Value(), 3);
  EXPECT_EQ(Dest.DisplayType(), dtInt);
  TCountingLab Same(nullptr);
  Source.AssignTo(&Same);
  EXPECT_EQ(Same.Value(), 3);
  // The count shows that copying by AssignTo also draws once, like Assign.
  EXPECT_EQ(Same.Paints, 1);
}

TEST(TNumLabModel, CopyingWithOtherClassesIsReportedByTheBaseClasses) {
  TNumLab Lab(nullptr);
  TFont Font;
  try {
    // The message names the source first and the destination second, so the two class names change
    // places between this case and the AssignTo case below.
    Lab.Assign(&Font);
    // Reached when nothing was thrown. Without it a missing error would let the test pass, as the
    // checks stand in the catch block.
    ADD_FAILURE() << "no error";
  } catch (const rtl::EConvertError& E) {
    EXPECT_STREQ(E.what(), "Cannot assign a TFont to a TNumLab");
  }
  try {
    Lab.AssignTo(&Font);
    ADD_FAILURE() << "no error";
  } catch (const rtl::EConvertError& E) {
    EXPECT_STREQ(E.what(), "Cannot assign a TNumLab to a TFont");
  }
  // A plain label cannot copy itself into a label of a derived class.
  TCountingLab Derived(nullptr);
  EXPECT_THROW(Lab.AssignTo(&Derived), rtl::EConvertError);
}

// --- The mouse area and the window system

class LabelOnFormTest : public testing::Test {
protected:
  // The label covers columns 10 to 169 and rows 20 to 47 of the form. Its LeftSpace of 35 and
  // LabelWidth of 80 stay at their defaults, and the mouse test counts on them.
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 300, 100);
    Lab = new TCountingLab(Form);
    Lab->SetParent(Form);
    Lab->SetBounds(10, 20, 160, 28);
  }
  // The label was constructed with the form as its owner and goes with it, so it is not deleted
  // here.
  void TearDown() override { delete Form; }
  // Kept apart from SetUp because not all tests need a visible window. The return type has to be
  // void, as ASSERT_TRUE leaves the function without a value.
  void ShowForm() {
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
    // Runs the paints still queued from showing the form, so that counts taken afterwards start
    // from a settled window.
    QApplication::processEvents();
  }
  // A real move over the label, which has no widget of its own: the form's
  // widget gets it.
  void MoveMouse(int X, int Y) {
    // Turns label coordinates into those of the form: (36, 5) in the label becomes (46, 25).
    const QPointF At(X + Lab->Left(), Y + Lab->Top());
    QMouseEvent Move(QEvent::MouseMove, At, Form->Handle()->mapToGlobal(At), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the move before it returns, so the caller can check the result without
    // running the event loop.
    QApplication::sendEvent(Form->Handle(), &Move);
  }
  TForm* Form = nullptr;
  TCountingLab* Lab = nullptr;
};

// The examples of MouseArea in numlab.h, with real mouse moves.
TEST_F(LabelOnFormTest, MouseAreaFollowsRealMouseMovesBeforeOnMouseMove) {
  ShowForm();
  // Collects MouseArea as seen from inside the handler; equal values there and after the move show
  // that the area is updated before the handler runs.
  std::vector<int> Seen;
  Lab->SetOnMouseMove([&](TObject* Sender, TShiftState, int, int) {
    EXPECT_EQ(Sender, Lab);
    Seen.push_back(Lab->MouseArea());
  });
  // With LeftSpace 35 and LabelWidth 80 the value box takes columns 36 to 115, since 35 + 80 =
  // 115. Up to 35 is area 0, from 116 on area 2. The last row goes back to 0 to show that the area
  // is worked out anew for each move.
  const struct {
    int X;
    int Area;
  } Rows[] = {{35, 0}, {36, 1}, {115, 1}, {116, 2}, {0, 0}};
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.X);
    MoveMouse(R.X, 5);
    EXPECT_EQ(Lab->MouseArea(), R.Area);
    // back() on an empty vector is undefined, so the test has to stop here if the handler has not
    // run.
    ASSERT_FALSE(Seen.empty());
    EXPECT_EQ(Seen.back(), R.Area);
  }
}

TEST_F(LabelOnFormTest, MouseAreaDoesNotWrapForAHugeLabelWidth) {
  // LeftSpace plus this width does not fit in an int. A sum wrapped to a negative number would put
  // the column below to the right of the box, in area 2 instead of 1.
  Lab->SetLabelWidth(std::numeric_limits<int>::max());
  // Called directly, as the form is not shown in this test and the column lies far outside the
  // label.
  Lab->MouseMove({}, 1000000, 0);
  EXPECT_EQ(Lab->MouseArea(), 1);
}

TEST_F(LabelOnFormTest, TransparentTrueDrawsInTheNextPaintCycleFalseAtOnce) {
  ShowForm();
  const int Before = Lab->Paints;
  Lab->SetTransparent(false); // held
  // Going transparent queues the paint, so the count must not move until the event loop has run.
  Lab->SetTransparent(true);
  EXPECT_EQ(Lab->Paints, Before);
  QApplication::processEvents();
  EXPECT_EQ(Lab->Paints, Before + 1);
  Lab->SetTransparent(true); // held
  // Going back to opaque paints inside the call; the count is checked with no event processing in
  // between.
  Lab->SetTransparent(false);
  EXPECT_EQ(Lab->Paints, Before + 2);
  Lab->SetEnabled(false); // refreshes at once
  EXPECT_EQ(Lab->Paints, Before + 3);
}

// On a shown window, as without a parent: every changed write paints once
// before it returns, with one OnBeforeDisplay, and the next turn of the
// event loop paints nothing more.
TEST_F(LabelOnFormTest, OnAParentAWriteDrawsOnceAtOnce) {
  ShowForm();
  for (const TWriteRow& R : WriteRows()) {
    SCOPED_TRACE(R.Name);
    // A new label for each row, as the table needs default values. Row 50 lies below the fixture's
    // label, which ends at row 47, so the two do not overlap.
    auto* L = new TCountingLab(Form);
    L->SetParent(Form);
    L->SetBounds(10, 50, 160, 28);
    // Lets the new label's first paint happen before the handler is set and the count is taken;
    // otherwise it would be counted as the work of a write.
    QApplication::processEvents();
    int Calls = 0;
    L->SetOnBeforeDisplay([&](TObject*, std::string&) { ++Calls; });
    const int Before = L->Paints;
    R.WriteHeld(*L);
    EXPECT_EQ(L->Paints, Before);
    R.WriteOther(*L);
    EXPECT_EQ(L->Paints, Before + 1);
    // The Empty row ends with an empty label, which draws no value and so does not ask the handler
    // for a text; the other rows expect one call.
    EXPECT_EQ(Calls, L->Empty() ? 0 : 1);
    // A write that painted at once and also left a paint queued would show up here as a second
    // paint.
    QApplication::processEvents();
    EXPECT_EQ(L->Paints, Before + 1);
    // The handler holds a reference to Calls, which ends with this pass of the loop, so the label
    // has to go before it. This also clears the place for the next row's label.
    delete L;
  }
}

TEST_F(LabelOnFormTest, OnAParentAnErrorOfOnBeforeDisplayLeavesTheWrite) {
  ShowForm();
  Lab->SetOnBeforeDisplay([](TObject*, std::string&) { throw std::runtime_error("no text"); });
  // The write paints before it returns, so an error thrown in the handler comes out of the
  // property write itself.
  EXPECT_THROW(Lab->SetLeftText("U"), std::runtime_error);
  EXPECT_THROW(Lab->SetValue(2.5), std::runtime_error);
  EXPECT_EQ(Lab->Value(), 2.5); // stored before the drawing
}

TEST_F(LabelOnFormTest, OnAParentEveryPaintRunsOnBeforeDisplayOnce) {
  ShowForm();
  int Calls = 0;
  Lab->SetOnBeforeDisplay([&](TObject*, std::string&) { ++Calls; });
  const int Before = Lab->Paints;
  // Direct calls are not merged the way queued paints can be: two calls give two paints and two
  // handler calls.
  Lab->Paint();
  Lab->Paint();
  EXPECT_EQ(Lab->Paints, Before + 2);
  EXPECT_EQ(Calls, 2);
  // Assign draws once for the whole copy.
  TNumLab Source(nullptr);
  // Both properties differ from those of Lab, yet the copy below adds just one paint and one
  // handler call.
  Source.SetValue(7);
  Source.SetPrecision(4);
  Lab->Assign(&Source);
  EXPECT_EQ(Lab->Paints, Before + 3);
  EXPECT_EQ(Calls, 3);
  // A label in design mode paints even when not Visible.
  Lab->SetDesigning(true);
  Lab->SetVisible(false);
  QApplication::processEvents();
  const int Hidden = Lab->Paints;
  Calls = 0;
  Lab->SetValue(8);
  EXPECT_EQ(Lab->Paints, Hidden + 1);
  EXPECT_EQ(Calls, 1);
  QApplication::processEvents();
  EXPECT_EQ(Calls, 1);
}

// --- The stored form

class TLabForm : public TForm {
public:
  explicit TLabForm(TComponent* AOwner) : TForm(AOwner) {
    // Ties the names in the stored text to this class: reading an object called NumLab1 fills the
    // pointer, and the handler's name in the text leads to the method.
    Field("NumLab1", NumLab1);
    Handler("NumLab1BeforeDisplay", &TLabForm::NumLab1BeforeDisplay);
  }
  // Matches the class named in the first line of the stored text.
  std::string ClassName() const override { return "TLabForm"; }
  // The brackets make it visible in the final text that the handler read from the form has run.
  void NumLab1BeforeDisplay(TObject*, std::string& Text) { Text = "<" + Text + ">"; }
  TNumLab* NumLab1 = nullptr;
};

TEST(TNumLabStored, AStoredLabelTakesItsPropertiesThroughTheWrites) {
  // The label is created from the class name in the text, so the classes are registered before the
  // text is read.
  RegisterClasses();
  TLabForm Form(nullptr);
  // The values differ from the defaults wherever a check below depends on them. PopupMenu names an
  // object that the text does not contain, and the read still has to go through.
  Form.ReadDescription("object Form1: TLabForm\n"
                       "  Width = 300\n"
                       "  Height = 200\n"
                       "  object NumLab1: TNumLab\n"
                       "    Tag = 3\n"
                       "    Left = 18\n"
                       "    Top = 90\n"
                       "    Width = 231\n"
                       "    Height = 22\n"
                       "    Cursor = crDefault\n"
                       "    Hint = 'the result'\n"
                       "    HelpContext = 0\n"
                       "    Align = alNone\n"
                       "    Alignment = taLeftJustify\n"
                       "    Anchors = [akLeft, akTop]\n"
                       "    ColorLabBakG = clSilver\n"
                       "    ColorLabText = clBlack\n"
                       "    ColorOutBakG = clBtnFace\n"
                       "    ColorOutText = 255\n"
                       "    ColorScheme = csSystem\n"
                       "    Comma = True\n"
                       "    DisplayType = dtEEngNoDP\n"
                       "    DTFormat = 'yyyy'\n"
                       "    Empty = False\n"
                       "    Enabled = False\n"
                       "    Font.Height = -13\n"
                       "    Font.Name = 'Arial'\n"
                       "    ForcePlusSign = True\n"
                       "    FrameStyle = fsEngraved\n"
                       "    LabelWidth = 118\n"
                       "    LeftSpace = 102\n"
                       "    LeftText = 'Result:'\n"
                       "    LeftTextAlignment = taCenter\n"
                       "    OverflowIndicator = '#'\n"
                       "    ParentFont = False\n"
                       "    ParentShowHint = False\n"
                       "    PopupMenu = PopupMenu1\n"
                       "    Precision = 40\n"
                       "    RightText = 'V'\n"
                       "    RightTextAlignment = taRightJustify\n"
                       "    ShowHint = True\n"
                       "    StateText = 'off'\n"
                       "    Transparent = True\n"
                       "    Value = 4700\n"
                       "    Visible = True\n"
                       "    OnBeforeDisplay = NumLab1BeforeDisplay\n"
                       "  end\n"
                       "end\n");
  TNumLab* L = Form.NumLab1;
  // Stops the test if the read did not fill the field, since everything below goes through this
  // pointer.
  ASSERT_NE(L, nullptr);
  EXPECT_EQ(L->Parent(), &Form);
  EXPECT_EQ(L->Tag(), 3);
  // TRect holds edges, not sizes: 18 + 231 = 249 on the right and 90 + 22 = 112 at the bottom.
  EXPECT_EQ(L->BoundsRect(), (TRect{18, 90, 249, 112}));
  EXPECT_EQ(L->Hint(), "the result");
  EXPECT_EQ(L->Alignment(), taLeftJustify);
  EXPECT_EQ(L->ColorLabBakG(), clSilver);
  // Given as a number in the text, while the other colours are given by name; both forms are read.
  EXPECT_EQ(L->ColorOutText(), 255u);
  EXPECT_EQ(L->ColorScheme(), compbase::csSystem);
  // The text holds no frame colours. They follow from ColorScheme, which shows that the property's
  // write was used and not a bare store to the field.
  EXPECT_EQ(L->FrameShadowColor(), clBtnShadow);
  EXPECT_TRUE(L->Comma());
  EXPECT_EQ(L->DisplayType(), dtEEngNoDP);
  EXPECT_EQ(L->DTFormat(), "yyyy");
  EXPECT_FALSE(L->Enabled());
  EXPECT_EQ(L->Font().Height(), -13);
  EXPECT_FALSE(L->ParentFont());
  EXPECT_TRUE(L->ForcePlusSign());
  EXPECT_EQ(L->FrameStyle(), compbase::fsEngraved);
  EXPECT_EQ(L->LabelWidth(), 118);
  EXPECT_EQ(L->LeftSpace(), 102);
  EXPECT_EQ(L->LeftText(), "Result:");
  EXPECT_EQ(L->LeftTextAlignment(), taCenter);
  EXPECT_EQ(L->OverflowIndicator(), "#");
  EXPECT_EQ(L->Precision(), 15); // through the write's limit
  EXPECT_EQ(L->RightText(), "V");
  EXPECT_EQ(L->RightTextAlignment(), taRightJustify);
  EXPECT_TRUE(L->ShowHint());
  EXPECT_EQ(L->StateText(), "off");
  EXPECT_TRUE(L->Transparent());
  EXPECT_EQ(L->Value(), 4700);
  ASSERT_TRUE(L->OnBeforeDisplay());
  L->SetPrecision(2);
  // 4700 is 4.7 thousand, and the k stands where the decimal point would be: 4k7. The plus comes
  // from ForcePlusSign and the brackets from the handler, so one string checks the value, the
  // display type, the sign option and the handler together.
  EXPECT_EQ(L->DisplayText(L->Canvas()), "<+4k7>");
}

} // namespace
