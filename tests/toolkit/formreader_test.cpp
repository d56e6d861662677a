/*
 * Exercises TForm::ReadDescription, which builds a form's components from a text description,
 * together with the registry of classes, properties and enumerations in which it looks names up.
 * The fixture registers TRecorder, whose setters append to one static log, and TTestForm supplies
 * the fields and handlers that a description refers to by name. A test feeds text to a form and
 * then compares the log, the bound pointers, the built components or the error message. Static
 * counts of living objects show whether a read left something behind, so the fixture clears the
 * log before a test and checks the counts after it.
 */
#include "toolkit/buttons.h"
#include "toolkit/formreader.h"
#include "toolkit/forms.h"
#include "toolkit/stdctrls.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace toolkit;

// The values start at 0 without gaps because SetUp pairs them with names by position. They also
// serve as bit numbers in a set: [mdCalm, mdAngry] is 1 + 4 = 5.
enum TMood : uint8_t { mdCalm, mdBusy, mdAngry };

// Logs each property write with what it already knows of its place.
class TRecorder : public TGraphicControl {
public:
  explicit TRecorder(TComponent* AOwner) : TGraphicControl(AOwner) { ++Alive; }
  ~TRecorder() override { --Alive; }
  std::string ClassName() const override { return "TRecorder"; }
  // A write that came before the name, parent or owner was set would show up here as a missing
  // name, "orphan" or "unowned", so the log checks the order of construction as well as the
  // values.
  void Log(const std::string& What) {
    Writes.push_back(Name() + "." + What + (Parent() != nullptr ? " parented" : " orphan") +
                     (Owner() != nullptr ? " owned" : " unowned"));
  }
  void SetCount(int V) { Log("Count=" + std::to_string(V)); }
  // std::to_string writes a fixed six decimals, so a test has to make its expected text with the
  // same call.
  void SetRatio(double V) { Log("Ratio=" + std::to_string(V)); }
  void SetLabelText(std::string_view V) { Log("LabelText=" + std::string(V)); }
  void SetFlag(bool V) { Log(std::string("Flag=") + (V ? "1" : "0")); }
  // The unscoped enumeration converts to an integer here, so mdBusy is logged as 1 and not by its
  // name.
  void SetMood(TMood V) { Log("Mood=" + std::to_string(V)); }
  void SetMoods(TSet<TMood> V) { Log("Moods=" + std::to_string(V.Bits())); }
  void SetLines(std::vector<std::string> V) { Log("Lines=" + std::to_string(V.size())); }
  // The bytes are kept as well, because the log holds only their number and could not reveal a
  // wrong digit or order.
  void SetBlob(std::vector<uint8_t> V) {
    Blob = V;
    Log("Blob=" + std::to_string(V.size()));
  }
  void SetInk(TColor V) { Log("Ink=" + std::to_string(V)); }
  // Keeps the handler so that a test can call it and see which form object and method it reaches.
  void SetOnPing(TNotifyEvent V) {
    OnPing = std::move(V);
    Log("OnPing");
  }
  std::vector<uint8_t> Blob;
  TNotifyEvent OnPing;
  // Shared by all recorders, so the log outlives them and has to be emptied between tests.
  static inline std::vector<std::string> Writes;
  // Constructions minus destructions. It has to return to 0 after a failed read as well as at the
  // end of a test.
  static inline int Alive = 0;
};

class TTestForm : public TForm {
public:
  // Field and Handler tie the names in a description to members of this object. They are called in
  // the constructor so that the names are known before any text is read. A component without a
  // field, such as CBFormat, is still built and can be reached through FindComponent.
  explicit TTestForm(TComponent* AOwner) : TForm(AOwner) {
    ++Alive;
    Field("Rec1", Rec1);
    Field("Group1", Group1);
    Field("Label1", Label1);
    Field("Edit1", Edit1);
    Handler("Ping", &TTestForm::Ping);
    Handler("EditChange", &TTestForm::EditChange);
    Handler("FormClose", &TTestForm::FormClose);
  }
  ~TTestForm() override { --Alive; }
  std::string ClassName() const override { return "TTestForm"; }
  void Ping(TObject* Sender) { Pings.push_back(Sender); }
  void EditChange(TObject* Sender) { Changes.push_back(Sender); }
  // Does nothing, but its second parameter makes it a handler of another type than Ping. The tests
  // use it both for an event it fits, OnClose, and for one it does not, OnPing.
  void FormClose(TObject*, TCloseAction&) {}
  // Set while reading, when a component of this name and a fitting class is built, and null again
  // after a failed read. The form owns the object, so this pointer only refers to it.
  TRecorder* Rec1 = nullptr;
  TGroupBox* Group1 = nullptr;
  TLabel* Label1 = nullptr;
  TEdit* Edit1 = nullptr;
  std::vector<TObject*> Pings;
  std::vector<TObject*> Changes;
  static inline int Alive = 0;
  // Static because CreateForm constructs the form itself and reads the description before the
  // caller gets a pointer, so the text has to be in place beforehand.
  static inline std::string Text;
  std::string Description() const override { return Text; }
};

