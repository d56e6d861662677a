// The label in a Qt program: laid out by a Qt layout, and outliving its
// widget when Qt frees the widget's host.
#include "labtesting.h"

#include "toolkit/forms.h"

#include <QHBoxLayout>
#include <QImage>
#include <QWidget>

#include <memory>

namespace {

using namespace numlab;
using namespace toolkit;

class EmbeddingTest : public numlab_testing::EnglishSettings {};

// Every pixel of A equals B's, both W x H.
bool SamePixels(TCanvas& A, TCanvas& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int Y = 0; Y < A.Height(); ++Y)
    for (int X = 0; X < A.Width(); ++X)
      if (A.Pixels(X, Y) != B.Pixels(X, Y)) return false;
  return true;
}

TEST_F(EmbeddingTest, InAQtLayoutTheLabelTakesTheLayoutsSizeAndPaintsItWhole) {
  QWidget Host;
  auto* Layout = new QHBoxLayout(&Host);
  Layout->setContentsMargins(0, 0, 0, 0);
  TNumLab Lab(nullptr);
  Lab.SetValue(12.5);
  Lab.SetRightText("mm");
  EXPECT_EQ(Lab.Widget()->sizeHint(), QSize(160, 28)); // its bounds
  Layout->addWidget(Lab.Widget());
  Host.resize(400, 40);
  Host.show();
  Layout->activate();
  ASSERT_EQ(Lab.Width(), 400);
  ASSERT_EQ(Lab.Height(), 40);

  // The widget shows the whole area, drawn as a label of that size draws it.
  const QImage Shown = Lab.Widget()->grab().toImage();
  ASSERT_EQ(Shown.size(), QSize(400, 40));
  TNumLab Same(nullptr);
  Same.SetBounds(0, 0, 400, 40);
  Same.SetValue(12.5);
  Same.SetRightText("mm");
  Same.Refresh();
  EXPECT_TRUE(SamePixels(Lab.Canvas(), Same.Canvas()));
  int Different = 0;
  for (int Y = 0; Y < 40; ++Y)
    for (int X = 0; X < 400; ++X) {
      const QRgb P = Shown.pixel(X, Y);
      const TColor C = static_cast<TColor>(qRed(P) | qGreen(P) << 8 | qBlue(P) << 16);
      if (C != Same.Canvas().Pixels(X, Y)) ++Different;
    }
  EXPECT_EQ(Different, 0); // no black strip where a surface of 160 pixels ended
  Layout->removeWidget(Lab.Widget());
}

TEST_F(EmbeddingTest, AfterQtFreedItsHostTheLabelStillPaintsItsSurface) {
  auto Host = std::make_unique<QWidget>();
  auto* Layout = new QHBoxLayout(Host.get());
  TNumLab Lab(nullptr);
  Layout->addWidget(Lab.Widget());
  Host->show();
  Host.reset();

  ASSERT_TRUE(Lab.WidgetDestroyed());
  Lab.SetValue(3.25); // paints at once, as every property write does
  Lab.SetBounds(0, 0, 160, 28);
  Lab.Refresh();
  TNumLab Same(nullptr);
  Same.SetValue(3.25);
  Same.Refresh();
  EXPECT_TRUE(SamePixels(Lab.Canvas(), Same.Canvas()));
}

} // namespace
