// Creating input fields from a stored form description.
#include "fieldfixture.h"

#include "toolkit/formreader.h"
#include "toolkit/formtext.h"

#include <string>
#include <vector>

namespace {

using namespace numio;
using namespace numio_test;

// Form that the descriptions in these tests are read into. Its constructor ties the names used in
// the text to members and handlers, so a new object or event handler in a description needs its
// entry there too. The field pointers start null and are set only by reading a description.
class TFieldForm : public toolkit::TForm {
public:
  explicit TFieldForm(toolkit::TComponent* AOwner) : TForm(AOwner) {
    // Names are bound during construction, so they are in place before any call to
    // ReadDescription.
    Field("NumIO1", NumIO1);
    Field("NumIO2", NumIO2);
    Field("NumIO3", NumIO3);
    // The handlers differ in signature to suit their events: Clicked serves OnClick and
    // OnDblClick, Mouse serves button down and up, and MouseMoved has no button parameter.
    Handler("NumIO1Change", &TFieldForm::NumIO1Change);
    Handler("Clicked", &TFieldForm::Clicked);
    Handler("Mouse", &TFieldForm::Mouse);
    Handler("MouseMoved", &TFieldForm::MouseMoved);
  }
  std::string ClassName() const override { return "TFieldForm"; }
  // Reads the text through the bound pointer, so NumIO1 must be set by the time this handler runs.
  void NumIO1Change(toolkit::TObject*) { Changes.push_back(NumIO1->Text()); }
  void Clicked(toolkit::TObject*) {}
  void Mouse(toolkit::TObject*, toolkit::TMouseButton, toolkit::TShiftState, int, int) {}
  void MouseMoved(toolkit::TObject*, toolkit::TShiftState, int, int) {}
  TNumIO* NumIO1 = nullptr;
  TNumIO* NumIO2 = nullptr;
  TNumIO* NumIO3 = nullptr;
  std::vector<std::string> Changes;
};

// Counts beeps and fixes the decimal separator at '.' for each test. Separator is a member, so it
// takes effect before SetUp and is undone after TearDown.
class FormRead : public testing::Test {
protected:
  void SetUp() override {
    RegisterClasses();
    RegisterClasses(); // again: no harm
    // The sink captures this, so TearDown must put the old one back before the fixture is
    // destroyed.
    OldSink = toolkit::SetBeepSink([this](uint32_t) { ++Beeps; });
  }
  void TearDown() override { toolkit::SetBeepSink(OldSink); }
  SeparatorGuard Separator;
  toolkit::TBeepSink OldSink;
  int Beeps = 0;
};

// The order of the lines in the description is part of the test. In NumIO1, Beep comes first so
// that later refusals are heard, Text follows the format and range it is checked against, and
// OnChange comes last so that loading reports no change.
TEST_F(FormRead, RestoresStoredFieldsThroughTheirPropertyWritesInStoredOrder) {
  TFieldForm Form(nullptr);
  Form.ReadDescription("object Form1: TFieldForm\n"
                       "  object NumIO1: TNumIO\n"
                       "    Left = 120\n"
                       "    Top = 42\n"
                       "    Width = 121\n"
                       "    Height = 24\n"
                       "    Beep = True\n"
                       "    Color = clYellow\n"
                       "    Ctl3D = True\n"
                       "    ParentCtl3D = False\n"
                       "    DecPlaceSep = dsDot\n"
                       "    FixPointDecPlaces = 2\n"
                       "    Font.Charset = DEFAULT_CHARSET\n"
                       "    Font.Color = clWindowText\n"
                       "    Font.Height = -13\n"
                       "    Font.Name = 'MS Sans Serif'\n"
                       "    Font.Style = []\n"
                       "    InputFormat = itExp\n"
                       "    RangeHigh = 20000.000000000000000000\n"
                       "    RangeLow = -20000.000000000000000000\n"
                       "    ParentFont = False\n"
                       "    TabOrder = 0\n"
                       "    Text = '23.777'\n"
                       "    OnChange = NumIO1Change\n"
                       "  end\n"
                       "  object NumIO2: TNumIO\n"
                       "    Beep = False\n"
                       "    DecPlaceSep = dsDot\n"
                       "    InputFormat = itFixPoint\n"
                       "    FixPointDecPlaces = 12\n"
                       "    RangeHigh = 1.7E308\n"
                       "    RangeLow = -1.7E308\n"
                       "    Text = '20000'\n"
                       "  end\n"
                       "  object NumIO3: TNumIO\n"
                       "    RangeHigh = -5\n"
                       "    RangeLow = -10\n"
                       "  end\n"
                       "end\n");
  // Stops the test here if the field was not created, since the pointer is dereferenced below.
  ASSERT_NE(Form.NumIO1, nullptr);
  // DecPlaceSep, InputFormat, RangeHigh and RangeLow each refused the still
  // empty text, with a beep for NumIO1 (Beep came first); the others are silent
  EXPECT_EQ(Beeps, 4);
  EXPECT_TRUE(Form.Changes.empty()); // OnChange came after Text
  TNumIO& F1 = *Form.NumIO1;
  EXPECT_EQ(F1.Left(), 120);
  EXPECT_EQ(F1.Height(), 24);
  EXPECT_EQ(F1.Color(), toolkit::clYellow);
  EXPECT_FALSE(F1.ParentCtl3D());
  EXPECT_EQ(F1.Font().Height(), -13);
  EXPECT_EQ(F1.DecPlaceSep(), compbase::dsDot);
  EXPECT_EQ(F1.InputFormat(), itExp);
  EXPECT_EQ(F1.RangeLow(), -20000);
  EXPECT_EQ(F1.RangeHigh(), 20000);
  EXPECT_TRUE(F1.Beep());
  EXPECT_EQ(F1.Text(), "23.777");
  // Equal to Text, so 23.777 was taken as a valid entry within -20000 to 20000 and not merely
  // displayed.
  EXPECT_EQ(F1.LastValidText(), "23.777");
  // Shows that the handler named in the description is really connected: this write is the first
  // to reach NumIO1Change, and it does so once.
  F1.SetText("23.7775");
  EXPECT_EQ(Form.Changes, std::vector<std::string>{"23.7775"});

  TNumIO& F2 = *Form.NumIO2;
  // The stored 12 is cut to 8, and the shown text below accordingly has eight decimals, while
  // LastValidText keeps 20000 as it was written.
  EXPECT_EQ(F2.FixPointDecPlaces(), 8);
  EXPECT_EQ(F2.RangeLow(), -1.7e308);
  EXPECT_EQ(F2.RangeHigh(), 1.7e308);
  EXPECT_EQ(F2.Text(), "20000.00000000");
  EXPECT_EQ(F2.LastValidText(), "20000");

  // a range wholly below 0 restores as [RangeLow, 0]
  EXPECT_EQ(Form.NumIO3->RangeLow(), -10);
  // RangeHigh = -5 is applied before RangeLow = -10 and ends up as 0; the later low bound does not
  // bring -5 back. To get such a range in code, lower RangeLow first, as Start in the fixture
  // does.
  EXPECT_EQ(Form.NumIO3->RangeHigh(), 0);
}

TEST_F(FormRead, AcceptsEveryPublishedPropertyOfTheToolkitAndNoOther) {
  // Left open after the object line, so that each case can append its own properties and the
  // closing ends.
  const std::string Head = "object Form1: TFieldForm\n"
                           "  object NumIO1: TNumIO\n";
  TFieldForm Form(nullptr);
  // Acceptance is shown mainly by the read not throwing, as an unknown property does below; only
  // some values are checked afterwards. PopupMenu1 is not defined in the description, and the read
  // must still succeed.
  Form.ReadDescription(Head + "    Tag = 7\n"
                              "    Cursor = crIBeam\n"
                              "    Hint = 'a number'\n"
                              "    HelpType = htKeyword\n"
                              "    HelpKeyword = 'numbers'\n"
                              "    HelpContext = 3\n"
                              "    TabStop = False\n"
                              "    Anchors = [akLeft, akTop]\n"
                              "    Align = alNone\n"
                              "    AutoSelect = False\n"
                              "    AutoSize = False\n"
                              "    BorderStyle = bsNone\n"
                              "    Enabled = False\n"
                              "    HideSelection = False\n"
                              "    ReadOnly = True\n"
                              "    ParentColor = False\n"
                              "    ParentFont = True\n"
                              "    ParentShowHint = False\n"
                              "    PopupMenu = PopupMenu1\n"
                              "    ShowHint = True\n"
                              "    Visible = False\n"
                              "    OnClick = Clicked\n"
                              "    OnDblClick = Clicked\n"
                              "    OnMouseDown = Mouse\n"
                              "    OnMouseMove = MouseMoved\n"
                              "    OnMouseUp = Mouse\n"
                              "  end\n"
                              "end\n");
  ASSERT_NE(Form.NumIO1, nullptr);
  EXPECT_EQ(Form.NumIO1->Tag(), 7);
  EXPECT_EQ(Form.NumIO1->Hint(), "a number");
  EXPECT_FALSE(Form.NumIO1->TabStop());
  EXPECT_EQ(Form.NumIO1->BorderStyle(), toolkit::bsNone);
  EXPECT_TRUE(Form.NumIO1->ReadOnly());
  EXPECT_FALSE(Form.NumIO1->Visible());
  EXPECT_TRUE(static_cast<bool>(Form.NumIO1->OnClick()));

  // an edit property that the field does not publish
  TFieldForm Other(nullptr);
  // ADD_FAILURE is reached only when the read wrongly succeeds. An exception of another type is
  // not caught here and fails the test as well.
  try {
    Other.ReadDescription(Head + "    MaxLength = 5\n  end\nend\n");
    ADD_FAILURE() << "no error";
  } catch (const toolkit::EFormError& E) {
    EXPECT_NE(std::string(E.what()).find("TNumIO has no property MaxLength"), std::string::npos) << E.what();
  }
  // The object line came before the bad property, yet the pointer is still null after the failed
  // read, so the form exposes no half-read field.
  EXPECT_EQ(Other.NumIO1, nullptr);
}

} // namespace