class FormReaderTest : public testing::Test {
protected:
  // Runs before each test, so the same registrations are repeated when several tests share a
  // process. The standard classes come first because TRecorder names TGraphicControl as its base,
  // and RegisterClass throws for a base it does not know.
  void SetUp() override {
    RegisterStandardClasses();
    // The second template argument is the number of names, here mdAngry + 1 = 3. A new mood needs
    // its name added at the matching position.
    RegisterEnum<TMood, mdAngry + 1>({"mdCalm", "mdBusy", "mdAngry"});
    // The setter's parameter type decides which values a property takes: Count has an int, so 1.5
    // and 'one' are refused. Ink is registered through Color, which accepts colour names such as
    // clBtnFace as well as numbers.
    RegisterClass<TRecorder>("TRecorder", "TGraphicControl")
        .Property("Count", &TRecorder::SetCount)
        .Property("Ratio", &TRecorder::SetRatio)
        .Property("LabelText", &TRecorder::SetLabelText)
        .Property("Flag", &TRecorder::SetFlag)
        .Property("Mood", &TRecorder::SetMood)
        .Property("Moods", &TRecorder::SetMoods)
        .Property("Lines", &TRecorder::SetLines)
        .Property("Blob", &TRecorder::SetBlob)
        .Color("Ink", &TRecorder::SetInk)
        .Property("OnPing", &TRecorder::SetOnPing);
    TRecorder::Writes.clear();
  }
  // The locals of the test body are gone by now, so a count above 0 means that an object was left
  // without an owner to free it.
  void TearDown() override {
    EXPECT_EQ(TRecorder::Alive, 0);
    EXPECT_EQ(TTestForm::Alive, 0);
  }
};

// Count and Ink are stored twice to show that each line causes a write of its own, in the order of
// the text, with neither sorting nor merging.
TEST_F(FormReaderTest, WritesEveryValueKindInStoredOrderAfterOwnerAndParent) {
  TTestForm Form(nullptr);
  Form.ReadDescription("object Form1: TTestForm\n"
                       "  Caption = 'Test'\n"
                       "  object Rec1: TRecorder\n"
                       "    Mood = mdBusy\n"
                       "    Count = -14\n"
                       "    Ratio = 1.7E308\n"
                       "    LabelText = 'a'#13#10'b'\n"
                       "    Flag = True\n"
                       "    Moods = [mdCalm, mdAngry]\n"
                       "    Lines = (\n"
                       "      'x'\n"
                       "      'y')\n"
                       "    Blob = {\n"
                       "      0A1B\n"
                       "      2C}\n"
                       "    Ink = clBtnFace\n"
                       "    Count = 3\n"
                       "    Ink = $00FF00\n"
                       "    OnPing = Ping\n"
                       "  end\n"
                       "end\n");
  EXPECT_EQ(Form.Name(), "Form1");
  EXPECT_EQ(Form.Caption(), "Test");
  // Fatal on failure, since the checks below go through this pointer.
  ASSERT_NE(Form.Rec1, nullptr);
  EXPECT_EQ(Form.Rec1->Owner(), &Form);
  EXPECT_EQ(Form.Rec1->Parent(), &Form);
  // Moods is 5 from bits 0 and 2. Blob is 3 because the digits 0A1B and 2C on two lines form one
  // run of bytes. #13#10 between the quoted parts becomes a carriage return and a line feed. The
  // second Ink, $00FF00, is 65280 in decimal.
  const std::vector<std::string> Expected = {
      "Rec1.Mood=1 parented owned",
      "Rec1.Count=-14 parented owned",
      "Rec1.Ratio=" + std::to_string(1.7e308) + " parented owned",
      "Rec1.LabelText=a\r\nb parented owned",
      "Rec1.Flag=1 parented owned",
      "Rec1.Moods=5 parented owned",
      "Rec1.Lines=2 parented owned",
      "Rec1.Blob=3 parented owned",
      "Rec1.Ink=4278190095 parented owned",
      "Rec1.Count=3 parented owned",
      "Rec1.Ink=65280 parented owned",
      "Rec1.OnPing parented owned",
  };
  EXPECT_EQ(TRecorder::Writes, Expected);
  EXPECT_EQ(Form.Rec1->Blob, (std::vector<uint8_t>{0x0A, 0x1B, 0x2C}));
  ASSERT_TRUE(Form.Rec1->OnPing);
  // Called directly, the stored handler has to reach Ping on this very form and pass the sender on
  // unchanged.
  Form.Rec1->OnPing(Form.Rec1);
  EXPECT_EQ(Form.Pings, std::vector<TObject*>{Form.Rec1});
  // The loading state must have ended by the time ReadDescription returns.
  EXPECT_FALSE(Form.Rec1->ComponentState().Contains(csLoading));
}

