/*
 * Fills a form from a parsed description of its objects. A registry maps class names and C++ types
 * to property tables; the builder walks the object tree, creates a component for each nested
 * object and passes stored values to the writers in those tables. The detail functions turn a
 * stored value into a typed one or throw EConvertError, which the builder wraps in an EFormError
 * with the line. Classes and enum names must be registered before a form is read, and bases before
 * derived classes. A read that fails destroys the components it had created.
 */
#include "toolkit/formreader.h"

#include "rtl/ascii.h"
#include "rtl/errors.h"
#include "toolkit/buttons.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/stdctrls.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace toolkit {

// --- The registry

namespace {

// Classes owns the infos. They sit behind pointers, so the raw pointers in ByType and in the base
// links of derived classes stay valid while the map grows.
struct TRegistry {
  std::map<std::string, std::unique_ptr<TClassInfo>> Classes; // by lower-case name
  std::map<std::type_index, TClassInfo*> ByType;
  std::map<std::type_index, std::vector<std::pair<std::string, int64_t>>> Enums;
};

TRegistry& Registry() {
  static TRegistry R;
  return R;
}

} // namespace

// A class inherits from itself too. Comparing addresses is enough, because a name keeps its one
// info object even when it is registered again.
bool TClassInfo::InheritsFrom(const TClassInfo& Other) const {
  for (const TClassInfo* C = this; C != nullptr; C = C->FBase)
    if (C == &Other) return true;
  return false;
}

// Searches from the class up to its root, so the entry nearest to the class wins. A hidden entry
// ends the search with nullptr even when a base still has the property.
const TClassInfo::TProperty* TClassInfo::FindProperty(std::string_view PropertyName) const {
  for (const TClassInfo* C = this; C != nullptr; C = C->FBase)
    for (const TProperty& P : C->FProperties)
      if (SameText(P.Name, PropertyName)) return P.Hidden ? nullptr : &P;
  return nullptr;
}

// Starts the property table afresh but keeps the object, so classes that already point to it as
// their base see the new table.
void TClassInfo::Reset(const TClassInfo* Base, TFactory Create) {
  FBase = Base;
  FCreate = std::move(Create);
  FProperties.clear();
}

// Puts a marker into this class's own table and leaves the base alone. A misspelt name, or one a
// base already hides, throws here, at registration.
void TClassInfo::Hide(std::string PropertyName) {
  if (FBase == nullptr || FBase->FindProperty(PropertyName) == nullptr)
    throw std::logic_error("The class " + FName + " cannot hide " + PropertyName +
                           ": no registered base has that property");
  TProperty Hidden;
  Hidden.Name = std::move(PropertyName);
  Hidden.Hidden = true;
  Add(std::move(Hidden));
}

// Keeps one entry per name in a class: a second one takes the place of the first, and base classes
// are not looked at.
void TClassInfo::Add(TProperty Property) {
  for (TProperty& P : FProperties)
    if (SameText(P.Name, Property.Name)) {
      P = std::move(Property);
      return;
    }
  FProperties.push_back(std::move(Property));
}

const TClassInfo* FindClass(std::string_view Name) {
  auto It = Registry().Classes.find(rtl::LowerAscii(Name));
  return It != Registry().Classes.end() ? It->second.get() : nullptr;
}

const TClassInfo* FindClass(std::type_index Type) {
  auto It = Registry().ByType.find(Type);
  return It != Registry().ByType.end() ? It->second : nullptr;
}

TClassInfo& RegisterClassInfo(std::string Name, std::string_view BaseName, std::type_index Type,
                              TClassInfo::TFactory Create) {
  const TClassInfo* Base = nullptr;
  if (!BaseName.empty()) {
    Base = FindClass(BaseName);
    if (Base == nullptr)
      throw std::logic_error("The base class " + std::string(BaseName) + " of " + Name +
                             " is not registered");
  }
  auto& Slot = Registry().Classes[rtl::LowerAscii(Name)];
  // An info object already in the slot is reused, since derived classes and ByType may point to
  // it.
  if (!Slot) Slot = std::make_unique<TClassInfo>();
  // Registering TControl again with TWinControl as its base would close a loop, and FindProperty
  // would never reach the end for an unknown name.
  if (Base != nullptr && Base->InheritsFrom(*Slot))
    throw std::logic_error("The class " + Name + " cannot derive from itself");
  Slot->FName = std::move(Name);
  Slot->Reset(Base, std::move(Create));
  Registry().ByType[Type] = Slot.get();
  return *Slot;
}

