/*
 * Drives the standard controls and the bitmap button on a real form and compares what they report
 * with what their Qt widgets show. The fixture makes a fresh form for each test, and Add gives
 * every control that form as owner. Several tests write a value by code first, then send mouse or
 * key events through QTest, to tell which of the two fires an event handler. Tests that need the
 * focus or a visible window call ShowForm before sending input.
 */
#include "toolkit/buttons.h"
#include "toolkit/forms.h"
#include "toolkit/stdctrls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace toolkit;

// The form owns what Add makes, so deleting it in TearDown frees the controls too. A test may
// delete a control earlier, since a deleted control leaves its owner's list.
class ControlsTest : public testing::Test {
protected:
  void SetUp() override { Form = new TForm(nullptr); }
  void TearDown() override { delete Form; }
  // The owner is the form even when Parent is a group box; the parent decides only where the
  // control sits.
  template <class T> T* Add(TWinControl* Parent = nullptr) {
    T* C = new T(Form);
    C->SetParent(Parent != nullptr ? Parent : Form);
    return C;
  }
  // Waits until the window is exposed, so that the input sent next reaches a window already on the
  // screen.
  void ShowForm() {
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Handle()));
  }
  TForm* Form = nullptr;
};

TEST_F(ControlsTest, ComboBoxChangesOnlyWhenTheUserPicks) {
  auto* Combo = Add<TComboBox>();
  Combo->SetStyle(csDropDownList);
  Combo->Items().SetItems({"itDynamic", "itInt", "itFloat", "itFixPoint", "itExp"});
  EXPECT_EQ(Combo->ItemIndex(), -1);
  std::vector<int> Changes;
  Combo->SetOnChange([&](TObject* Sender) {
    EXPECT_EQ(Sender, Combo);
    Changes.push_back(Combo->ItemIndex());
  });
  // The handler is already installed here, so a call caused by this write would show up in
  // Changes.
  Combo->SetItemIndex(4);
  EXPECT_EQ(Combo->ItemIndex(), 4);
  EXPECT_EQ(Combo->Text(), "itExp");
  EXPECT_TRUE(Changes.empty());
  ShowForm();
  Combo->SetFocus();
  // Up moves the choice from 4 to 3, and this one comes from the user, so OnChange runs once.
  QTest::keyClick(Combo->Handle(), Qt::Key_Up);
  EXPECT_EQ(Changes, std::vector<int>{3});
  Combo->Items().Add("itBin"); // keeps the selection
  EXPECT_EQ(Combo->ItemIndex(), 3);
  // The choice is itFixPoint at 3; with itDynamic gone from the front it moves to 2.
  Combo->Items().Delete(0); // the same item stays selected
  EXPECT_EQ(Combo->ItemIndex(), 2);
  // This removes the chosen item itself, so nothing is selected afterwards; OnChange stays silent,
  // as for the other list changes.
  Combo->Items().Delete(2);
  EXPECT_EQ(Combo->ItemIndex(), -1);
  EXPECT_EQ(Changes.size(), 1u);
}

TEST_F(ControlsTest, CheckBoxClicksWhenTheUserTogglesItNotWhenCodeDoes) {
  auto* Box = Add<TCheckBox>();
  Box->SetCaption("Beep on Error");
  std::vector<bool> Clicks;
  Box->SetOnClick([&](TObject*) { Clicks.push_back(Box->Checked()); });
  Box->SetChecked(true);
  EXPECT_TRUE(Box->Checked());
  EXPECT_EQ(Box->State(), cbChecked);
  EXPECT_TRUE(Clicks.empty());
  ShowForm();
  // A check box takes clicks on its mark and caption only, so the click goes near the left edge;
  // the centre, QTest's default, may lie beyond the text.
  QTest::mouseClick(Box->Handle(), Qt::LeftButton, Qt::NoModifier, QPoint(6, Box->Height() / 2));
  Box->SetFocus();
  QTest::keyClick(Box->Handle(), Qt::Key_Space);
  EXPECT_EQ(Clicks, (std::vector<bool>{false, true})); // the state after the click
  Box->SetState(cbUnchecked);
  EXPECT_EQ(Clicks.size(), 2u);
}

