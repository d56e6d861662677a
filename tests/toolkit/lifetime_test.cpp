// Controls whose widgets Qt destroys, controls destroyed by their own
// handlers, and controls used from another thread. Under AddressSanitizer
// any touch of freed memory fails the test.
#include "toolkit/buttons.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/stdctrls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace toolkit;

// Paints a red pixel at (0, 0) and counts its paints.
class TDot : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
  void Paint() override {
    Canvas().SetPixels(0, 0, clRed);
    ++Paints;
  }
  int Paints = 0;
};

// Frees the widgets that wait for the event loop (deleteLater).
void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(WidgetDestroyedByQt, ControlsKeepTheirOwnStateAndRefuseTheRestClearly) {
  auto Host = std::make_unique<QWidget>();
  auto* Layout = new QHBoxLayout(Host.get());
  TEdit Edit(nullptr);
  Edit.SetName("Edit1");
  TDot Dot(nullptr);
  TComboBox Combo(nullptr);
  TCheckBox Check(nullptr);
  TBitBtn Button(nullptr);
  Edit.SetText("12.5");
  for (TControl* C : std::initializer_list<TControl*>{&Edit, &Dot, &Combo, &Check, &Button})
    Layout->addWidget(C->Widget());

  Host.reset(); // Qt frees the host and every widget in it

  for (TControl* C : std::initializer_list<TControl*>{&Edit, &Dot, &Combo, &Check, &Button}) {
    SCOPED_TRACE(C->ClassName());
    EXPECT_TRUE(C->WidgetDestroyed());
    // What the control keeps itself reads and writes.
    C->SetBounds(1, 2, 30, 40);
    EXPECT_EQ(C->BoundsRect(), (TRect{1, 2, 31, 42}));
    C->SetVisible(false);
    C->SetEnabled(false);
    C->Font().SetHeight(-20);
    C->SetColor(clYellow);
    C->SetHint("hint");
    C->Refresh();
    EXPECT_EQ(C->Font().Height(), -20);
  }
  // An edit control keeps the text it had; another text cannot be shown.
  EXPECT_EQ(Edit.Text(), "12.5");
  Edit.SetText("12.5");
  try {
    Edit.SetText("13");
    ADD_FAILURE() << "no exception";
  } catch (const EWidgetDestroyed& E) {
    EXPECT_EQ(std::string(E.what()),
              "TEdit 'Edit1': its widget was destroyed by Qt; only what the control keeps "
              "itself can be used now");
  }
  EXPECT_EQ(Edit.Text(), "12.5");
  EXPECT_THROW(Edit.SelStart(), EWidgetDestroyed);
  EXPECT_THROW(Edit.SetFocus(), EWidgetDestroyed);
  EXPECT_FALSE(Edit.Focused());
  // A graphic control still paints on its surface.
  Dot.Refresh();
  EXPECT_EQ(Dot.Canvas().Pixels(0, 0), clRed);
  // Items and captions are the controls' own; the choice lived in the widget.
  Combo.Items().Add("one");
  EXPECT_EQ(Combo.Items().Count(), 1);
  EXPECT_THROW(Combo.SetItemIndex(0), EWidgetDestroyed);
  Check.SetCaption("Check");
  EXPECT_THROW(Check.SetChecked(true), EWidgetDestroyed);
  Button.SetCaption("OK");
  EXPECT_THROW(Button.SetDefault(true), EWidgetDestroyed);
  // Into a parent it cannot go without a widget.
  TForm Form(nullptr);
  EXPECT_THROW(Edit.SetParent(&Form), EWidgetDestroyed);
  EXPECT_EQ(Form.ControlCount(), 0);
}

TEST(WidgetDestroyedByQt, FormWidgetFreedByDeleteLaterLeavesTheFormAndItsControlsUsable) {
  auto Form = std::make_unique<TForm>(nullptr);
  Form->SetBounds(0, 0, 200, 100);
  auto* Edit = new TEdit(Form.get());
  Edit->SetParent(Form.get());
  auto* Dot = new TDot(Form.get());
  Dot->SetParent(Form.get());
  Dot->SetBounds(0, 30, 10, 10);
  auto* Label = new TLabel(Form.get());
  Label->SetParent(Form.get());
  Edit->SetText("7");
  Form->Show();

  Form->Widget()->deleteLater();
  RunDeferredDeletes();

  ASSERT_TRUE(Form->WidgetDestroyed());
  EXPECT_TRUE(Edit->WidgetDestroyed());
  EXPECT_EQ(Edit->Text(), "7");
  Form->SetCaption("Gone");
  Form->SetClientWidth(300);
  EXPECT_EQ(Form->ClientWidth(), 300);
  Form->Hide();
  Form->Show();
  Form->Close();
  EXPECT_FALSE(Form->SaveToPng("never-written.png"));
  Label->SetCaption("Label");
  Dot->Refresh(); // the parent's background comes from its colour alone now
  EXPECT_EQ(Dot->Canvas().Pixels(0, 0), clRed);
  auto* Late = new TEdit(Form.get());
  EXPECT_THROW(Late->SetParent(Form.get()), EWidgetDestroyed);
  delete Edit; // leaves the form's focus order without its widget
  Form.reset();
}

// A form whose controls free the form (or themselves) from their handlers.
class FreedByHandlerTest : public testing::Test {
protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 200, 100);
    Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Button = new TBitBtn(Form);
    Button->SetParent(Form);
    Button->SetBounds(0, 40, 75, 25);
    Form->Show();
  }
  void TearDown() override {
    delete Form; // when no handler did
    RunDeferredDeletes();
  }
  void FreeForm() {
    delete Form;
    Form = nullptr;
  }
  TForm* Form = nullptr;
  TEdit* Edit = nullptr;
  TBitBtn* Button = nullptr;
};

