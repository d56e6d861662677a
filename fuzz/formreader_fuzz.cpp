// The whole form reader on arbitrary descriptions: parsed, then every object
// created through the class registry (the toolkit's standard classes, TNumIO
// and TNumLab) and its stored properties written through the components'
// own setters, into a form with fields and handlers of the names the seeds
// use.
//
// Properties:
//   - ReadDescription either builds the form or throws EFormError, whose
//     text begins with the line it names (within 1 .. lines + 1); nothing
//     else comes out, and nothing crashes;
//   - after a failed read the form owns no component and every field is
//     empty again; after a read that succeeded every field that is set holds
//     a component that the form owns;
//   - the form and all it owns are freed with it (LeakSanitizer runs after
//     every input that allocated more than it freed).
#include "check.h"

#include "numio/numio.h"
#include "numlab/numlab.h"
#include "rtl/formatsettings.h"
#include "toolkit/beep.h"
#include "toolkit/buttons.h"
#include "toolkit/formreader.h"
#include "toolkit/forms.h"
#include "toolkit/stdctrls.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using fuzz::Check;
using fuzz::Fail;

toolkit::TApplication* App = nullptr;

class TFuzzForm : public toolkit::TForm {
public:
  explicit TFuzzForm(toolkit::TComponent* AOwner) : TForm(AOwner) {
    Field("NumLab1", NumLab1);
    Field("NumLab2", NumLab2);
    Field("NumIO1", NumIO1);
    Field("NumIO2", NumIO2);
    Field("NumIO3", NumIO3);
    Field("Label1", Label1);
    Field("Edit1", Edit1);
    Field("GroupBox1", GroupBox1);
    Field("CBFormat", CBFormat);
    Field("CBBeep", CBBeep);
    Field("BButExit", BButExit);
    for (const char* Name : {"NumIO1Change", "NumIO2Change", "NumIO3Change", "CBFormatChange",
                             "BButExitClick", "FormShow", "CBBeepClick", "Clicked", "Changed"})
      Handler(Name, &TFuzzForm::Notified);
    Handler("MouseMoved", &TFuzzForm::MouseMoved);
    Handler("Closing", &TFuzzForm::Closing);
  }
  std::string ClassName() const override { return "TFuzzForm"; }
  std::string Description() const override { return {}; }

  void Notified(toolkit::TObject*) { ++Events; }
  void MouseMoved(toolkit::TObject*, toolkit::TShiftState, int, int) { ++Events; }
  void Closing(toolkit::TObject*, toolkit::TCloseAction&) { ++Events; }

  std::vector<toolkit::TComponent*> Fields() const {
    return {NumLab1, NumLab2, NumIO1, NumIO2, NumIO3, Label1, Edit1, GroupBox1, CBFormat, CBBeep, BButExit};
  }

  numlab::TNumLab* NumLab1 = nullptr;
  numlab::TNumLab* NumLab2 = nullptr;
  numio::TNumIO* NumIO1 = nullptr;
  numio::TNumIO* NumIO2 = nullptr;
  numio::TNumIO* NumIO3 = nullptr;
  toolkit::TLabel* Label1 = nullptr;
  toolkit::TEdit* Edit1 = nullptr;
  toolkit::TGroupBox* GroupBox1 = nullptr;
  toolkit::TComboBox* CBFormat = nullptr;
  toolkit::TCheckBox* CBBeep = nullptr;
  toolkit::TBitBtn* BButExit = nullptr;
  int Events = 0;
};

int LineCount(std::string_view Text) {
  int Lines = 1;
  for (size_t I = 0; I < Text.size(); ++I)
    if (Text[I] == '\n' || (Text[I] == '\r' && (I + 1 == Text.size() || Text[I + 1] != '\n'))) ++Lines;
  return Lines;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  rtl::FormatSettings() = rtl::TFormatSettings{};
  App = new toolkit::TApplication(*Argc, *Argv);
  numio::RegisterClasses();
  numlab::RegisterClasses();
  // Fields that refuse a text beep: quietly here.
  toolkit::SetBeepSink([](uint32_t) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  auto* Form = new TFuzzForm(nullptr);
  bool Built = false;
  try {
    Form->ReadDescription(Text);
    Built = true;
  } catch (const toolkit::EFormError& E) {
    Check(E.Line() >= 1 && E.Line() <= LineCount(Text) + 1, "EFormError names a line within 1..lines+1",
          Text);
    const std::string Prefix = "line " + std::to_string(E.Line()) + ": ";
    Check(std::string_view(E.what()).substr(0, Prefix.size()) == Prefix,
          "EFormError's text begins with its line", Text);
  } catch (const std::exception& E) {
    Fail(("ReadDescription threw something other than EFormError: " + std::string(E.what())).c_str(), Text);
  } catch (...) {
    Fail("ReadDescription threw something other than a std::exception", Text);
  }
  if (Built) {
    for (toolkit::TComponent* C : Form->Fields())
      Check(C == nullptr || C->Owner() == Form, "a field set by the reader holds a component of the form",
            Text);
  } else {
    Check(Form->ComponentCount() == 0, "a failed read leaves no component behind", Text);
    for (toolkit::TComponent* C : Form->Fields())
      Check(C == nullptr, "a failed read empties the fields", Text);
  }
  delete Form;
  return 0;
}