// Reads a form of realistic shape, with controls inside a group box, dotted font properties, a
// string list and an event. It checks the finished objects, not the order of the writes.
TEST_F(FormReaderTest, BuildsNestedControlsWithFontsListsAndHandlers) {
  TTestForm Form(nullptr);
  Form.ReadDescription("object Form1: TTestForm\n"
                       "  Left = 344\n"
                       "  Top = 359\n"
                       "  Width = 590\n"
                       "  Height = 202\n"
                       "  Color = clBtnFace\n"
                       "  Font.Charset = DEFAULT_CHARSET\n"
                       "  Font.Color = clWindowText\n"
                       "  Font.Height = -14\n"
                       "  Font.Name = 'MS Sans Serif'\n"
                       "  Font.Style = []\n"
                       "  KeyPreview = True\n"
                       "  OldCreateOrder = True\n"
                       "  Position = poScreenCenter\n"
                       "  PixelsPerInch = 120\n"
                       "  TextHeight = 16\n"
                       "  object Group1: TGroupBox\n"
                       "    Left = 328\n"
                       "    Top = 40\n"
                       "    Width = 193\n"
                       "    Height = 121\n"
                       "    Caption = ' Format and Restrictions '\n"
                       "    TabOrder = 1\n"
                       "    object Label1: TLabel\n"
                       "      Left = 16\n"
                       "      Top = 88\n"
                       "      Width = 65\n"
                       "      Height = 16\n"
                       "      Alignment = taRightJustify\n"
                       "      AutoSize = False\n"
                       "      Caption = 'Minimum'\n"
                       "      Font.Charset = DEFAULT_CHARSET\n"
                       "      Font.Color = clMaroon\n"
                       "      Font.Height = -14\n"
                       "      Font.Name = 'MS Sans Serif'\n"
                       "      Font.Style = [fsBold]\n"
                       "      ParentFont = False\n"
                       "    end\n"
                       "    object CBFormat: TComboBox\n"
                       "      Style = csDropDownList\n"
                       "      ItemHeight = 16\n"
                       "      Items.Strings = (\n"
                       "        'itDynamic'\n"
                       "        'itInt')\n"
                       "      TabOrder = 0\n"
                       "    end\n"
                       "  end\n"
                       "  object Edit1: TEdit\n"
                       "    Text = '23.777'\n"
                       "    TabOrder = 0\n"
                       "    OnChange = EditChange\n"
                       "  end\n"
                       "  object CBBeep: TCheckBox\n"
                       "    Caption = 'Beep on Error'\n"
                       "    Checked = True\n"
                       "    State = cbChecked\n"
                       "  end\n"
                       "end\n");
  // The text stores left, top, width and height, while TRect holds edges: 344 + 590 = 934 and 359
  // + 202 = 561.
  EXPECT_EQ(Form.BoundsRect(), (TRect{344, 359, 344 + 590, 359 + 202}));
  EXPECT_EQ(Form.Position(), poScreenCenter);
  EXPECT_EQ(Form.Font().Height(), -14);
  ASSERT_NE(Form.Group1, nullptr);
  ASSERT_NE(Form.Label1, nullptr);
  // Nesting in the text decides the parent, but the owner is the form at every depth. That is why
  // FindComponent on the form also finds controls inside Group1.
  EXPECT_EQ(Form.Label1->Parent(), Form.Group1);
  EXPECT_EQ(Form.Label1->Owner(), &Form);
  // The right and bottom edges are 16 + 65 = 81 and 88 + 16 = 104. The stored size has to survive
  // the caption and font lines that follow it in the text.
  EXPECT_EQ(Form.Label1->BoundsRect(), (TRect{16, 88, 81, 104}));
  EXPECT_EQ(Form.Label1->Font().Style(), TFontStyles{fsBold});
  EXPECT_EQ(Form.Label1->Font().Color(), clMaroon);
  EXPECT_FALSE(Form.Label1->ParentFont());
  // Spaces inside the quotes belong to the value and must not be trimmed.
  EXPECT_EQ(Form.Group1->Caption(), " Format and Restrictions ");
  EXPECT_EQ(Form.Group1->Font().Height(), -14); // inherited from the form
  auto* Combo = dynamic_cast<TComboBox*>(Form.FindComponent("CBFormat"));
  ASSERT_NE(Combo, nullptr);
  EXPECT_EQ(Combo->Items().Items(), (std::vector<std::string>{"itDynamic", "itInt"}));
  EXPECT_EQ(Combo->Style(), csDropDownList);
  EXPECT_EQ(Combo->Parent(), Form.Group1);
  // Group1 comes first in the text but stores TabOrder 1, so the stored numbers have to win over
  // the order of creation.
  EXPECT_EQ(Form.Edit1->TabOrder(), 0);
  EXPECT_EQ(Form.Group1->TabOrder(), 1);
  EXPECT_EQ(Form.Edit1->Text(), "23.777");
  EXPECT_TRUE(Form.Changes.empty()); // OnChange is stored after Text
  // The handler is attached by now, so this change is reported once, with the edit as its sender.
  Form.Edit1->SetText("1");
  EXPECT_EQ(Form.Changes, std::vector<TObject*>{Form.Edit1});
  auto* Beep = dynamic_cast<TCheckBox*>(Form.FindComponent("CBBeep"));
  ASSERT_NE(Beep, nullptr);
  // Checked and State are both stored, and applying the second must not undo the first.
  EXPECT_TRUE(Beep->Checked());
}

