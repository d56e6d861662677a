#include "numio/numio.h"

#include "numtext/scanners.h"
#include "toolkit/beep.h"
#include "toolkit/formreader.h"

#include <cmath>
#include <typeinfo>

namespace numio {

TNumIO::TNumIO(toolkit::TComponent* AOwner) : toolkit::TCustomEdit(AOwner) {
  // The fields start as declared (itDynamic, 2 places, no beep, dsSystem),
  // stored directly: no check runs while the field is being built.
  SetTextUnchecked("");
  if (ComponentState().Contains(toolkit::csDesigning)) {
    FRangeLow = -static_cast<double>(numtext::MaxRealRange);
    FRangeHigh = static_cast<double>(numtext::MaxRealRange);
  }
}

TNumIO::~TNumIO() { *FAlive = false; }

void TNumIO::Assign(toolkit::TPersistent* Source) {
  if (auto* From = dynamic_cast<TNumIO*>(Source)) {
    FInputFormat = From->FInputFormat;
    FBeep = From->FBeep;
    FRangeLow = From->FRangeLow;
    FRangeHigh = From->FRangeHigh;
    FDecPlaceSep = From->FDecPlaceSep;
    return;
  }
  toolkit::TCustomEdit::Assign(Source);
}

void TNumIO::AssignTo(toolkit::TPersistent* Dest) {
  auto* To = dynamic_cast<TNumIO*>(Dest);
  if (To != nullptr) {
    // Whether this field is of Dest's class or of one derived from it. Every
    // field is a TNumIO; for classes derived from TNumIO the registry knows
    // their bases.
    bool OfDestClass = typeid(*To) == typeid(TNumIO) || typeid(*To) == typeid(*this);
    if (!OfDestClass) {
      const toolkit::TClassInfo* Mine = toolkit::FindClass(typeid(*this));
      const toolkit::TClassInfo* Theirs = toolkit::FindClass(typeid(*To));
      OfDestClass = Mine != nullptr && Theirs != nullptr && Mine->InheritsFrom(*Theirs);
    }
    if (OfDestClass) {
      To->Assign(this);
      return;
    }
  }
  toolkit::TCustomEdit::AssignTo(Dest);
}

void TNumIO::SetInputFormat(TInFormat Value) {
  if (Value == FInputFormat) return;
  FInputFormat = Value;
  FLastValidText.clear();
  Change();
}

void TNumIO::SetDecPlaceSep(compbase::TDecPSep Value) {
  if (Value == FDecPlaceSep) return;
  FDecPlaceSep = Value;
  FLastValidText.clear();
  Change();
}

void TNumIO::SetFixPointDecPlaces(int Value) { FFixPointDecPlaces = Value < 1 ? 1 : Value > 8 ? 8 : Value; }

void TNumIO::SetRangeLow(double Value) {
  if (std::isnan(Value)) return; // would break RangeLow <= RangeHigh
  if (Value >= FRangeHigh) {
    FRangeLow = FRangeHigh;
    FRangeHigh = Value;
  } else {
    FRangeLow = Value;
  }
  FLastValidText.clear();
  Change();
}

void TNumIO::SetRangeHigh(double Value) {
  if (std::isnan(Value)) return;
  if (Value <= FRangeLow) {
    FRangeHigh = FRangeLow;
    FRangeLow = Value;
  } else {
    FRangeHigh = Value;
  }
  FLastValidText.clear();
  Change();
}

TEditSettings TNumIO::EditSettings() const {
  return {FInputFormat, FDecPlaceSep, FRangeLow, FRangeHigh, FFixPointDecPlaces, FBeep};
}

double TNumIO::Value() const { return ValueOfText(Text(), FInputFormat, FDecPlaceSep); }

void TNumIO::SetValue(double X) {
  if (auto S = FieldTextOfValue(EditSettings(), X)) SetTextUnchecked(*S);
}

void TNumIO::SetTextUnchecked(std::string_view S) {
  ShowText(S, TShow::Set);
  // What the field shows now comes back after a refusal, when it passes.
  if (ComponentState().Contains(toolkit::csDesigning)) return;
  std::string Shown = Text();
  if (CheckEdit(EditSettings(), FLastValidText, Shown, 0).Accepted) FLastValidText = std::move(Shown);
}

void TNumIO::ShowText(std::string_view S, TShow How) {
  // Raised for the text set only: when the text changes, the nested check
  // lowers it; when it does not, no check comes and it is lowered here.
  struct TLower {
    bool& Flag;
    ~TLower() { Flag = false; }
  } Lower{FIgnoreNextChange};
  FIgnoreNextChange = true;
  switch (How) {
  case TShow::Set:
    SetText(S);
    break;
  case TShow::Restore:
    RestoreText(S);
    break;
  case TShow::Edit:
    EditText(S);
    break;
  }
}

bool TNumIO::RecognizeText(std::string Text, double& X) const {
  return numio::RecognizeText(std::move(Text), FInputFormat, FDecPlaceSep, X);
}

// The check (CheckEdit), applied to the control: in design mode nothing is
// checked, and the change caused by SetTextUnchecked's own text set is
// absorbed. An accepted text becomes LastValidText and OnChange fires while
// the field still shows it; a refused one repaints the control and beeps
// when Beep is on; then the text that the decision prepared, if any, is set
// unchecked: a refused edit is taken back so that the undo history keeps
// what came before it. A handler of OnChange may destroy the field (or its
// form): then nothing of it is touched any more.
void TNumIO::Change() {
  if (ComponentState().Contains(toolkit::csDesigning)) return;
  if (FIgnoreNextChange) {
    FIgnoreNextChange = false;
    return;
  }
  const std::string Current = Text();
  const TEditDecision D = CheckEdit(EditSettings(), FLastValidText, Current, SelStart());
  if (D.MoveCaret) SetSelStart(D.Caret); // -1 only drops the selection
  if (D.Accepted) {
    FLastValidText = Current;
    const std::shared_ptr<const bool> Alive = FAlive;
    toolkit::TCustomEdit::Change(); // fires OnChange
    if (!*Alive) return;
  } else {
    Update();
    if (D.Beep) toolkit::MessageBeep(toolkit::MB_OK);
  }
  // A refused edit is taken back, a fixed-point re-format is an edit of its
  // own: the undo history keeps what came before either.
  if (D.Replace) ShowText(D.Text, D.Accepted ? TShow::Edit : TShow::Restore);
}

void RegisterClasses() {
  using namespace toolkit;
  using compbase::TDecPSep;
  RegisterStandardClasses();
  RegisterEnum<TInFormat, InFormatCount>(
      {"itExp", "itFloat", "itFixPoint", "itInt", "itHex", "itOct", "itBin", "itDynamic"});
  RegisterEnum<TDecPSep, compbase::dsBoth + 1>({"dsSystem", "dsDot", "dsComma", "dsBoth"});
  // The field's own stored properties; the reader finds the others in the
  // registered bases TCustomEdit, TWinControl, TControl and TComponent (those
  // without effect, such as Cursor or PopupMenu, are accepted and ignored
  // there). MaxLength is hidden: a description naming it fails with a clear
  // error. OnEnter, OnExit, OnKeyDown, OnKeyPress and OnKeyUp are registered
  // nowhere, so a description naming them fails instead of losing a handler.
  RegisterClass<TNumIO>("TNumIO", "TCustomEdit")
      .Hide("MaxLength")
      .Property("Beep", &TNumIO::SetBeep)
      .Property("DecPlaceSep", &TNumIO::SetDecPlaceSep)
      .Property("FixPointDecPlaces", &TNumIO::SetFixPointDecPlaces)
      .Property("InputFormat", &TNumIO::SetInputFormat)
      .Property("RangeHigh", &TNumIO::SetRangeHigh)
      .Property("RangeLow", &TNumIO::SetRangeLow);
}

} // namespace numio
