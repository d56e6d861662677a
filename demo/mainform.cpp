/*
 * Registers the classes the stored form needs, links that description's names to TForm1's fields
 * and handlers, and reacts to the window's events. NumIO1 is the centre: the handlers of the other
 * inputs change its format, range or beep, and its own change event passes its value on to
 * NumLab1. RegisterClasses has to run before the form is created.
 */
#include "demo/mainform.h"

#include "toolkit/formreader.h"

#include <QtCore/qglobal.h>

#include <array>
#include <string_view>

// The description is compiled into the demo library as the resource file
// demo.qrc; a resource in a static library has to be registered by hand.
static void InitDemoResources() { Q_INIT_RESOURCE(demo); }

namespace demo {

namespace {

// The items of CBFormat and the input formats they name.
struct TFormatItem {
  std::string_view Name;
  numio::TInFormat Format;
};
constexpr std::array<TFormatItem, 8> FormatItems{{
    {"itDynamic", numio::itDynamic},
    {"itInt", numio::itInt},
    {"itFloat", numio::itFloat},
    {"itFixPoint", numio::itFixPoint},
    {"itExp", numio::itExp},
    {"itBin", numio::itBin},
    {"itOct", numio::itOct},
    {"itHex", numio::itHex},
}};
// Counts the entries against itDynamic, so it relies on itDynamic being the last enumerator. It
// does not notice a format listed twice.
static_assert(FormatItems.size() == numio::itDynamic + 1, "one item for every input format");

} // namespace

void RegisterClasses() {
  toolkit::RegisterStandardClasses();
  numio::RegisterClasses();
  numlab::RegisterClasses();
}

TForm1::TForm1(toolkit::TComponent* AOwner) : TForm(AOwner) {
  Field("NumLab1", NumLab1);
  Field("Label1", Label1);
  Field("Label5", Label5);
  Field("NumIO1", NumIO1);
  Field("BButExit", BButExit);
  Field("GroupBox1", GroupBox1);
  Field("Label4", Label4);
  Field("Label2", Label2);
  Field("Label3", Label3);
  Field("CBFormat", CBFormat);
  Field("NumIO2", NumIO2);
  Field("NumIO3", NumIO3);
  Field("CBBeep", CBBeep);

  Handler("NumIO1Change", &TForm1::NumIO1Change);
  Handler("CBFormatChange", &TForm1::CBFormatChange);
  Handler("BButExitClick", &TForm1::BButExitClick);
  Handler("NumIO2Change", &TForm1::NumIO2Change);
  Handler("NumIO3Change", &TForm1::NumIO3Change);
  Handler("FormShow", &TForm1::FormShow);
  Handler("CBBeepClick", &TForm1::CBBeepClick);
}

std::string TForm1::Description() const {
  // The static local makes the registration run once, on the first call and before the base class
  // looks for the description; the comma expression only supplies a value to store.
  static const bool ResourcesReady = (InitDemoResources(), true);
  (void)ResourcesReady;
  return TForm::Description();
}

void TForm1::NumIO1Change(toolkit::TObject*) {
  NumLab1->SetColorLabBakG(toolkit::clSilver);
  NumLab1->SetValue(NumIO1->Value());
}

void TForm1::CBFormatChange(toolkit::TObject*) {
  // A negative index means no item is chosen; NumIO1 then keeps its format.
  if (CBFormat->ItemIndex() < 0) return;
  const std::string Item = CBFormat->Text();
  // Matched by name, so the order of FormatItems is free; a text found in no entry changes
  // nothing.
  for (const TFormatItem& F : FormatItems)
    if (F.Name == Item) {
      NumIO1->SetInputFormat(F.Format);
      return;
    }
}

void TForm1::BButExitClick(toolkit::TObject*) { Close(); }

void TForm1::NumIO2Change(toolkit::TObject*) { NumIO1->SetRangeHigh(NumIO2->Value()); }

void TForm1::NumIO3Change(toolkit::TObject*) { NumIO1->SetRangeLow(NumIO3->Value()); }

void TForm1::FormShow(toolkit::TObject*) {
  // Counted from 0, so this is the fifth item of the list.
  CBFormat->SetItemIndex(4);
  NumIO2->SetValue(NumIO1->RangeHigh());
  NumIO3->SetValue(NumIO1->RangeLow());
}

void TForm1::CBBeepClick(toolkit::TObject*) { NumIO1->SetBeep(CBBeep->Checked()); }

} // namespace demo