TEST_F(FormReaderTest, ReadsAGlyphFromStoredBinaryData) {
  TTestForm Form(nullptr);
  // A 2 x 1 pixel 4-bit BMP: red, then silver; 4-byte length in front.
  Form.ReadDescription("object Form1: TTestForm\n"
                       "  object Exit: TBitBtn\n"
                       "    Caption = 'Exit'\n"
                       "    Glyph.Data = {\n"
                       "      7A000000424D7A00000000000000760000002800000002000000010000000100\n"
                       "      0400000000000400000000000000000000001000000000000000000000000000\n"
                       "      80000080000000808000800000008000800080800000C0C0C000808080000000\n"
                       "      FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF0097000000}\n"
                       "  end\n"
                       "end\n");
  auto* Exit = dynamic_cast<TBitBtn*>(Form.FindComponent("Exit"));
  ASSERT_NE(Exit, nullptr);
  // Fatal on failure, because the colours below mean nothing unless the image was loaded.
  ASSERT_EQ(Exit->Glyph().Width(), 2);
  EXPECT_EQ(Exit->Glyph().Canvas().Pixels(0, 0), clRed);
  EXPECT_EQ(Exit->Glyph().Canvas().Pixels(1, 0), clSilver);
  // The picture is one row high, so its bottom-left pixel is also pixel (0, 0).
  EXPECT_EQ(Exit->Glyph().TransparentColor(), clRed); // the bottom-left pixel
}

TEST_F(FormReaderTest, StoredVisibleShowsTheFormOnlyOnceLoaded) {
  TTestForm Form(nullptr);
  // Starts as true so that the test also fails if OnShow never runs. The handler overwrites it
  // with whether the form is still loading.
  bool VisibleWhileLoading = true;
  Form.SetOnShow([&](TObject*) { VisibleWhileLoading = Form.ComponentState().Contains(csLoading); });
  // Visible comes before OnClose in the text, so showing the form at once would run OnShow in the
  // middle of the read. The showing has to wait until the rest has been applied.
  Form.ReadDescription("object Form1: TTestForm\n  Visible = True\n  OnClose = FormClose\nend\n");
  EXPECT_TRUE(Form.Handle()->isVisible());
  EXPECT_FALSE(VisibleWhileLoading);
}