// A 4-bit BMP of 3 x 3 pixels: silver everywhere but a black, a red and a
// blue pixel in the top row; stored with its 4-byte length in front.
std::vector<uint8_t> StoredGlyph() {
  std::vector<uint8_t> B = {'B', 'M', 0x82, 0, 0, 0, 0, 0, 0, 0, 0x76, 0, 0,  0, //
                            40,  0,   0,    0, 3, 0, 0, 0, 3, 0, 0,    0, 1,  0, 4, 0, 0, 0, 0, 0,
                            12,  0,   0,    0, 0, 0, 0, 0, 0, 0, 0,    0, 16, 0, 0, 0, 0, 0, 0, 0};
  static const uint32_t Palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF}; // 0xRRGGBB
  // Each palette entry is stored blue, green, red, zero: 0x800000 becomes 0, 0, 0x80, 0.
  for (uint32_t C : Palette) B.insert(B.end(), {uint8_t(C), uint8_t(C >> 8), uint8_t(C >> 16), 0});
  // Rows bottom-up, 2 pixels a byte, padded to 4 bytes; 7 = silver, 0 black, 9 red, 12 blue.
  B.insert(B.end(), {0x77, 0x70, 0, 0, 0x77, 0x70, 0, 0, 0x09, 0xC0, 0, 0});
  // One byte holds the length because the file has 130 bytes; a picture of 256 bytes or more would
  // need the second byte as well.
  std::vector<uint8_t> Stored = {uint8_t(B.size()), 0, 0, 0};
  Stored.insert(Stored.end(), B.begin(), B.end());
  return Stored;
}

TEST_F(ControlsTest, BitBtnShowsItsGlyphWithTheBottomLeftColourTransparent) {
  auto* Button = Add<TBitBtn>();
  Button->SetCaption("Exit");
  // Loading runs the button's own change handler, which finds the glyph count: 3 wide by 3 high
  // gives 1.
  Button->Glyph().LoadFromStoredData(StoredGlyph());
  EXPECT_EQ(Button->NumGlyphs(), 1);
  const QImage& Shown = Button->ShownGlyph();
  ASSERT_EQ(Shown.size(), QSize(3, 3));
  EXPECT_EQ(Shown.pixel(0, 0), 0xFF000000u); // black stays
  EXPECT_EQ(Shown.pixel(1, 0), 0xFFFF0000u); // red
  EXPECT_EQ(Shown.pixel(2, 0), 0xFF0000FFu); // blue
  // The two lower rows are silver throughout, the colour of the bottom left pixel, so their alpha
  // must be 0.
  for (int Y = 1; Y < 3; ++Y)
    for (int X = 0; X < 3; ++X) EXPECT_EQ(qAlpha(Shown.pixel(X, Y)), 0) << X << "," << Y;
  EXPECT_EQ(static_cast<QPushButton*>(Button->Handle())->text(), QStringLiteral("Exit"));
}

TEST_F(ControlsTest, BitBtnClicksByMouseAndByCode) {
  auto* Button = Add<TBitBtn>();
  int Clicks = 0;
  Button->SetOnClick([&](TObject*) { ++Clicks; });
  ShowForm();
  QTest::mouseClick(Button->Handle(), Qt::LeftButton);
  EXPECT_EQ(Clicks, 1);
  // Unlike a check box set by code, Click() runs OnClick just as the mouse does.
  Button->Click();
  EXPECT_EQ(Clicks, 2);
}

