// A label on a parent is painted by its parent's widget, into the window's
// image: the pixels there must be those a label without a parent draws on
// its own surface, and a new value repaints only the value box.
#include "labtesting.h"

#include "toolkit/forms.h"
#include "toolkit/stdctrls.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace numlab;
using namespace toolkit;

// Notes the part of itself each paint was asked for.
class TClipLab : public TNumLab {
public:
  using TNumLab::TNumLab;
  void Paint() override {
    Clips.push_back(Canvas().ClipRect());
    TNumLab::Paint();
  }
  std::vector<TRect> Clips;
};

class OnParentTest : public numlab_testing::EnglishSettings {
protected:
  void SetUp() override {
    EnglishSettings::SetUp();
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 320, 90);
    Form->SetColor(clBtnFace); // the colour a label without a parent starts from
    Lab = new TClipLab(Form);
    Lab->SetParent(Form);
    Lab->SetBounds(12, 30, 231, 22);
    Lone.SetBounds(0, 0, 231, 22);
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
    QApplication::processEvents();
  }
  void TearDown() override {
    delete Form;
    EnglishSettings::TearDown();
  }
  // Both labels get the same writes.
  void Both(const std::function<void(TNumLab&)>& Write) {
    Write(*Lab);
    Write(Lone);
  }
  // The label's pixels in the window's own image, as the window shows them.
  QImage Shown() {
    QApplication::processEvents();
    const QImage* Window = dynamic_cast<const QImage*>(Form->Handle()->backingStore()->paintDevice());
    if (Window == nullptr) return {};
    return Window->copy(
        QRect(Form->Handle()->mapTo(Form->Handle()->window(), QPoint(Lab->Left(), Lab->Top())),
              QSize(Lab->Width(), Lab->Height())));
  }
  // The number of pixels where the window differs from the lone label.
  int Differences() {
    const QImage S = Shown();
    if (S.isNull()) return -1;
    int N = 0;
    for (int Y = 0; Y < Lone.Height(); ++Y)
      for (int X = 0; X < Lone.Width(); ++X)
        if ((S.pixel(X, Y) & 0xFFFFFF) != ToQRgbOf(Lone.Canvas().Pixels(X, Y))) ++N;
    return N;
  }
  static QRgb ToQRgbOf(TColor C) { return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF); }

  TForm* Form = nullptr;
  TClipLab* Lab = nullptr;
  TNumLab Lone{nullptr};
};

TEST_F(OnParentTest, TheWindowShowsThePixelsOfALabelWithoutAParent) {
  const struct {
    const char* Name;
    std::function<void(TNumLab&)> Write;
  } Cases[] = {
      {"demonstration",
       [](TNumLab& L) {
         L.SetLeftSpace(102);
         L.SetLabelWidth(118);
         L.SetLeftText("Result:");
         L.SetRightText("V");
         L.SetPrecision(6);
         L.SetValue(12.345678);
       }},
      {"aligned captions, disabled",
       [](TNumLab& L) {
         L.SetLeftTextAlignment(taCenter);
         L.SetRightTextAlignment(taRightJustify);
         L.SetAlignment(taLeftJustify);
         L.SetEnabled(false);
       }},
      {"colours",
       [](TNumLab& L) {
         L.SetEnabled(true);
         L.SetColorOutBakG(clTeal);
         L.SetColorOutText(clYellow);
         L.SetColorLabBakG(clNavy);
         L.SetColorLabText(clWhite);
       }},
      {"raised frame, empty",
       [](TNumLab& L) {
         L.SetFrameStyle(compbase::fsRaised);
         L.SetEmpty(true);
       }},
      {"embossed",
       [](TNumLab& L) {
         L.SetEmpty(false);
         L.SetFrameStyle(compbase::fsEmbossed);
       }},
      {"engraved, overflow",
       [](TNumLab& L) {
         L.SetFrameStyle(compbase::fsEngraved);
         L.SetValue(1e300);
       }},
      {"no frame, state text cut",
       [](TNumLab& L) {
         L.SetFrameStyle(compbase::fsNone);
         L.SetDisplayType(dtState);
         L.SetStateText("a state text far too long for the box");
       }},
      {"transparent",
       [](TNumLab& L) {
         L.SetDisplayType(dtEEng);
         L.SetFrameStyle(compbase::fsSimple);
         L.SetTransparent(true);
         L.SetValue(0.0047);
       }},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Both(C.Write);
    if (C.Name == std::string("transparent"))
      Lone.Refresh(); // its surface's background first, as on the form
    EXPECT_EQ(Differences(), 0);
  }
}