// Name labels a failing row, Text is the part put after the shared head, and Message is the exact
// text of the exception, including its line number.
struct ErrorRow {
  const char* Name;
  const char* Text;
  const char* Message;
};

TEST_F(FormReaderTest, EachKindOfBadDescriptionGivesItsErrorAndLeavesNothingBuilt) {
  // The form is left open here, since the loop appends the row and the last "end". Rec1 stands
  // before the faulty lines, so a reader that builds as it goes has something to undo.
  const std::string Head = "object Form1: TTestForm\n  object Rec1: TRecorder\n    Count = 1\n  end\n";
  const ErrorRow Rows[] = {
      {"unknown class", "  object X: TNoSuch\n  end\n", "line 5: class TNoSuch is not registered"},
      {"abstract class", "  object X: TControl\n  end\n", "line 5: class TControl cannot be created"},
      {"unknown property", "  object X: TRecorder\n    Cont = 1\n  end\n",
       "line 6: TRecorder has no property Cont"},
      {"wrong kind", "  object X: TRecorder\n    Count = 'one'\n  end\n",
       "line 6: Count of TRecorder: an integer is needed, not a string"},
      {"real for an integer", "  object X: TRecorder\n    Count = 1.5\n  end\n",
       "line 6: Count of TRecorder: an integer is needed, not a real number"},
      {"integer out of range", "  object X: TRecorder\n    Count = 99999999999\n  end\n",
       "line 6: Count of TRecorder: 99999999999 is out of range"},
      {"real out of range", "  object X: TRecorder\n    Ratio = 1E400\n  end\n",
       "line 6: Ratio of TRecorder: the value is out of range"},
      {"bad number", "  object X: TRecorder\n    Count = 12abc\n  end\n", "line 6: bad number '12abc'"},
      {"unknown enumeration value", "  object X: TRecorder\n    Mood = mdHappy\n  end\n",
       "line 6: Mood of TRecorder: 'mdHappy' is not one of mdCalm, mdBusy, mdAngry"},
      {"unknown set item", "  object X: TRecorder\n    Moods = [mdCalm, mdSad]\n  end\n",
       "line 6: Moods of TRecorder: 'mdSad' is not one of mdCalm, mdBusy, mdAngry"},
      {"not a boolean", "  object X: TRecorder\n    Flag = Yes\n  end\n",
       "line 6: Flag of TRecorder: True or False is needed, not Yes"},
      {"unknown colour", "  object X: TRecorder\n    Ink = clPink\n  end\n",
       "line 6: Ink of TRecorder: 'clPink' is no colour"},
      {"unknown handler", "  object X: TRecorder\n    OnPing = Pong\n  end\n",
       "line 6: OnPing of TRecorder: the form has no handler Pong"},
      {"handler of another type", "  object X: TRecorder\n    OnPing = FormClose\n  end\n",
       "line 6: OnPing of TRecorder: the handler FormClose does not fit the event"},
      {"duplicate name", "  object Rec1: TRecorder\n  end\n",
       "line 5: A component named Rec1 already exists"},
      {"field of another class", "  object Label1: TRecorder\n  end\n",
       "line 5: the field Label1 of TTestForm cannot hold a TRecorder"},
      {"control in a non-container", "  object X: TLabel\n    object Y: TLabel\n    end\n  end\n",
       "line 6: TLabel X cannot hold the control Y"},
      {"object written as a value", "  object X: TLabel\n    Font = 1\n  end\n",
       "line 6: Font of TLabel is an object; its properties are written as Font.<property>"},
      {"dotted name of a value", "  object X: TLabel\n    Caption.Size = 1\n  end\n",
       "line 6: TLabel has no property Caption.Size"},
      {"unknown sub-property", "  object X: TLabel\n    Font.Weight = 1\n  end\n",
       "line 6: TLabel has no property Font.Weight"},
      {"bad bitmap data", "  object X: TBitBtn\n    Glyph.Data = {01000000FF}\n  end\n",
       "line 6: Glyph.Data of TBitBtn: Bitmap image is not valid"},
      {"unbalanced end", "  end\n", "line 6: 'end' without a matching 'object'"},
  };
  for (const ErrorRow& R : Rows) {
    SCOPED_TRACE(R.Name);
    // Each row gets a new form, so what one failed read leaves behind cannot affect the next row.
    TTestForm Form(nullptr);
    const std::string Text = Head + R.Text + "end\n";
    try {
      Form.ReadDescription(Text);
      // This failure is not fatal, so the checks after the block still run for the row.
      ADD_FAILURE() << "no error";
    } catch (const EFormError& E) {
      EXPECT_STREQ(E.what(), R.Message);
    }
    // Checked while the form is still alive: the read itself must destroy what it built and reset
    // the fields, without leaving that to the form's destructor.
    EXPECT_EQ(Form.ComponentCount(), 0);
    EXPECT_EQ(Form.ControlCount(), 0);
    EXPECT_EQ(Form.Rec1, nullptr);
    EXPECT_EQ(Form.Label1, nullptr);
    EXPECT_EQ(TRecorder::Alive, 0);
  }
}