const std::vector<std::pair<std::string, int64_t>>* EnumNames(std::type_index Type) {
  auto It = Registry().Enums.find(Type);
  return It != Registry().Enums.end() ? &It->second : nullptr;
}

void RegisterEnumNames(std::type_index Type, std::vector<std::pair<std::string, int64_t>> Names) {
  Registry().Enums[Type] = std::move(Names);
}

// --- Reading values

namespace detail {

namespace {

const char* KindName(TFormValue::TKind Kind) {
  switch (Kind) {
  case TFormValue::vkInteger:
    return "an integer";
  case TFormValue::vkReal:
    return "a real number";
  case TFormValue::vkString:
    return "a string";
  case TFormValue::vkIdent:
    return "an identifier";
  case TFormValue::vkSet:
    return "a set";
  case TFormValue::vkList:
    return "a list of strings";
  case TFormValue::vkBinary:
    return "binary data";
  }
  return "a value";
}

std::string ValueText(const TFormValue& Value) {
  switch (Value.Kind) {
  case TFormValue::vkInteger:
    return std::to_string(Value.Integer);
  case TFormValue::vkIdent:
    return Value.Text;
  default:
    return KindName(Value.Kind);
  }
}

const std::vector<std::pair<std::string, int64_t>>& NamesOf(std::type_index Type) {
  const auto* Names = EnumNames(Type);
  if (Names == nullptr) throw rtl::EConvertError("the names of its values are not registered");
  return *Names;
}

// An unknown identifier throws with the whole list, such as: 'taTop' is not one of taLeftJustify,
// taRightJustify, taCenter.
int64_t LookUp(const std::vector<std::pair<std::string, int64_t>>& Names, const std::string& Ident) {
  for (const auto& [Name, Value] : Names)
    if (SameText(Name, Ident)) return Value;
  std::string List;
  for (const auto& N : Names) List += (List.empty() ? "" : ", ") + N.first;
  throw rtl::EConvertError("'" + Ident + "' is not one of " + List);
}

} // namespace

// Must not return: ReadNumber and ReadColor end with this call and have no return after it.
void ThrowKind(const char* Needed, const TFormValue& Value) {
  throw rtl::EConvertError(std::string(Needed) + " is needed, not " + KindName(Value.Kind));
}

void ThrowRange(const TFormValue& Value) {
  std::string Shown = Value.Kind == TFormValue::vkInteger ? std::to_string(Value.Integer) : "the value";
  throw rtl::EConvertError(Shown + " is out of range");
}

bool ReadBool(const TFormValue& Value) {
  if (Value.Kind == TFormValue::vkIdent) {
    if (SameText(Value.Text, "True")) return true;
    if (SameText(Value.Text, "False")) return false;
  }
  throw rtl::EConvertError("True or False is needed, not " + ValueText(Value));
}

long double ReadNumber(const TFormValue& Value) {
  if (Value.Kind == TFormValue::vkInteger) return static_cast<long double>(Value.Integer);
  if (Value.Kind == TFormValue::vkReal) return Value.Real;
  ThrowKind("a number", Value);
}

int64_t ReadEnum(std::type_index Type, const TFormValue& Value) {
  const auto& Names = NamesOf(Type);
  if (Value.Kind != TFormValue::vkIdent) ThrowKind("an identifier", Value);
  return LookUp(Names, Value.Text);
}

// Turns the item names into a bit mask, bit N standing for ordinal N. Items with the ordinals 0
// and 2 give 1 | 4 = 5, a repeated item changes nothing and an empty set gives 0.
uint64_t ReadSetBits(std::type_index Type, const TFormValue& Value) {
  const auto& Names = NamesOf(Type);
  if (Value.Kind != TFormValue::vkSet) ThrowKind("a set", Value);
  uint64_t Bits = 0;
  for (const std::string& Item : Value.Items) {
    const int64_t Ordinal = LookUp(Names, Item);
    // A shift by a negative count or by 64 and more is undefined for a 64-bit value.
    if (Ordinal < 0 || Ordinal > 63) throw rtl::EConvertError("'" + Item + "' cannot be in a set");
    Bits |= uint64_t{1} << Ordinal;
  }
  return Bits;
}

TColor ReadColor(const TFormValue& Value) {
  if (Value.Kind == TFormValue::vkInteger) {
    // Accepts the signed and the unsigned spelling of the same 32 bits: -2147483633 and 2147483663
    // both give 0x8000000F. Anything outside, such as 4294967296, throws.
    if (Value.Integer < std::numeric_limits<int32_t>::min() ||
        Value.Integer > std::numeric_limits<uint32_t>::max())
      ThrowRange(Value);
    return static_cast<TColor>(static_cast<uint32_t>(Value.Integer));
  }
  if (Value.Kind == TFormValue::vkIdent) {
    TColor Color = 0;
    if (IdentToColor(Value.Text, Color)) return Color;
    throw rtl::EConvertError("'" + Value.Text + "' is no colour");
  }
  ThrowKind("a colour", Value);
}

// The result points to the std::any the form returns, with no check yet that its type fits the
// event; a mismatch has its own message in ThrowHandlerType.
const std::any* FindFormHandler(const TReadContext& Context, const TFormValue& Value) {
  if (Value.Kind != TFormValue::vkIdent) ThrowKind("a handler name", Value);
  const std::any* Handler = Context.Form != nullptr ? Context.Form->FindHandlerAny(Value.Text) : nullptr;
  if (Handler == nullptr) throw rtl::EConvertError("the form has no handler " + Value.Text);
  return Handler;
}

void ThrowHandlerType(const TFormValue& Value) {
  throw rtl::EConvertError("the handler " + Value.Text + " does not fit the event");
}

} // namespace detail