TEST_F(OnParentTest, ANewValueRepaintsOnlyTheValueBox) {
  Both([](TNumLab& L) {
    L.SetLeftSpace(102);
    L.SetLabelWidth(118);
    L.SetLeftText("Result:");
    L.SetPrecision(6);
  });
  ASSERT_EQ(Differences(), 0);
  Lab->Clips.clear();
  // R: inside the frame's inner ring, in a paint of its own for each write.
  const TRect R{105, 2, 219, 19};
  for (const double V : {1.5, -2.25, 1e7}) Both([V](TNumLab& L) { L.SetValue(V); });
  EXPECT_EQ(Lab->Clips, std::vector<TRect>(3, R));
  EXPECT_EQ(Differences(), 0);
  // An empty label shows no value: R keeps the background.
  Both([](TNumLab& L) { L.SetEmpty(true); });
  Lab->Clips.clear();
  Both([](TNumLab& L) { L.SetValue(4); });
  EXPECT_EQ(Lab->Clips, std::vector<TRect>{R});
  EXPECT_EQ(Differences(), 0);
}

TEST_F(OnParentTest, AWriteDrawsIntoTheWindowsImageAtOnceAndLeavesWindowedControlsOverIt) {
  Both([](TNumLab& L) { L.SetLeftText("Result:"); });
  ASSERT_EQ(Differences(), 0);
  // The image the window shows holds the new value before the write returns.
  const auto* Image = dynamic_cast<const QImage*>(Form->Handle()->backingStore()->paintDevice());
  ASSERT_NE(Image, nullptr);
  const auto Window = [&] { return Image->copy(Lab->Left(), Lab->Top(), Lab->Width(), Lab->Height()); };
  Both([](TNumLab& L) { L.SetValue(88.5); });
  int Stale = 0;
  const QImage Now = Window();
  for (int Y = 0; Y < Lone.Height(); ++Y)
    for (int X = 0; X < Lone.Width(); ++X)
      if ((Now.pixel(X, Y) & 0xFFFFFF) != ToQRgbOf(Lone.Canvas().Pixels(X, Y))) ++Stale;
  EXPECT_EQ(Stale, 0);
  // An edit box over the right of the value box keeps its pixels.
  auto* Edit = new TEdit(Form);
  Edit->SetParent(Form);
  Edit->SetBounds(Lab->Left() + 60, Lab->Top() - 4, 80, 30);
  QApplication::processEvents();
  const QImage Before = Window();
  Both([](TNumLab& L) { L.SetValue(-1234.5); });
  const QImage After = Window();
  bool LeftChanged = false;
  for (int Y = 0; Y < Lab->Height(); ++Y)
    for (int X = 0; X < Lab->Width(); ++X) {
      if (X >= 60 && X < 140 && Y < 26) {
        ASSERT_EQ(After.pixel(X, Y), Before.pixel(X, Y)) << X << ", " << Y;
      } else if (After.pixel(X, Y) != Before.pixel(X, Y)) {
        LeftChanged = true;
      }
    }
  EXPECT_TRUE(LeftChanged);
  // The part under it is painted with it, in the next paint cycle.
  delete Edit;
  EXPECT_EQ(Differences(), 0);
}

TEST_F(OnParentTest, DrawingOutsideAPaintGoesToTheScreenInTheNextCycle) {
  Both([](TNumLab& L) { L.SetValue(7.25); });
  ASSERT_EQ(Differences(), 0);
  // The canvas outside a paint is a copy of what the window shows.
  EXPECT_EQ(Lab->Canvas().Pixels(70, 10), Lone.Canvas().Pixels(70, 10));
  Lab->Canvas().Brush().SetColor(clRed);
  Lab->Canvas().FillRect({0, 0, 5, 5});
  Lone.Canvas().Brush().SetColor(clRed);
  Lone.Canvas().FillRect({0, 0, 5, 5});
  EXPECT_EQ(Differences(), 0);
}

TEST_F(OnParentTest, AnErrorOfOnBeforeDisplayLeavesTheRestOfTheWindowPainted) {
  auto* Other = new TNumLab(Form);
  Other->SetParent(Form);
  Other->SetBounds(12, 60, 231, 22);
  Lab->SetOnBeforeDisplay([](TObject*, std::string&) { throw std::runtime_error("no text"); });
  EXPECT_THROW(Lab->SetValue(3), std::runtime_error); // a write carries it out
  Other->SetValue(3);
  Lab->Invalidate();
  Other->Invalidate();
  QApplication::processEvents(); // reported on stderr; the pass goes on
  EXPECT_EQ(Other->DisplayText(Other->Canvas()), "3.00");
  EXPECT_EQ(Other->Canvas().Pixels(0, 0), ColorToRGB(clBtnFace));
}

} // namespace