TEST_F(FormReaderTest, CreateFormDestroysAFormWhoseDescriptionFails) {
  TTestForm::Text = "object Form1: TTestForm\n  object Rec1: TRecorder\n    Count = x\n  end\nend\n";
  // The caller gets no pointer when CreateForm throws, so CreateForm has to destroy the form
  // itself and must not keep it as the main form.
  EXPECT_THROW(Application().CreateForm<TTestForm>(), EFormError);
  EXPECT_EQ(TTestForm::Alive, 0);
  EXPECT_EQ(Application().MainForm(), nullptr);
  // The same application object has to stay usable after the failure. This is the first form to
  // succeed, so it becomes the main form.
  TTestForm::Text = "object Form1: TTestForm\n  Caption = 'Fine'\n  object Rec1: TRecorder\n  end\nend\n";
  auto* Form = Application().CreateForm<TTestForm>();
  EXPECT_EQ(Form->Caption(), "Fine");
  EXPECT_NE(Form->Rec1, nullptr);
  EXPECT_EQ(Application().MainForm(), Form);
  // Deleted by hand, as TearDown expects no living form.
  delete Form;
  // The text is shared by all TTestForm objects and would otherwise reach forms created in later
  // tests.
  TTestForm::Text.clear();
}

// A form whose stored name is already taken under its owner gets a suffix, whereas a component
// whose name is taken inside a description is an error.
TEST_F(FormReaderTest, ASecondFormOfTheSameNameIsRenamed) {
  TComponent Owner(nullptr);
  // Owner deletes both forms when it goes out of scope, which is what brings the count back to 0
  // for TearDown.
  auto* A = new TTestForm(&Owner);
  auto* B = new TTestForm(&Owner);
  A->ReadDescription("object Form1: TTestForm\nend\n");
  B->ReadDescription("object Form1: TTestForm\nend\n");
  EXPECT_EQ(A->Name(), "Form1");
  EXPECT_EQ(B->Name(), "Form1_1");
}

// Derives from TComponent and is no control, so the reader must be able to build it without giving
// it a parent.
class TBase : public TComponent {
public:
  using TComponent::TComponent;
  void SetA(int V) { A = V; }
  int A = 0;
};
class TDerived : public TBase {
public:
  using TBase::TBase;
  void SetB(int V) { B = V; }
  int B = 0;
};

TEST_F(FormReaderTest, DerivedClassInheritsTheBasePropertiesAndNonControlsGetNoParent) {
  // The base has to be registered before the derived class, because an unknown base name throws,
  // as the last check of this test shows.
  RegisterClass<TBase>("TBase", "TComponent").Property("A", &TBase::SetA);
  RegisterClass<TDerived>("TDerived", "TBase").Property("B", &TDerived::SetB);
  // Lookups of classes and properties ignore case. A derived class finds the properties of its
  // base, but the base does not see those of the derived class.
  EXPECT_TRUE(FindClass("tderived")->InheritsFrom(*FindClass("TBase")));
  EXPECT_NE(FindClass("TDerived")->FindProperty("a"), nullptr);
  EXPECT_EQ(FindClass("TBase")->FindProperty("B"), nullptr);
  TTestForm Form(nullptr);
  // The three values come from three levels: A from TBase, B from TDerived and Tag from the
  // standard classes.
  Form.ReadDescription(
      "object F: TTestForm\n  object D: TDerived\n    A = 1\n    B = 2\n    Tag = 7\n  end\nend\n");
  auto* D = dynamic_cast<TDerived*>(Form.FindComponent("D"));
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(D->A, 1);
  EXPECT_EQ(D->B, 2);
  EXPECT_EQ(D->Tag(), 7);
  EXPECT_THROW(RegisterClass<TBase>("TOther", "TMissing"), std::logic_error);
}

