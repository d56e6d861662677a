#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/stdctrls.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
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
    ++Paints;
    Canvas().SetPixels(Mark, 0, clRed);
  }
  void MouseMove(TShiftState Shift, int X, int Y) override {
    Moves.push_back({X, Y});
    TGraphicControl::MouseMove(Shift, X, Y);
  }
  int Mark = 0;
  int Paints = 0;
  std::vector<TPoint> Moves;
};

// Every pixel of the surface except (Except, 0) has the colour C.
bool AllPixelsAre(TCanvas& Canvas, TColor C, int Except) {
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
  EXPECT_EQ(M.Paints, 1);
  EXPECT_EQ(M.Canvas().Pixels(0, 0), clRed);
  EXPECT_TRUE(AllPixelsAre(M.Canvas(), clAqua, 0)); // the background is its own colour
}

class GraphicOnFormTest : public testing::Test {
protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetColor(clYellow);
    Marker = new TMarker(Form);
    Marker->SetParent(Form);
    Marker->SetBounds(10, 20, 8, 5);
  }
  void TearDown() override { delete Form; }
  TForm* Form = nullptr;
  TMarker* Marker = nullptr;
};

TEST_F(GraphicOnFormTest, ToolkitPaintRestoresTheParentBackgroundDirectPaintDoesNot) {
  Marker->Refresh();
  EXPECT_EQ(Marker->Paints, 1);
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
  QApplication::processEvents();
  const int After = Marker->Paints;
  EXPECT_GE(After, 1); // showing the window painted it
  Marker->Invalidate();
  EXPECT_EQ(Marker->Paints, After);
  QApplication::processEvents();
  EXPECT_EQ(Marker->Paints, After + 1);
  Marker->Invalidate();
  Marker->Update(); // carries the pending repaint out now
  EXPECT_EQ(Marker->Paints, After + 2);
}

// Counts the paint events a widget receives.
class TPaintEventCounter : public QObject {
public:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) ++Count;
    return false;
  }
  int Count = 0;
};

TEST_F(GraphicOnFormTest, DirectPaintIsShownWithoutAnotherPaint) {
  Form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
  QApplication::processEvents();
  TPaintEventCounter Counter;
  Marker->Widget()->installEventFilter(&Counter);
  const int After = Marker->Paints;
  Marker->Mark = 5;
  Marker->Paint();
  QApplication::processEvents();
  EXPECT_EQ(Counter.Count, 1);          // the surface went to the screen
  EXPECT_EQ(Marker->Paints, After + 1); // by the direct call alone
  EXPECT_EQ(Marker->Canvas().Pixels(0, 0), clRed);
  EXPECT_EQ(Marker->Canvas().Pixels(5, 0), clRed);
  Marker->Widget()->removeEventFilter(&Counter);
}

TEST_F(GraphicOnFormTest, RealMouseMovesReachMouseMoveAndOnMouseMove) {
  Form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
  std::vector<TPoint> Events;
  Marker->SetOnMouseMove([&](TObject* Sender, TShiftState, int X, int Y) {
    EXPECT_EQ(Sender, Marker);
    Events.push_back({X, Y});
  });
  QMouseEvent Move(QEvent::MouseMove, QPointF(4, 2), Marker->Widget()->mapToGlobal(QPointF(4, 2)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Marker->Widget(), &Move);
  EXPECT_EQ(Marker->Moves, std::vector<TPoint>{(TPoint{4, 2})});
  EXPECT_EQ(Events, std::vector<TPoint>{(TPoint{4, 2})});
}

TEST_F(GraphicOnFormTest, ClickFromPressAndReleaseInside) {
  Form->Show();
  int Clicks = 0;
  Marker->SetOnClick([&](TObject*) { ++Clicks; });
  QTest::mouseClick(Marker->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_EQ(Clicks, 1);
}

TEST_F(GraphicOnFormTest, ResizingResizesTheSurface) {
  Marker->SetWidth(30);
  Marker->SetHeight(2);
  EXPECT_EQ(Marker->Canvas().Width(), 30);
  EXPECT_EQ(Marker->Canvas().Height(), 2);
  Marker->SetWidth(0);
  EXPECT_EQ(Marker->Canvas().Width(), 0);
  Marker->Paint(); // drawing on an empty surface does nothing
  EXPECT_EQ(Marker->Canvas().Pixels(0, 0), 0xFFFFFFFFu);
}

TEST_F(GraphicOnFormTest, TheSurfaceKeepsAtMostTheExtentAScreenCanShow) {
  constexpr int Max = TGraphicControl::MaxSurfaceExtent;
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
  EXPECT_TRUE(Marker->Widget()->isVisible());
  Marker->SetVisible(false);
  EXPECT_FALSE(Marker->Widget()->isVisible());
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
  M->Mark = 9;
  M->Refresh();
  M->Widget()->hide(); // the group box alone
  const QImage Under = Group->Handle()->grab(QRect(0, 30, 10, 10)).toImage();
  for (int Y = 0; Y < 10; ++Y)
    for (int X = 0; X < 9; ++X) {
      const QRgb P = Under.pixel(X, Y);
      EXPECT_EQ(M->Canvas().Pixels(X, Y), TColor(qRed(P) | (qGreen(P) << 8) | (qBlue(P) << 16)))
          << X << "," << Y;
    }
  EXPECT_NE(M->Canvas().Pixels(0, 5), M->Canvas().Pixels(5, 5)); // the frame line, then the inside
}

// Keeps its own copy of Enabled, as a derived control may.
class TOwnEnabled : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
  bool Enabled() const override { return FMine; }
  void SetEnabled(bool Value) override {
    FMine = Value;
    TGraphicControl::SetEnabled(Value);
  }

private:
  bool FMine = true;
};

TEST(TGraphicControl, EnabledCanBeKeptByADerivedControl) {
  TOwnEnabled C(nullptr);
  TControl& AsControl = C;
  AsControl.SetEnabled(false);
  EXPECT_FALSE(AsControl.Enabled());
  EXPECT_FALSE(C.Widget()->isEnabled());
}

} // namespace
