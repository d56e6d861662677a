/*
 * Drives TGraphicControl through small subclasses that record their paints, clip rectangles and
 * mouse moves, both without a parent and on a form. Without a parent the control draws on a
 * surface of its own; on a form it has no widget, so painting, mouse input and hints all pass
 * through the form's widget. Tests that need a window show the form, wait until it is exposed,
 * drain the event queue and then count paints from that baseline. Pixels are read from the
 * control's canvas, from a grab of the form or from the window's backing image, depending on which
 * stage is checked.
 */
#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/stdctrls.h"

#include <QApplication>
#include <QBackingStore>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <limits>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace toolkit;

// Paints a red pixel at (Mark, 0) and counts its paints.
class TMarker : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
  void Paint() override {
    // Counts calls, not visible results: a call that can draw nowhere, or whose clip leaves the
    // mark out, still adds one.
    ++Paints;
    Canvas().SetPixels(Mark, 0, clRed);
  }
  void MouseMove(TShiftState Shift, int X, int Y) override {
    Moves.push_back({X, Y});
    // Overriding must not cut off the base handling: the mouse test expects the handler set with
    // SetOnMouseMove to run for the same move that is recorded here.
    TGraphicControl::MouseMove(Shift, X, Y);
  }
  int Mark = 0;
  int Paints = 0;
  std::vector<TPoint> Moves;
};

// Every pixel of the surface except (Except, 0) has the colour C.
bool AllPixelsAre(TCanvas& Canvas, TColor C, int Except) {
  // The exception applies to row 0 alone, so the same column is still checked in the other rows.
  // An empty surface has nothing to compare and gives true.
  for (int Y = 0; Y < Canvas.Height(); ++Y)
    for (int X = 0; X < Canvas.Width(); ++X)
      if (!(X == Except && Y == 0) && Canvas.Pixels(X, Y) != C) return false;
  return true;
}

TEST(TGraphicControl, WorksHeadlessWithoutAParent) {
  TMarker M(nullptr);
  M.SetBounds(0, 0, 6, 4);
  M.SetColor(clAqua);
  ASSERT_EQ(M.Canvas().Width(), 6);
  ASSERT_EQ(M.Canvas().Height(), 4);
  M.Refresh();
  // Refresh paints before it returns; no event loop has run at this point.
  EXPECT_EQ(M.Paints, 1);
  EXPECT_EQ(M.Canvas().Pixels(0, 0), clRed);
  EXPECT_TRUE(AllPixelsAre(M.Canvas(), clAqua, 0)); // the background is its own colour
}

class GraphicOnFormTest : public testing::Test {
protected:
  // The marker covers x 10 to 17 and y 20 to 24 of the form, so form point (14, 22) is (4, 2) in
  // the marker. The form stays hidden until a test shows it, and marks from 0 to 7 fall inside the
  // surface.
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetColor(clYellow);
    Marker = new TMarker(Form);
    Marker->SetParent(Form);
    Marker->SetBounds(10, 20, 8, 5);
  }
  // Only the form is deleted. The marker was constructed with the form as its argument and gets no
  // delete of its own.
  void TearDown() override { delete Form; }
  TForm* Form = nullptr;
  TMarker* Marker = nullptr;
};

TEST_F(GraphicOnFormTest, ToolkitPaintRestoresTheParentBackgroundDirectPaintDoesNot) {
  Marker->Refresh();
  EXPECT_EQ(Marker->Paints, 1);
  // On a parent the background is the parent's yellow, whereas the control without a parent above
  // was filled with its own colour.
  EXPECT_TRUE(AllPixelsAre(Marker->Canvas(), clYellow, 0));
  // A direct Paint draws over what is there: the old mark stays.
  Marker->Mark = 3;
  Marker->Paint();
  EXPECT_EQ(Marker->Canvas().Pixels(0, 0), clRed);
  EXPECT_EQ(Marker->Canvas().Pixels(3, 0), clRed);
  // A toolkit paint starts from the parent's background again.
  Marker->Refresh();
  EXPECT_EQ(Marker->Canvas().Pixels(0, 0), clYellow);
  EXPECT_EQ(Marker->Canvas().Pixels(3, 0), clRed);
}