// An edit that keeps no stored MaxLength, and one derived from it.
class TPlainEdit : public TCustomEdit {
public:
  using TCustomEdit::TCustomEdit;
  std::string ClassName() const override { return "TPlainEdit"; }
  void SetDigits(int V) { Digits = V; }
  int Digits = 0;
};
class TPlainerEdit : public TPlainEdit {
public:
  using TPlainEdit::TPlainEdit;
  std::string ClassName() const override { return "TPlainerEdit"; }
};

TEST_F(FormReaderTest, AHiddenPropertyIsUnknownToTheClassAndItsDescendantsOnly) {
  // Hide removes a property that the class would get from its base. It acts from TPlainEdit
  // downwards, so TPlainerEdit loses MaxLength without hiding it itself, while TEdit, outside that
  // branch, keeps it.
  RegisterClass<TPlainEdit>("TPlainEdit", "TCustomEdit").Hide("MaxLength").Property("Digits", &TPlainEdit::SetDigits);
  RegisterClass<TPlainerEdit>("TPlainerEdit", "TPlainEdit");
  EXPECT_TRUE(FindClass("TPlainerEdit")->InheritsFrom(*FindClass("TCustomEdit")));
  EXPECT_EQ(FindClass("TPlainEdit")->FindProperty("maxlength"), nullptr);
  EXPECT_NE(FindClass("TEdit")->FindProperty("MaxLength"), nullptr);

  // The properties of every registered base reach the class.
  TTestForm Form(nullptr);
  // Only Digits is registered by the class itself; the others come from its bases. TabOrder and
  // Cursor are not compared below, they only have to be accepted.
  Form.ReadDescription("object F: TTestForm\n  object P: TPlainEdit\n    Left = 3\n    TabOrder = 1\n"
                       "    Text = 'x'\n    Tag = 5\n    Cursor = crIBeam\n    Digits = 4\n  end\nend\n");
  auto* P = dynamic_cast<TPlainEdit*>(Form.FindComponent("P"));
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Left(), 3);
  EXPECT_EQ(P->Text(), "x");
  EXPECT_EQ(P->Tag(), 5);
  EXPECT_EQ(P->Digits, 4);

  const struct {
    const char* Class;
    const char* Message;
  } Rows[] = {
      {"TPlainEdit", "line 3: TPlainEdit has no property MaxLength"},
      {"TPlainerEdit", "line 3: TPlainerEdit has no property MaxLength"},
  };
  for (const auto& Row : Rows) {
    SCOPED_TRACE(Row.Class);
    TTestForm Other(nullptr);
    try {
      Other.ReadDescription(std::string("object F: TTestForm\n  object E: ") + Row.Class +
                            "\n    MaxLength = 4\n  end\nend\n");
      ADD_FAILURE() << "read";
    } catch (const EFormError& E) {
      EXPECT_STREQ(E.what(), Row.Message);
    }
    EXPECT_EQ(Other.ComponentCount(), 0);
  }
  TTestForm Plain(nullptr);
  // Passes by not throwing, which shows that hiding left the same property readable on TEdit.
  Plain.ReadDescription("object F: TTestForm\n  object E: TEdit\n    MaxLength = 4\n  end\nend\n");

  // Only what a base has can be hidden.
  EXPECT_THROW(RegisterClass<TPlainEdit>("TPlainEdit", "TCustomEdit").Hide("Colour"), std::logic_error);
  // Registered without a base name, so there is nothing to hide, even though TBase derives from
  // TComponent in C++.
  EXPECT_THROW(RegisterClass<TBase>("TLoose").Hide("Tag"), std::logic_error);
}

} // namespace
