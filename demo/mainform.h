// The window of the demonstration program NumIO-Test.
//
// TForm1 is built from its stored description (mainform.form, compiled in as
// the resource ":/forms/TForm1.form"): the application object constructs the
// form, whose constructor registers the fields and handlers below, and the
// form reader then creates every component and writes its stored properties
// in stored order. No handler runs while that happens, because every event is
// stored after the settings it could react to.
//
// What the window does, once shown:
//   typing 5 after "23.777" in NumIO1       -> NumLab1 shows '23.777500'
//   typing a letter into NumIO1             -> refused: "23.777" comes back, one beep
//   choosing "itBin" in CBFormat            -> NumIO1 refuses "23.777" and is emptied, one beep
//   entering 10 as maximum in NumIO2        -> NumIO1 refuses 23.777 and is emptied, one beep
//   unticking "Beep on Error"               -> NumIO1 refuses silently
//   pressing "Exit"                         -> the window closes and the program ends
#pragma once

#include "numio/numio.h"
#include "numlab/numlab.h"
#include "toolkit/buttons.h"
#include "toolkit/forms.h"
#include "toolkit/stdctrls.h"

#include <string>

namespace demo {

// Registers every class and enumeration that the description of TForm1 names
// (the toolkit's standard classes, TNumIO, TNumLab). Call it once after the
// application object exists and before CreateForm<TForm1>(); calling it again
// does no harm.
void RegisterClasses();

class TForm1 : public toolkit::TForm {
public:
  explicit TForm1(toolkit::TComponent* AOwner);
  std::string ClassName() const override { return "TForm1"; }
  // The stored description from the program's resources.
  std::string Description() const override;

  // The components, in creation order; set by the form reader.
  numlab::TNumLab* NumLab1 = nullptr;
  toolkit::TLabel* Label1 = nullptr;
  toolkit::TLabel* Label5 = nullptr;
  numio::TNumIO* NumIO1 = nullptr;
  toolkit::TBitBtn* BButExit = nullptr;
  toolkit::TGroupBox* GroupBox1 = nullptr;
  toolkit::TLabel* Label4 = nullptr;
  toolkit::TLabel* Label2 = nullptr;
  toolkit::TLabel* Label3 = nullptr;
  toolkit::TComboBox* CBFormat = nullptr;
  numio::TNumIO* NumIO2 = nullptr;
  numio::TNumIO* NumIO3 = nullptr;
  toolkit::TCheckBox* CBBeep = nullptr;

  // The handlers that the description names. None of them uses Sender.

  // NumIO1.OnChange: shows NumIO1's value in NumLab1 (on the silver box).
  void NumIO1Change(toolkit::TObject* Sender);
  // CBFormat.OnChange: NumIO1 takes the input format named by the chosen item.
  void CBFormatChange(toolkit::TObject* Sender);
  // BButExit.OnClick: closes the window, which ends the program.
  void BButExitClick(toolkit::TObject* Sender);
  // NumIO2.OnChange: NumIO2's value becomes NumIO1's maximum.
  void NumIO2Change(toolkit::TObject* Sender);
  // NumIO3.OnChange: NumIO3's value becomes NumIO1's minimum.
  void NumIO3Change(toolkit::TObject* Sender);
  // Form1.OnShow: selects "itExp" and shows NumIO1's range in NumIO2, NumIO3.
  void FormShow(toolkit::TObject* Sender);
  // CBBeep.OnClick: NumIO1 beeps on refused edits while the box is ticked.
  void CBBeepClick(toolkit::TObject* Sender);
};

} // namespace demo