TEST_F(GraphicOnFormTest, InvalidateRepaintsInTheNextPaintCycle) {
  Form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
  // Drains the paints that showing the window left in the queue, so the baseline taken next does
  // not move on its own. How many there were depends on the platform, hence the later comparisons
  // relative to After.
  QApplication::processEvents();
  const int After = Marker->Paints;
  EXPECT_GE(After, 1); // showing the window painted it
  Marker->Invalidate();
  // Invalidate merely schedules the repaint; the count moves when the event loop runs.
  EXPECT_EQ(Marker->Paints, After);
  QApplication::processEvents();
  EXPECT_EQ(Marker->Paints, After + 1);
  Marker->Invalidate();
  Marker->Update(); // carries the pending repaint out now
  // One paint came from the event loop and one from Update, which did not wait for the loop.
  EXPECT_EQ(Marker->Paints, After + 2);
}

// Counts the paint events a widget receives.
class TPaintEventCounter : public QObject {
public:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) ++Count;
    // Returning false lets the event go on to the widget, so counting does not change what gets
    // painted.
    return false;
  }
  int Count = 0;
};

TEST_F(GraphicOnFormTest, DirectPaintIsShownWithoutAnotherPaint) {
  Form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
  QApplication::processEvents();
  TPaintEventCounter Counter;
  Form->Handle()->installEventFilter(&Counter);
  const int After = Marker->Paints;
  Marker->Mark = 5;
  Marker->Paint(); // over what the window shows: the old mark stays
  QApplication::processEvents();
  EXPECT_EQ(Counter.Count, 1);          // the drawing went to the screen
  EXPECT_EQ(Marker->Paints, After + 1); // by the direct call alone
  EXPECT_EQ(Marker->Canvas().Pixels(0, 0), clRed);
  EXPECT_EQ(Marker->Canvas().Pixels(5, 0), clRed);
  // grab() renders the widget again, so the counts are checked before it. The rectangle is the
  // marker's area, which makes pixel (5, 0) of the image the marker's own (5, 0).
  const QImage Shown = Form->Handle()->grab(QRect(10, 20, 8, 5)).toImage();
  EXPECT_EQ(Shown.pixel(5, 0), qRgb(255, 0, 0));
  Form->Handle()->removeEventFilter(&Counter);
}

TEST_F(GraphicOnFormTest, PaintNowDrawsIntoTheWindowImageAndTheNextTurnOnlyShowsIt) {
  Marker->Mark = 2;
  Marker->PaintNow(); // the window is hidden: Paint runs, and draws nowhere
  EXPECT_EQ(Marker->Paints, 1);
  Form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
  QApplication::processEvents();
  // Looks at the memory the window draws into, without causing a paint as grab() would. The cast
  // succeeds where the platform's backing store is a QImage; elsewhere the assertion below ends
  // the test.
  const auto* Image = dynamic_cast<const QImage*>(Form->Handle()->backingStore()->paintDevice());
  ASSERT_NE(Image, nullptr);
  // The image uses form coordinates: the marker's left edge 10 plus Mark 2 gives x 12, and its top
  // edge gives y 20.
  EXPECT_EQ(Image->pixel(12, 20), qRgb(255, 0, 0)); // the first paint of the window painted it
  TPaintEventCounter Counter;
  Form->Handle()->installEventFilter(&Counter);
  const int After = Marker->Paints;
  Marker->Mark = 6;
  Marker->PaintNow();
  EXPECT_EQ(Marker->Paints, After + 1);
  EXPECT_EQ(Image->pixel(16, 20), qRgb(255, 0, 0));
  Marker->Mark = 4;
  Marker->PaintNow({0, 0, 3, 5}); // only the part asked for
  // The part asked for covers columns 0 to 2, so the mark at 4 is clipped away and form pixel 10 +
  // 4 keeps the yellow background.
  EXPECT_EQ(Image->pixel(14, 20), qRgb(255, 255, 0));
  QApplication::processEvents();
  // No paint event arrived although the image changed twice, as PaintNow drew straight into it.
  // Both calls ran Paint, the clipped one included, which accounts for After + 2.
  EXPECT_EQ(Counter.Count, 0);
  EXPECT_EQ(Marker->Paints, After + 2);
  Form->Handle()->removeEventFilter(&Counter);
}

