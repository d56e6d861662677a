// Bounds at the ends of the int range: kept as written, while the window
// system gets a geometry it can compute with.
#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/stdctrls.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

using namespace toolkit;

struct TBoundsCase {
  int Left, Top, Width, Height;
};

constexpr TBoundsCase ExtremeBounds[] = {
    {8, 0, INT_MAX, 22},         {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    {INT_MIN, INT_MIN, 0, 0},    {-5, INT_MAX - 3, 100, INT_MAX},
    {INT_MAX - 10, 10, 200, 20},
};

TEST(Bounds, ExtremeBoundsAreKeptAndReachTheWindowSystemWithoutOverflow) {
  TForm Form(nullptr);
  auto* Label = new TLabel(&Form); // a graphic control
  Label->SetParent(&Form);
  auto* Edit = new TEdit(&Form); // a windowed control
  Edit->SetParent(&Form);
  for (const TBoundsCase& B : ExtremeBounds) {
    SCOPED_TRACE(testing::Message() << B.Left << ", " << B.Top << ", " << B.Width << ", " << B.Height);
    for (TControl* C : {static_cast<TControl*>(Label), static_cast<TControl*>(Edit)}) {
      C->SetBounds(B.Left, B.Top, B.Width, B.Height);
      EXPECT_EQ(C->Left(), B.Left);
      EXPECT_EQ(C->Top(), B.Top);
      EXPECT_EQ(C->Width(), B.Width);
      EXPECT_EQ(C->Height(), B.Height);
      const TRect R = C->BoundsRect();
      EXPECT_EQ(R.Right, std::min<long long>(static_cast<long long>(B.Left) + B.Width, INT_MAX));
      EXPECT_EQ(R.Bottom, std::min<long long>(static_cast<long long>(B.Top) + B.Height, INT_MAX));
    }
    EXPECT_LE(Edit->Handle()->width(), QWIDGETSIZE_MAX);
    Form.SetBounds(B.Left, B.Top, B.Width, B.Height);
    EXPECT_EQ(Form.Width(), B.Width);
  }
  // Ordinary bounds still reach the widget exactly.
  Edit->SetBounds(8, 9, 121, 24);
  EXPECT_EQ(Edit->Handle()->geometry(), QRect(8, 9, 121, 24));
}

} // namespace