TEST_F(ControlsTest, AutoSizeLabelFitsItsCaptionAndKeepsTheRightEdgeWhenRightJustified) {
  auto* Label = Add<TLabel>();
  Label->SetBounds(34, 44, 79, 16);
  // Written before the caption, so that the resize the caption causes already knows which edge to
  // hold.
  Label->SetAlignment(taRightJustify);
  Label->SetCaption("Input number:");
  const QFontMetrics Metrics(Label->Widget()->font());
  const int W = Metrics.horizontalAdvance(QStringLiteral("Input number:"));
  EXPECT_EQ(Label->Width(), W);
  EXPECT_EQ(Label->Height(), Metrics.height());
  // The right edge stays at 113; a text 70 pixels wide would put Left at 43.
  EXPECT_EQ(Label->Left() + Label->Width(), 34 + 79);
  auto* Fixed = Add<TLabel>();
  Fixed->SetAutoSize(false);
  Fixed->SetBounds(16, 88, 65, 16);
  Fixed->SetCaption("Minimum, a long caption");
  EXPECT_EQ(Fixed->BoundsRect(), (TRect{16, 88, 81, 104}));
}

TEST_F(ControlsTest, LabelSizesItselfOnlyAfterLoading) {
  auto* Label = Add<TLabel>();
  Label->BeginLoading();
  Label->SetBounds(0, 0, 5, 5);
  Label->SetCaption("Result:");
  EXPECT_EQ(Label->Width(), 5);
  // Between BeginLoading and this call the stored width of 5 stands; the label measures its
  // caption only now.
  Label->Loaded();
  EXPECT_GT(Label->Width(), 5);
}

TEST_F(ControlsTest, LabelHidesShortcutMarks) {
  auto* Label = Add<TLabel>();
  Label->SetCaption("&Save && exit");
  EXPECT_EQ(static_cast<QLabel*>(Label->Widget())->text(), QStringLiteral("Save & exit"));
  Label->SetShowAccelChar(false);
  EXPECT_EQ(static_cast<QLabel*>(Label->Widget())->text(), QStringLiteral("&Save && exit"));
}

TEST_F(ControlsTest, ParentFontAndParentColorFollowTheParentUntilOwnValuesAreWritten) {
  Form->Font().SetHeight(-14);
  Form->SetColor(clBtnFace);
  auto* Group = Add<TGroupBox>();
  auto* Inner = Add<TLabel>(Group);
  auto* Own = Add<TLabel>(Group);
  EXPECT_EQ(Inner->Font().Height(), -14);
  // Writing one font property detaches the whole font, so the later height of -20 passes this
  // label by.
  Own->Font().SetColor(clMaroon);
  EXPECT_FALSE(Own->ParentFont());
  Form->Font().SetHeight(-20); // reaches the group box and the label inside it
  EXPECT_EQ(Group->Font().Height(), -20);
  EXPECT_EQ(Inner->Font().Height(), -20);
  EXPECT_EQ(Own->Font().Height(), -14);
  EXPECT_EQ(Own->Font().Color(), clMaroon);
  // Following the parent again takes over its entire font, so the maroon colour is lost along with
  // the old height.
  Own->SetParentFont(true);
  EXPECT_EQ(Own->Font().Height(), -20);
  EXPECT_EQ(Own->Font().Color(), clWindowText);
  EXPECT_EQ(Inner->Widget()->font().pixelSize(), 20);

  EXPECT_EQ(Inner->Color(), clBtnFace);
  Own->SetColor(clBtnFace); // the same value: ParentColor stays
  EXPECT_TRUE(Own->ParentColor());
  Own->SetColor(clYellow);
  EXPECT_FALSE(Own->ParentColor());
  Form->SetColor(clSilver);
  EXPECT_EQ(Inner->Color(), clSilver);
  EXPECT_EQ(Own->Color(), clYellow);
  // Only a colour of its own is painted; the parent's shows through.
  EXPECT_FALSE(Inner->Widget()->autoFillBackground());
  EXPECT_TRUE(Own->Widget()->autoFillBackground());
  // Transparency wins over a colour of its own: yellow is still stored but no longer filled in.
  Own->SetTransparent(true);
  EXPECT_FALSE(Own->Widget()->autoFillBackground());
}