// A real mouse event on the form's widget at (X, Y) of the form.
void SendMouse(TForm* Form, QEvent::Type Type, int X, int Y, Qt::MouseButton Button,
               Qt::MouseButtons Buttons) {
  // Button is the one that changed and Buttons the set held afterwards. A press names its button
  // in both, a drag has no Button but a held set, and a release leaves the set empty.
  QMouseEvent E(Type, QPointF(X, Y), Form->Handle()->mapToGlobal(QPointF(X, Y)), Button, Buttons,
                Qt::NoModifier);
  // sendEvent delivers before it returns, so callers can check the effect at once, and the event
  // may live on the stack.
  QApplication::sendEvent(Form->Handle(), &E);
}

TEST_F(GraphicOnFormTest, RealMouseMovesReachMouseMoveAndOnMouseMove) {
  Form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
  std::vector<TPoint> Events;
  Marker->SetOnMouseMove([&](TObject* Sender, TShiftState, int X, int Y) {
    EXPECT_EQ(Sender, Marker);
    Events.push_back({X, Y});
  });
  std::vector<TPoint> FormMoves;
  Form->SetOnMouseMove([&](TObject*, TShiftState, int X, int Y) { FormMoves.push_back({X, Y}); });
  SendMouse(Form, QEvent::MouseMove, 14, 22, Qt::NoButton, Qt::NoButton); // over the marker
  SendMouse(Form, QEvent::MouseMove, 30, 22, Qt::NoButton, Qt::NoButton); // beside it
  // The marker sees (14 - 10, 22 - 20) = (4, 2), and each move reaches one receiver, not both. The
  // extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Marker->Moves, std::vector<TPoint>{(TPoint{4, 2})});
  EXPECT_EQ(Events, std::vector<TPoint>{(TPoint{4, 2})});
  EXPECT_EQ(FormMoves, std::vector<TPoint>{(TPoint{30, 22})});
}

TEST_F(GraphicOnFormTest, ClickFromPressAndReleaseInside) {
  Form->Show();
  int Clicks = 0;
  Marker->SetOnClick([&](TObject*) { ++Clicks; });
  int FormClicks = 0;
  Form->SetOnClick([&](TObject*) { ++FormClicks; });
  QTest::mouseClick(Form->Handle(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 22));
  EXPECT_EQ(Clicks, 1);
  // The click lands inside the marker and stops there; the form's own handler must stay silent.
  EXPECT_EQ(FormClicks, 0);
}

TEST_F(GraphicOnFormTest, APressKeepsTheMouseUntilTheRelease) {
  Form->Show();
  int Clicks = 0;
  Marker->SetOnClick([&](TObject*) { ++Clicks; });
  SendMouse(Form, QEvent::MouseButtonPress, 12, 22, Qt::LeftButton, Qt::LeftButton);
  SendMouse(Form, QEvent::MouseMove, 40, 60, Qt::NoButton, Qt::LeftButton); // dragged off
  SendMouse(Form, QEvent::MouseButtonRelease, 40, 60, Qt::LeftButton, Qt::NoButton);
  // While the button is held, moves keep going to the marker even outside its 8 by 5 area, still
  // in its own coordinates: (40 - 10, 60 - 20) = (30, 40).
  EXPECT_EQ(Marker->Moves, std::vector<TPoint>{(TPoint{30, 40})});
  EXPECT_EQ(Clicks, 0);                                                   // released outside
  SendMouse(Form, QEvent::MouseMove, 40, 60, Qt::NoButton, Qt::NoButton); // free again
  EXPECT_EQ(Marker->Moves.size(), 1u);
}

TEST_F(GraphicOnFormTest, HasNoWidgetOnAParentAndOneWithout) {
  EXPECT_EQ(Marker->Widget(), nullptr);
  // Having no widget is the normal state on a parent and must not be reported as a destroyed one.
  EXPECT_FALSE(Marker->WidgetDestroyed());
  EXPECT_TRUE(Form->Handle()->findChildren<QWidget*>().isEmpty());
  Marker->SetParent(nullptr); // headless again, on a surface of its own
  ASSERT_NE(Marker->Widget(), nullptr);
  Marker->SetColor(clAqua);
  Marker->Refresh();
  EXPECT_EQ(Marker->Canvas().Pixels(0, 0), clRed);
  // With the parent gone, the background comes from the control's own colour again, not from the
  // form's yellow.
  EXPECT_EQ(Marker->Canvas().Pixels(1, 0), clAqua);
  Marker->SetParent(Form);
  EXPECT_EQ(Marker->Widget(), nullptr);
}

