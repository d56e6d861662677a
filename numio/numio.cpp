#include "numio/numio.h"

#include "numtext/scanners.h"
#include "toolkit/beep.h"
#include "toolkit/formreader.h"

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

TNumIO::~TNumIO() = default;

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
  // Raised for the text set only: when the text changes, the nested check
  // lowers it; when it does not, no check comes and it is lowered here.
  struct TLower {
    bool& Flag;
    ~TLower() { Flag = false; }
  } Lower{FIgnoreNextChange};
  FIgnoreNextChange = true;
  SetText(S);
}

bool TNumIO::RecognizeText(std::string Text, double& X) const {
  return numio::RecognizeText(std::move(Text), FInputFormat, FDecPlaceSep, X);
}

// The check (CheckEdit), applied to the control: in design mode nothing is
// checked, and the change caused by SetTextUnchecked's own text set is
// absorbed. An accepted text becomes LastValidText and OnChange fires while
// the field still shows it; a refused one repaints the control and beeps
// when Beep is on; then the text that the decision prepared, if any, is set
// unchecked.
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
    toolkit::TCustomEdit::Change(); // fires OnChange
  } else {
    Update();
    if (D.Beep) toolkit::MessageBeep(toolkit::MB_OK);
  }
  if (D.Replace) SetTextUnchecked(D.Text);
}

void RegisterClasses() {
  using namespace toolkit;
  using compbase::TDecPSep;
  RegisterStandardClasses();
  RegisterEnum<TInFormat>({{"itExp", itExp},
                           {"itFloat", itFloat},
                           {"itFixPoint", itFixPoint},
                           {"itInt", itInt},
                           {"itHex", itHex},
                           {"itOct", itOct},
                           {"itBin", itBin},
                           {"itDynamic", itDynamic}});
  RegisterEnum<TDecPSep>({{"dsSystem", compbase::dsSystem},
                          {"dsDot", compbase::dsDot},
                          {"dsComma", compbase::dsComma},
                          {"dsBoth", compbase::dsBoth}});
  // The published properties in the order in which stored descriptions hold
  // them (Name is the reader's own; Tag comes from TComponent). Those that
  // have no effect here are accepted and ignored, as for every control. Not
  // registered, so that a description naming them fails with a clear error
  // instead of losing a handler: OnEnter, OnExit, OnKeyDown, OnKeyPress and
  // OnKeyUp, which the toolkit does not provide.
  RegisterClass<TNumIO>("TNumIO", "TComponent")
      .Property("Left", &TNumIO::SetLeft)
      .Property("Top", &TNumIO::SetTop)
      .Property("Width", &TNumIO::SetWidth)
      .Property("Height", &TNumIO::SetHeight)
      .Ignored("Cursor")
      .Property("Hint", &TNumIO::SetHint)
      .Ignored("HelpType")
      .Ignored("HelpKeyword")
      .Ignored("HelpContext")
      .Property("TabStop", &TNumIO::SetTabStop)
      .Ignored("Anchors")
      .Ignored("Align")
      .Property("AutoSelect", &TNumIO::SetAutoSelect)
      .Property("AutoSize", &TNumIO::SetAutoSize)
      .Property("Beep", &TNumIO::SetBeep)
      .Property("BorderStyle", &TNumIO::SetBorderStyle)
      .Color("Color", &TNumIO::SetColor)
      .Property("Ctl3D", &TNumIO::SetCtl3D)
      .Property("ParentCtl3D", &TNumIO::SetParentCtl3D)
      .Property("DecPlaceSep", &TNumIO::SetDecPlaceSep)
      .Property("Enabled", &TNumIO::SetEnabled)
      .Property("FixPointDecPlaces", &TNumIO::SetFixPointDecPlaces)
      .Object("Font", &TNumIO::Font)
      .Property("HideSelection", &TNumIO::SetHideSelection)
      .Property("InputFormat", &TNumIO::SetInputFormat)
      .Property("RangeHigh", &TNumIO::SetRangeHigh)
      .Property("RangeLow", &TNumIO::SetRangeLow)
      .Property("ReadOnly", &TNumIO::SetReadOnly)
      .Property("ParentColor", &TNumIO::SetParentColor)
      .Property("ParentFont", &TNumIO::SetParentFont)
      .Property("ParentShowHint", &TNumIO::SetParentShowHint)
      .Ignored("PopupMenu")
      .Property("ShowHint", &TNumIO::SetShowHint)
      .Property("TabOrder", &TNumIO::SetTabOrder)
      .Property("Text", &TNumIO::SetText)
      .Property("Visible", &TNumIO::SetVisible)
      .Property("OnChange", &TNumIO::SetOnChange)
      .Property("OnClick", &TNumIO::SetOnClick)
      .Property("OnDblClick", &TNumIO::SetOnDblClick)
      .Property("OnMouseDown", &TNumIO::SetOnMouseDown)
      .Property("OnMouseMove", &TNumIO::SetOnMouseMove)
      .Property("OnMouseUp", &TNumIO::SetOnMouseUp);
}

} // namespace numio