TEST_F(FreedByHandlerTest, FormFreedInOnChangeOfTyping) {
  QLineEdit* Line = static_cast<QLineEdit*>(Edit->Widget());
  int Changes = 0;
  Edit->SetOnChange([&](TObject*) {
    ++Changes;
    FreeForm();
  });
  QTest::keyClick(Line, Qt::Key_5); // QLineEdit's own code runs on after OnChange
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Form, nullptr);
}

TEST_F(FreedByHandlerTest, FormFreedInOnChangeOfProgramText) {
  Edit->SetOnChange([&](TObject*) { FreeForm(); });
  Edit->SetText("5");
  EXPECT_EQ(Form, nullptr);
}

TEST_F(FreedByHandlerTest, EditFreedInItsOwnOnChangeOfUndo) {
  Edit->SetText("1");
  QTest::keyClick(Edit->Widget(), Qt::Key_2);
  Edit->SetOnChange([&](TObject* Sender) { delete Sender; });
  QTest::keyClick(Edit->Widget(), Qt::Key_Backspace);
  EXPECT_EQ(Form->ControlCount(), 1); // the button is left
}

TEST_F(FreedByHandlerTest, FormFreedInOnClickOfAButton) {
  Button->SetOnClick([&](TObject*) { FreeForm(); });
  QTest::mouseClick(Button->Widget(), Qt::LeftButton);
  EXPECT_EQ(Form, nullptr);
}

TEST_F(FreedByHandlerTest, FormFreedInItsOnClose) {
  Form->SetOnClose([&](TObject*, TCloseAction&) { FreeForm(); });
  Form->Close();
  EXPECT_EQ(Form, nullptr);
}

// Runs F on a thread of its own and gives back what it threw.
std::string ThrownOnAnotherThread(const std::function<void()>& F) {
  std::string Message = "no exception";
  std::thread T([&] {
    try {
      F();
    } catch (const EWrongThread& E) {
      Message = E.what();
    } catch (const std::exception& E) {
      Message = std::string("another exception: ") + E.what();
    }
  });
  T.join();
  return Message;
}

TEST(OtherThread, MakingOrUsingAControlThrowsNamingTheRule) {
  TEdit Edit(nullptr);
  Edit.SetName("Edit1");
  TDot Dot(nullptr);
  Dot.SetBounds(0, 0, 4, 4);
  EXPECT_EQ(
      ThrownOnAnotherThread([] { TEdit Other(nullptr); }),
      "a control: used from another thread; controls may be made and used only from the GUI thread, the "
      "one that created the application object");
  EXPECT_EQ(
      ThrownOnAnotherThread([&] { Edit.SetText("1"); }),
      "TEdit 'Edit1': used from another thread; controls may be made and used only from the GUI thread, "
      "the one that created the application object");
  for (const auto& Use : std::initializer_list<std::function<void()>>{
           [&] { (void)Edit.Text(); }, [&] { Edit.SetLeft(5); }, [&] { Dot.Invalidate(); },
           [&] { Dot.Update(); }, [&] { Dot.Paint(); }, [&] { (void)TForm(nullptr); }})
    EXPECT_NE(ThrownOnAnotherThread(Use).find("used from another thread"), std::string::npos);
  EXPECT_EQ(Edit.Text(), "");
  EXPECT_EQ(Dot.Paints, 0);
}

// Controls in Qt layouts: the layout starts from their bounds and sizes them.
TEST(InQtLayout, SizeHintIsTheBoundsAndTheLayoutsSizeBecomesTheBounds) {
  QWidget Host;
  auto* Layout = new QHBoxLayout(&Host);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  TDot Dot(nullptr);
  Dot.SetBounds(0, 0, 160, 28);
  TEdit Edit(nullptr);
  EXPECT_EQ(Dot.Widget()->sizeHint(), QSize(160, 28));
  EXPECT_EQ(Edit.Widget()->sizeHint(), QSize(121, 21));
  Layout->addWidget(Dot.Widget(), 1);
  Layout->addWidget(Edit.Widget());
  Host.resize(500, 60);
  Host.show();
  Layout->activate();
  QCoreApplication::processEvents();

  EXPECT_TRUE(Dot.Widget()->isVisible()); // placed by the layout, shown while Visible
  EXPECT_EQ(Dot.Widget()->geometry(), QRect(Dot.Left(), Dot.Top(), Dot.Width(), Dot.Height()));
  EXPECT_GT(Dot.Width(), 160);
  EXPECT_EQ(Dot.Height(), 60);
  EXPECT_EQ(Dot.Canvas().Width(), Dot.Width()); // the whole area is painted
  EXPECT_EQ(Dot.Width() + Edit.Width(), 500);
  // A new size by the program is the new hint.
  Edit.SetWidth(200);
  EXPECT_EQ(Edit.Widget()->sizeHint(), QSize(200, Edit.Height()));
  Layout->activate();
  EXPECT_EQ(Edit.Widget()->width(), Edit.Width());
  // Visible still hides the control.
  Dot.Hide();
  EXPECT_FALSE(Dot.Widget()->isVisible());
  Dot.Show();
  EXPECT_TRUE(Dot.Widget()->isVisible());
  Layout->removeWidget(Dot.Widget());
  Layout->removeWidget(Edit.Widget());
}

} // namespace