// --- The reader

namespace {

// Holds the state of one read. FCreated and FBound are not emptied after a success, so use a
// builder for a single Read; ReadForm makes a new one each time.
class TFormBuilder {
public:
  explicit TFormBuilder(TForm& Form) : FForm(Form) { FContext.Form = &Form; }

  void Read(const TFormObject& Root) {
    try {
      FForm.BeginLoading();
      NameRoot(Root);
      // The class of the live form decides, not the one named in Root. A form class without a
      // registration of its own gets the properties of TForm.
      const TClassInfo* Info = FindClass(FForm.ClassName());
      if (Info == nullptr) Info = FindClass("TForm");
      if (Info == nullptr) throw EFormError(Root.Line, "class TForm is not registered");
      WriteProperties(&FForm, *Info, Root);
      for (const TFormObject& Child : Root.Children) ReadObject(Child, &FForm, Root);
    } catch (...) {
      // Runs for exceptions of any type, also those not derived from std::exception. The name and
      // properties the form itself has already taken remain.
      RollBack();
      throw;
    }
    // Components were created parents first, so a container's Loaded runs before those of its
    // children, and the form's comes last.
    for (TComponent* C : FCreated) C->Loaded();
    FForm.Loaded();
  }

private:
  // The form takes the stored name; when its owner holds another component
  // of that name, the first free Name_1, Name_2, ...
  void NameRoot(const TFormObject& Root) {
    for (int N = 0;; ++N) {
      try {
        FForm.SetName(N == 0 ? Root.Name : Root.Name + "_" + std::to_string(N));
        return;
      } catch (const EComponentError& E) {
        // A suffix helps only against a name already taken. An invalid name such as 1Form stays
        // invalid as 1Form_1, and the loop would never end.
        if (!IsValidIdent(Root.Name)) throw EFormError(Root.Line, E.what());
      }
    }
  }

