// The application object's lifetime against the controls': a control made
// before it, and controls that outlive it. Each case runs in a process of its
// own (tests/CMakeLists.txt), as each needs the application object made or
// freed at its own time.
#include "toolkit/forms.h"
#include "toolkit/stdctrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace toolkit;

int Argc = 1;
char Arg0[] = "test_lifetime";
char* Argv[] = {Arg0, nullptr};

TEST(ApplicationLifetime, ControlBeforeTheApplicationThrowsNamingTheRule) {
  ASSERT_FALSE(HasApplication());
  try {
    TEdit Edit(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const ENoApplication& E) {
    EXPECT_EQ(std::string(E.what()),
              "a control: no application object exists; create the TApplication before any control");
  }
  EXPECT_THROW(TForm(nullptr), ENoApplication);
  // Once it exists, controls are made as usual.
  TApplication App(Argc, Argv);
  TEdit Edit(nullptr);
  Edit.SetText("1");
  EXPECT_EQ(Edit.Text(), "1");
}

TEST(ApplicationLifetime, FormsThatOutliveTheApplicationLoseOnlyTheirWidgets) {
  auto App = std::make_unique<TApplication>(Argc, Argv);
  auto Form = std::make_unique<TForm>(nullptr); // no owner: the program frees it
  Form->SetCaption("Outlives");
  auto* Edit = new TEdit(Form.get());
  Edit->SetParent(Form.get());
  Edit->SetText("42");
  auto* Label = new TLabel(Form.get());
  Label->SetParent(Form.get());
  TEdit Orphan(nullptr); // without parent and owner
  Form->Show();
  App->CreateForm<TForm>(); // owned by the application: goes with it

  App.reset();

  EXPECT_TRUE(Form->WidgetDestroyed());
  EXPECT_TRUE(Edit->WidgetDestroyed());
  EXPECT_TRUE(Orphan.WidgetDestroyed());
  EXPECT_EQ(Edit->Text(), "42");
  Form->SetBounds(1, 2, 300, 200);
  EXPECT_EQ(Form->Width(), 300);
  Label->SetCaption("kept");
  EXPECT_THROW(Edit->SetText("43"), EWidgetDestroyed);
  Form.reset(); // no crash in Qt's destructors
}

} // namespace
