#include "numio/numio.h"

#include "numtext/radixdigits.h"
#include "numtext/realtext.h"
#include "numtext/scanners.h"
#include "numtext/textsearch.h"
#include "rtl/errors.h"
#include "rtl/formatsettings.h"
#include "toolkit/beep.h"
#include "toolkit/formreader.h"

#include <cmath>
#include <typeinfo>

namespace numio {
namespace {

// The 1-based position of the first C in S, 0 when there is none.
int32_t PositionOf(char C, const std::string& S) {
  const size_t P = S.find(C);
  return P == std::string::npos ? 0 : static_cast<int32_t>(P) + 1;
}

void ReplaceFirst(std::string& S, char From, char To) {
  const size_t P = S.find(From);
  if (P != std::string::npos) S[P] = To;
}

// The bit pattern that itHex, itOct and itBin show of X: X rounded to the
// nearest integer, halves to even, as a 64-bit integer whose low 32 bits are
// taken. The range is tested on the rounded value and before the conversion,
// which would be undefined for a value that does not fit; NaN fails the test.
uint32_t RadixBits(double X) {
  const double R = std::nearbyint(X);             // the default rounding mode: halves to even
  constexpr double Limit = 9223372036854775808.0; // 2^63
  if (!(R >= -Limit && R < Limit)) throw rtl::EInvalidOp("Invalid floating point operation");
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(R)));
}

} // namespace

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

bool TNumIO::CommaMode() const {
  return FDecPlaceSep == compbase::dsComma ||
         (FDecPlaceSep == compbase::dsSystem && rtl::FormatSettings().DecimalSeparator == ',');
}

char TNumIO::DecimalPoint() const { return CommaMode() ? ',' : '.'; }

std::string TNumIO::InFieldSeparator(std::string S) const {
  if (CommaMode()) ReplaceFirst(S, '.', ',');
  return S;
}

// Reading in comma mode: the check there takes ',' only, while a text may
// hold '.' as its point (set by a program, or written in dot mode under a
// system separator that has since become ','). The text is read as it stands
// first, so every text that the check accepted reads exactly as the check
// saw it; only a text that is no number as it stands is read again with its
// first '.' as ','. Dot and both mode replace the first ',' by '.' before
// recognising, which changes nothing for the texts they accept. In every
// mode the outcome is that of recognising with either separator allowed.
double TNumIO::Value() const {
  std::string S = Text();
  double X = 0;
  if (CommaMode()) {
    if (RecognizeText(S, X)) return X;
    ReplaceFirst(S, '.', ',');
  } else {
    ReplaceFirst(S, ',', '.');
  }
  return RecognizeText(S, X) ? X : 0;
}

void TNumIO::SetValue(double X) {
  std::string S;
  switch (FInputFormat) {
  case itExp:
  case itDynamic:
    S = numtext::FormatRealField(12, -2, X);
    break;
  case itFloat:
    S = numtext::FormatRealField(1, 8, X);
    break;
  case itFixPoint:
    S = numtext::FormatRealField(1, FFixPointDecPlaces, X);
    break;
  case itInt:
    S = numtext::FormatRealField(1, 0, X);
    break;
  case itHex:
    S = numtext::FormatHexDigits(RadixBits(X), 8);
    break;
  case itOct:
    S = numtext::FormatOctDigits(RadixBits(X), 8);
    break;
  case itBin:
    S = numtext::FormatBinDigits(RadixBits(X), 8);
    break;
  default: // not a TInFormat value: no text to write
    return;
  }
  SetTextUnchecked(InFieldSeparator(std::move(S)));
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

// Fixed-point caret placement. p1 and p2 are the first two points of the
// text, q the first point of LastValidText. A text without a point (the user
// deleted it) puts the caret where the point stood: q - 1 (q when q is 1); a
// text with two points or more puts it on q. When LastValidText holds no
// point (q = 0) there is nothing to place the caret by and it stays where the
// edit left it: placing it at 0 would put the next typed digit in front of
// the first one ("1" then "2" would give "21.00").
void TNumIO::PlaceFixPointCaret(const std::string& Current) {
  const char Point = DecimalPoint();
  const std::string PointText(1, Point);
  const int32_t P1 = PositionOf(Point, Current);
  const int32_t P2 = numtext::FindNthOccurrence(PointText, Current, P1 + 1, 1, true);
  const int32_t Q = PositionOf(Point, FLastValidText);
  if (Q == 0) return;
  if (P1 == 0)
    SetSelStart(Q > 1 ? Q - 1 : Q);
  else if (P2 > 0)
    SetSelStart(Q);
}

// The check, in this order:
//   1. in design mode nothing is checked;
//   2. the change caused by SetTextUnchecked's own text set is absorbed;
//   3. itFixPoint: the caret is placed by the points (PlaceFixPointCaret);
//   4. the text is recognised;
//   5. itFixPoint, recognised: the re-formatted text is prepared, the caret
//      kept where it is;
//   6. recognised and in the range (or exactly 0): LastValidText := the text
//      as typed, and OnChange fires while the field still shows it;
//   7. otherwise refused: the caret steps back, the control repaints, the
//      field beeps when Beep is on, and LastValidText is prepared;
//   8. the prepared text, if any, is set unchecked.
void TNumIO::Change() {
  if (ComponentState().Contains(toolkit::csDesigning)) return;
  if (FIgnoreNextChange) {
    FIgnoreNextChange = false;
    return;
  }
  const std::string Current = Text();
  std::string Replacement;
  bool SetReplacement = false;

  if (FInputFormat == itFixPoint) PlaceFixPointCaret(Current);

  double X = 0;
  bool Ok = RecognizeText(Current, X);

  if (Ok && FInputFormat == itFixPoint) {
    const int Caret = SelStart();
    Replacement = InFieldSeparator(numtext::FormatRealField(1, FFixPointDecPlaces, X));
    SetReplacement = true;
    SetSelStart(Caret);
  }

  if (Ok) {
    if ((FRangeLow <= X && X <= FRangeHigh) || X == 0) {
      FLastValidText = Current;
      toolkit::TCustomEdit::Change(); // fires OnChange
    } else {
      Ok = false;
    }
  }

  if (!Ok) {
    const int Caret = SelStart();
    Replacement = FLastValidText;
    SetReplacement = true;
    SetSelStart(Caret - 1); // -1 only drops the selection
    Update();
    if (FBeep) toolkit::MessageBeep(toolkit::MB_OK);
  }

  if (SetReplacement) SetTextUnchecked(Replacement);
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