  // Creates one component and then, by recursion, what is nested in it. Parent is nullptr when the
  // enclosing object is no TWinControl; that is an error only if this object is a control.
  void ReadObject(const TFormObject& Object, TWinControl* Parent, const TFormObject& ParentObject) {
    const TClassInfo* Info = FindClass(Object.ClassName);
    if (Info == nullptr) throw EFormError(Object.Line, "class " + Object.ClassName + " is not registered");
    if (!Info->CanCreate()) throw EFormError(Object.Line, "class " + Object.ClassName + " cannot be created");
    TComponent* Component = Info->Create(&FForm);
    // Recorded before the next step that can throw, so that RollBack finds it.
    FCreated.push_back(Component);
    Component->BeginLoading();
    try {
      Component->SetName(Object.Name);
    } catch (const std::exception& E) {
      throw EFormError(Object.Line, E.what());
    }
    // Points the form's field of that name at the component. Having no such field is fine; only
    // bound ones are noted, for RollBack to empty.
    switch (FForm.BindField(Object.Name, Component)) {
    case TForm::fbWrongClass:
      throw EFormError(Object.Line, "the field " + Object.Name + " of " + FForm.ClassName() +
                                        " cannot hold a " + Object.ClassName);
    case TForm::fbBound:
      FBound.push_back(Object.Name);
      break;
    case TForm::fbNoField:
      break;
    }
    auto* AsControl = dynamic_cast<TControl*>(Component);
    if (AsControl != nullptr) {
      if (Parent == nullptr)
        throw EFormError(Object.Line, ParentObject.ClassName + " " + ParentObject.Name +
                                          " cannot hold the control " + Object.Name);
      // Comes before WriteProperties, so the property setters run with the parent in place.
      AsControl->SetParent(Parent);
    }
    WriteProperties(Component, *Info, Object);
    // Becomes nullptr for a component that is no TWinControl: non-visual children may still
    // follow, but a control among them is refused in the nested call.
    auto* AsContainer = dynamic_cast<TWinControl*>(Component);
    for (const TFormObject& Child : Object.Children) ReadObject(Child, AsContainer, Object);
  }

  void WriteProperties(TPersistent* Target, const TClassInfo& Info, const TFormObject& Object) {
    for (const TFormProperty& P : Object.Properties) WriteProperty(Target, Info, Object.ClassName, P);
  }

  // Follows a dotted name one part at a time. For Font.Name the first round finds Font, fetches
  // the TFont object and leaves Name; the second finds no dot and calls the writer of Name.
  void WriteProperty(TPersistent* Target, const TClassInfo& Info, const std::string& ClassName,
                     const TFormProperty& P) {
    TPersistent* Object = Target;
    const TClassInfo* Class = &Info;
    std::string_view Rest = P.Name;
    for (;;) {
      const size_t Dot = Rest.find('.');
      const TClassInfo::TProperty* Property = Class->FindProperty(Rest.substr(0, Dot));
      if (Property == nullptr) throw EFormError(P.Line, ClassName + " has no property " + P.Name);
      if (Dot == std::string_view::npos) {
        if (!Property->Write)
          throw EFormError(P.Line, P.Name + " of " + ClassName +
                                       " is an object; its properties are written as " + P.Name +
                                       ".<property>");
        try {
          Property->Write(Object, P.Value, FContext);
        } catch (const EFormError&) {
          throw;
        } catch (const std::exception& E) {
          throw EFormError(P.Line, P.Name + " of " + ClassName + ": " + E.what());
        }
        return;
      }
      if (!Property->Get) throw EFormError(P.Line, ClassName + " has no property " + P.Name);
      // Uses the type recorded with the property, not that of the live object, because the
      // registry knows exact types only.
      Class = FindClass(Property->ObjectType);
      // Rest is a view into P.Name, so the two pointers enclose the path so far: for A.B.C in the
      // second round, A.B.
      if (Class == nullptr)
        throw EFormError(P.Line, "the class of " + std::string(P.Name.data(), Rest.data() + Dot) + " of " +
                                     ClassName + " is not registered");
      Object = Property->Get(Object);
      Rest = Rest.substr(Dot + 1);
    }
  }

  // Destroys what this read created, the last created first (so that a
  // container goes after the controls inside it), and empties their fields.
  void RollBack() {
    // Fields are emptied first, so none points to a destroyed component.
    for (const std::string& Name : FBound) FForm.BindField(Name, nullptr);
    for (auto It = FCreated.rbegin(); It != FCreated.rend(); ++It) delete *It;
    FCreated.clear();
    FForm.Loaded();
  }

  TForm& FForm;
  TReadContext FContext;
  // In order of creation, so a container stands before its children; Read and RollBack both rely
  // on this.
  std::vector<TComponent*> FCreated;
  std::vector<std::string> FBound;
};

} // namespace

void ReadForm(TForm& Form, const TFormObject& Root) { TFormBuilder(Form).Read(Root); }

// The text is parsed completely before the form is touched, so a syntax error leaves the form as
// it was.
void ReadForm(TForm& Form, std::string_view Text) { ReadForm(Form, ParseFormText(Text)); }