TEST_F(GraphicOnFormTest, PaintsInTheFormUnderItsWindowedControls) {
  Marker->SetBounds(0, 0, 20, 10);
  auto* Edit = new TEdit(Form); // a windowed control over the right half
  Edit->SetParent(Form);
  Edit->SetBounds(10, 0, 40, 30);
  Form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
  Marker->Mark = 15; // under the group box
  Marker->Invalidate();
  QApplication::processEvents();
  const QImage Shown = Form->Handle()->grab(QRect(0, 0, 20, 10)).toImage();
  EXPECT_EQ(Shown.pixel(0, 0), qRgb(255, 255, 0)); // the form's colour: the old mark is gone
  EXPECT_NE(Shown.pixel(15, 0), qRgb(255, 0, 0));  // covered
  // The counterpart of the covered mark: column 3 lies left of the edit, which starts at 10, so
  // this one has to be visible.
  Marker->Mark = 3;
  Marker->Invalidate();
  QApplication::processEvents();
  EXPECT_EQ(Form->Handle()->grab(QRect(0, 0, 20, 10)).toImage().pixel(3, 0), qRgb(255, 0, 0));
}

// Notes the part of itself each paint was asked for.
class TClipRecorder : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
  void Paint() override {
    // Records the clip in the control's own coordinates, then fills the whole area regardless,
    // leaving it to the clip to limit what changes.
    Clips.push_back(Canvas().ClipRect());
    Canvas().Brush().SetColor(clBlue);
    Canvas().FillRect({0, 0, Width(), Height()});
  }
  std::vector<TRect> Clips;
};

TEST(TGraphicControl, InvalidateRectPaintsOnlyThatPartInTheNextPass) {
  TForm Form(nullptr);
  Form.SetBounds(0, 0, 200, 100);
  Form.SetColor(clYellow);
  auto* C = new TClipRecorder(&Form);
  C->SetParent(&Form);
  C->SetBounds(10, 20, 60, 30);
  Form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Handle()));
  QApplication::processEvents();
  ASSERT_FALSE(C->Clips.empty());
  EXPECT_EQ(C->Clips.back(), (TRect{0, 0, 60, 30}));
  // Drops the clips recorded while the window was being shown, so the next comparison sees the
  // requested part alone.
  C->Clips.clear();
  C->InvalidateRect({5, 6, 25, 16});
  C->InvalidateRect({5, 6, 25, 16}); // twice in one cycle: one paint
  QApplication::processEvents();
  EXPECT_EQ(C->Clips, std::vector<TRect>{(TRect{5, 6, 25, 16})});
  // Beyond the control's area nothing is asked.
  C->Clips.clear();
  C->InvalidateRect({50, 25, 90, 60});
  QApplication::processEvents();
  // The rectangle's last two numbers are its right and bottom edges. For a 60 by 30 control, 90 is
  // cut to 60 and 60 to 30.
  EXPECT_EQ(C->Clips, std::vector<TRect>{(TRect{50, 25, 60, 30})});
}

TEST_F(GraphicOnFormTest, ChangingEnabledRepaintsIt) {
  Form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
  QApplication::processEvents();
  const int Before = Marker->Paints;
  Marker->SetEnabled(false);
  Marker->SetEnabled(false); // held
  QApplication::processEvents();
  EXPECT_EQ(Marker->Paints, Before + 1);
}

TEST_F(GraphicOnFormTest, AHintShowsOverItsArea) {
  Form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
  Marker->SetHint("the marker");
  Marker->SetShowHint(true);
  // The event goes to the form's widget because the marker has none; the form has to find the hint
  // from the position (12, 22), which lies in the marker.
  QHelpEvent Tip(QEvent::ToolTip, QPoint(12, 22), Form->Handle()->mapToGlobal(QPoint(12, 22)));
  QApplication::sendEvent(Form->Handle(), &Tip);
  EXPECT_EQ(QToolTip::text(), "the marker");
  // The tooltip is shared by the whole application, so it is hidden before other tests run.
  QToolTip::hideText();
}

TEST_F(GraphicOnFormTest, ResizingResizesTheSurface) {
  Marker->SetWidth(30);
  Marker->SetHeight(2);
  EXPECT_EQ(Marker->Canvas().Width(), 30);
  EXPECT_EQ(Marker->Canvas().Height(), 2);
  Marker->SetWidth(0);
  EXPECT_EQ(Marker->Canvas().Width(), 0);
  Marker->Paint(); // drawing on an empty surface does nothing
  // Reading a pixel that the surface does not have gives 0xFFFFFFFF, here because the width is 0.
  EXPECT_EQ(Marker->Canvas().Pixels(0, 0), 0xFFFFFFFFu);
}