TEST_F(ControlsTest, TabOrderMovesControlsAndTheFirstTakesTheFocusAtShowing) {
  auto* A = Add<TEdit>();
  auto* Group = Add<TGroupBox>();
  auto* Inner = Add<TComboBox>(Group);
  auto* B = Add<TBitBtn>();
  EXPECT_EQ(A->TabOrder(), 0);
  EXPECT_EQ(Group->TabOrder(), 1);
  EXPECT_EQ(B->TabOrder(), 2);
  // The others move back one place: A, Group, B becomes B, A, Group.
  B->SetTabOrder(0);
  EXPECT_EQ(B->TabOrder(), 0);
  EXPECT_EQ(A->TabOrder(), 1);
  EXPECT_EQ(Group->TabOrder(), 2);
  B->SetTabOrder(99); // limited to the last place
  EXPECT_EQ(B->TabOrder(), 2);
  A->SetTabOrder(0);
  ShowForm();
  // The window's own focusWidget is asked, which answers even if the desktop has not made the
  // window active.
  QWidget* Window = Form->Handle();
  EXPECT_EQ(Window->focusWidget(), A->Handle());
  // Tab moves depth first: A, the combo box inside the group box, then B.
  QTest::keyClick(Window->focusWidget(), Qt::Key_Tab);
  // A combo box may pass the focus to a widget inside it, so either one is accepted.
  EXPECT_TRUE(Inner->Handle() == Window->focusWidget() ||
              Inner->Handle()->isAncestorOf(Window->focusWidget()));
  QTest::keyClick(Window->focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(Window->focusWidget(), B->Handle());
}

TEST_F(ControlsTest, TabOrderWrittenBeforeTheParentIsKept) {
  auto* A = Add<TEdit>();
  auto* B = new TEdit(Form);
  // With no parent there is no order to join yet; the 0 is remembered, and SetParent then pushes A
  // to 1.
  B->SetTabOrder(0);
  B->SetParent(Form);
  EXPECT_EQ(B->TabOrder(), 0);
  EXPECT_EQ(A->TabOrder(), 1);
}

TEST_F(ControlsTest, DestroyingAContainerDestroysItsControls) {
  auto* Group = Add<TGroupBox>();
  auto* Inner = Add<TLabel>(Group);
  Inner->SetName("Inside");
  EXPECT_EQ(Form->FindComponent("Inside"), Inner);
  EXPECT_EQ(Group->ControlCount(), 1);
  // Inner dies with its parent although the form owns it, so the pointer may only be compared from
  // here on. Both must leave the form's component list, or TearDown would free them twice.
  delete Group;
  EXPECT_EQ(Form->FindComponent("Inside"), nullptr);
  EXPECT_EQ(Form->ControlCount(), 0);
  EXPECT_EQ(Form->ComponentCount(), 0);
}

TEST_F(ControlsTest, ControlCannotBePlacedInsideItself) {
  auto* Group = Add<TGroupBox>();
  auto* Inner = Add<TGroupBox>(Group);
  EXPECT_THROW(Group->SetParent(Inner), EComponentError);
  // The refused call must leave the old parent in place.
  EXPECT_EQ(Group->Parent(), Form);
}

TEST_F(ControlsTest, ControlWithoutAParentStaysHidden) {
  auto* Edit = new TEdit(Form);
  ShowForm();
  EXPECT_FALSE(Edit->Handle()->isVisible());
  // The form is already on the screen, so getting a parent shows the edit at once.
  Edit->SetParent(Form);
  EXPECT_TRUE(Edit->Handle()->isVisible());
  Edit->SetParent(nullptr);
  EXPECT_FALSE(Edit->Handle()->isVisible());
}

} // namespace