// --- The toolkit's classes

void RegisterStandardClasses() {
  RegisterEnum<TAlignment, taCenter + 1>({"taLeftJustify", "taRightJustify", "taCenter"});
  RegisterEnum<TFontStyle, fsStrikeOut + 1>({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  RegisterEnum<TFontPitch, fpFixed + 1>({"fpDefault", "fpVariable", "fpFixed"});
  RegisterEnum<TBorderStyle, bsSingle + 1>({"bsNone", "bsSingle"});
  RegisterEnum<TComboBoxStyle, csOwnerDrawVariable + 1>(
      {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
  RegisterEnum<TCheckBoxState, cbGrayed + 1>({"cbUnchecked", "cbChecked", "cbGrayed"});
  RegisterEnum<TButtonLayout, blGlyphBottom + 1>({"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
  RegisterEnum<TPosition, poOwnerFormCenter + 1>({"poDesigned", "poDefault", "poDefaultPosOnly",
                                                  "poDefaultSizeOnly", "poScreenCenter", "poDesktopCenter",
                                                  "poMainFormCenter", "poOwnerFormCenter"});

  // TFont, TStrings and TBitmap have no registered base. WriteProperty reaches them by type
  // through the object properties Font, Items and Glyph.
  RegisterClass<TFont>("TFont")
      .Custom("Charset",
              [](TFont& F, const TFormValue& V) {
                TFontCharset Charset = 0;
                if (V.Kind == TFormValue::vkIdent && IdentToCharset(V.Text, Charset)) {
                  F.SetCharset(Charset);
                } else if (V.Kind == TFormValue::vkIdent) {
                  throw rtl::EConvertError("'" + V.Text + "' is no charset");
                } else {
                  F.SetCharset(detail::ReadValue<TFontCharset>(V, {}));
                }
              })
      .Color("Color", &TFont::SetColor)
      .Property("Height", &TFont::SetHeight)
      .Property("Name", &TFont::SetName)
      .Property("Size", &TFont::SetSize)
      .Property("Style", &TFont::SetStyle)
      .Property("Pitch", &TFont::SetPitch);
  RegisterClass<TStrings>("TStrings").Property("Strings", &TStrings::SetItems);
  RegisterClass<TBitmap>("TBitmap").Custom("Data", [](TBitmap& B, const TFormValue& V) {
    if (V.Kind != TFormValue::vkBinary) detail::ThrowKind("binary data", V);
    B.LoadFromStoredData(V.Bytes);
  });

  RegisterClass<TComponent>("TComponent").Property("Tag", &TComponent::SetTag);
  // An ignored name still needs an entry, or WriteProperty would refuse the form for an unknown
  // property.
  RegisterClass<TControl>("TControl", "TComponent")
      .Property("Left", &TControl::SetLeft)
      .Property("Top", &TControl::SetTop)
      .Property("Width", &TControl::SetWidth)
      .Property("Height", &TControl::SetHeight)
      .Property("Visible", &TControl::SetVisible)
      .Property("Enabled", &TControl::SetEnabled)
      .Color("Color", &TControl::SetColor)
      .Property("ParentColor", &TControl::SetParentColor)
      .Object("Font", &TControl::Font)
      .Property("ParentFont", &TControl::SetParentFont)
      .Property("Hint", &TControl::SetHint)
      .Property("ShowHint", &TControl::SetShowHint)
      .Property("ParentShowHint", &TControl::SetParentShowHint)
      .Property("OnClick", &TControl::SetOnClick)
      .Property("OnDblClick", &TControl::SetOnDblClick)
      .Property("OnMouseMove", &TControl::SetOnMouseMove)
      .Property("OnMouseDown", &TControl::SetOnMouseDown)
      .Property("OnMouseUp", &TControl::SetOnMouseUp)
      .Ignored("Cursor")
      .Ignored("HelpType")
      .Ignored("HelpKeyword")
      .Ignored("HelpContext")
      .Ignored("Align")
      .Ignored("Anchors")
      .Ignored("PopupMenu");
  RegisterClass<TWinControl>("TWinControl", "TControl")
      .Property("TabOrder", &TWinControl::SetTabOrder)
      .Property("TabStop", &TWinControl::SetTabStop)
      .Property("Ctl3D", &TWinControl::SetCtl3D)
      .Property("ParentCtl3D", &TWinControl::SetParentCtl3D);
  RegisterClass<TGraphicControl>("TGraphicControl", "TControl");
  RegisterClass<TCustomEdit>("TCustomEdit", "TWinControl")
      .Property("Text", &TCustomEdit::SetText)
      .Property("ReadOnly", &TCustomEdit::SetReadOnly)
      .Property("MaxLength", &TCustomEdit::SetMaxLength)
      .Property("BorderStyle", &TCustomEdit::SetBorderStyle)
      .Property("AutoSelect", &TCustomEdit::SetAutoSelect)
      .Property("AutoSize", &TCustomEdit::SetAutoSize)
      .Property("HideSelection", &TCustomEdit::SetHideSelection)
      .Property("OnChange", &TCustomEdit::SetOnChange);
  // Text of a TEdit is found one step up, Left three steps up in TControl.
  RegisterClass<TEdit>("TEdit", "TCustomEdit");
  // Based on TControl, so a stored TabOrder is refused for a label.
  RegisterClass<TLabel>("TLabel", "TControl")
      .Property("Caption", &TLabel::SetCaption)
      .Property("Alignment", &TLabel::SetAlignment)
      .Property("AutoSize", &TLabel::SetAutoSize)
      .Property("Transparent", &TLabel::SetTransparent)
      .Property("WordWrap", &TLabel::SetWordWrap)
      .Property("ShowAccelChar", &TLabel::SetShowAccelChar);
  RegisterClass<TGroupBox>("TGroupBox", "TWinControl").Property("Caption", &TGroupBox::SetCaption);
  RegisterClass<TComboBox>("TComboBox", "TWinControl")
      .Property("Style", &TComboBox::SetStyle)
      .Object("Items", &TComboBox::Items)
      .Property("ItemIndex", &TComboBox::SetItemIndex)
      .Property("Text", &TComboBox::SetText)
      .Property("DropDownCount", &TComboBox::SetDropDownCount)
      .Property("ItemHeight", &TComboBox::SetItemHeight)
      .Property("OnChange", &TComboBox::SetOnChange);
  RegisterClass<TCheckBox>("TCheckBox", "TWinControl")
      .Property("Caption", &TCheckBox::SetCaption)
      .Property("Checked", &TCheckBox::SetChecked)
      .Property("State", &TCheckBox::SetState)
      .Property("AllowGrayed", &TCheckBox::SetAllowGrayed)
      .Property("Alignment", &TCheckBox::SetAlignment);
  // A picture arrives as Glyph.Data: Glyph gives the TBitmap, whose Data entry takes the bytes.
  RegisterClass<TBitBtn>("TBitBtn", "TWinControl")
      .Property("Caption", &TBitBtn::SetCaption)
      .Object("Glyph", &TBitBtn::Glyph)
      .Property("NumGlyphs", &TBitBtn::SetNumGlyphs)
      .Property("Layout", &TBitBtn::SetLayout)
      .Property("Spacing", &TBitBtn::SetSpacing)
      .Property("Margin", &TBitBtn::SetMargin)
      .Property("ModalResult", &TBitBtn::SetModalResult)
      .Property("Default", &TBitBtn::SetDefault);
  // Read falls back on this entry for form classes that are not registered themselves, and throws
  // when it is missing too.
  RegisterClass<TForm>("TForm", "TWinControl")
      .Property("Caption", &TForm::SetCaption)
      .Property("Position", &TForm::SetPosition)
      .Property("ClientWidth", &TForm::SetClientWidth)
      .Property("ClientHeight", &TForm::SetClientHeight)
      .Property("KeyPreview", &TForm::SetKeyPreview)
      .Property("Scaled", &TForm::SetScaled)
      .Property("OldCreateOrder", &TForm::SetOldCreateOrder)
      .Property("PixelsPerInch", &TForm::SetPixelsPerInch)
      .Property("TextHeight", &TForm::SetTextHeight)
      .Property("OnCreate", &TForm::SetOnCreate)
      .Property("OnShow", &TForm::SetOnShow)
      .Property("OnHide", &TForm::SetOnHide)
      .Property("OnClose", &TForm::SetOnClose);
}

} // namespace toolkit