TEST_F(GraphicOnFormTest, TheSurfaceKeepsAtMostTheExtentAScreenCanShow) {
  constexpr int Max = TGraphicControl::MaxSurfaceExtent;
  // At full size this would be a surface of more than 360 million pixels. Width and height are
  // capped separately: here the width is cut and 28 stays, and in the next call 3 stays and the
  // height is cut.
  Marker->SetBounds(8, 0, 12861872, 28);
  EXPECT_EQ(Marker->Width(), 12861872); // the bounds stay as written
  EXPECT_EQ(Marker->Canvas().Width(), Max);
  EXPECT_EQ(Marker->Canvas().Height(), 28);
  Marker->SetBounds(8, 0, 3, std::numeric_limits<int>::max());
  EXPECT_EQ(Marker->Canvas().Width(), 3);
  EXPECT_EQ(Marker->Canvas().Height(), Max);
  Form->Show(); // the parent's background is taken under the kept part
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
  Marker->Refresh();
  EXPECT_EQ(Marker->Canvas().Pixels(0, 0), clRed);
}

TEST_F(GraphicOnFormTest, VisibleShowsAndHidesTheArea) {
  Form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
  QApplication::processEvents();
  EXPECT_EQ(Form->Handle()->grab(QRect(10, 20, 8, 5)).toImage().pixel(0, 0), qRgb(255, 0, 0));
  Marker->SetVisible(false);
  QApplication::processEvents();
  EXPECT_EQ(Form->Handle()->grab(QRect(10, 20, 8, 5)).toImage().pixel(0, 0), qRgb(255, 255, 0));
  Marker->Refresh(); // still paints its surface
  EXPECT_EQ(Marker->Canvas().Pixels(0, 0), clRed);
}

TEST(TGraphicControl, BackgroundIsTheParentsOwnDrawingUnderIt) {
  TForm Form(nullptr);
  auto* Group = new TGroupBox(&Form);
  Group->SetParent(&Form);
  Group->SetBounds(0, 0, 100, 60);
  auto* M = new TMarker(&Form);
  M->SetParent(Group);
  M->SetBounds(0, 30, 10, 10); // over the left edge of the group box frame
  // Puts the red mark in the last column, so columns 0 to 8 hold nothing but background and can be
  // compared with the parent.
  M->Mark = 9;
  M->Refresh();
  const QImage Under = Group->Handle()->grab(QRect(0, 30, 10, 10)).toImage();
  for (int Y = 0; Y < 10; ++Y)
    for (int X = 0; X < 9; ++X) {
      const QRgb P = Under.pixel(X, Y);
      // QRgb keeps red in the higher byte and blue in the lowest, while TColor has red lowest, so
      // the channels are put together anew: pure red is 0x0000FF as a TColor.
      EXPECT_EQ(M->Canvas().Pixels(X, Y), TColor(qRed(P) | (qGreen(P) << 8) | (qBlue(P) << 16)))
          << X << "," << Y;
    }
  // Shows that the background has structure; if it were one flat colour, the comparison above
  // would prove little.
  EXPECT_NE(M->Canvas().Pixels(0, 5), M->Canvas().Pixels(5, 5)); // the frame line, then the inside
}

// Keeps its own copy of Enabled, as a derived control may.
class TOwnEnabled : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
  bool Enabled() const override { return FMine; }
  void SetEnabled(bool Value) override {
    FMine = Value;
    // The base call carries the change to the widget. Without it FMine would change while the
    // widget stayed enabled, and the last check of the test below would fail.
    TGraphicControl::SetEnabled(Value);
  }

private:
  bool FMine = true;
};

TEST(TGraphicControl, EnabledCanBeKeptByADerivedControl) {
  TOwnEnabled C(nullptr);
  // Calls through the base type, so the checks pass only if both the getter and the setter are
  // dispatched to the derived class.
  TControl& AsControl = C;
  AsControl.SetEnabled(false);
  EXPECT_FALSE(AsControl.Enabled());
  EXPECT_FALSE(C.Widget()->isEnabled());
}

} // namespace
