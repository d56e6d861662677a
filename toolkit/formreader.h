// The class registry and the reader of stored form descriptions.
//
// The reader creates each object of a description (ParseFormText, formtext.h)
// through the registry by its class name, with the form as owner and the
// enclosing control as parent (both before any stored property is written),
// hands it to the form's field of the same name, and writes its stored
// properties one by one, in stored order, through the same setters that
// program code uses. Event properties name handlers that the form class
// registered (TForm::Handler). Dotted names (Font.Height, Glyph.Data,
// Items.Strings) write a property of a sub-object.
//
// Registering a component class with its properties (a class inherits the
// properties of its registered base; do it once at start-up, before creating
// forms, since static initialisers in static libraries may be dropped):
//
//   void numio::RegisterClasses() {
//     toolkit::RegisterStandardClasses();
//     toolkit::RegisterEnum<TInFormat, InFormatCount>({"itExp", "itFloat", ..., "itDynamic"});
//     toolkit::RegisterClass<TNumIO>("TNumIO", "TCustomEdit")
//         .Hide("MaxLength")                                // inherited, but not stored for TNumIO
//         .Property("Beep", &TNumIO::SetBeep)               // bool: True / False
//         .Property("InputFormat", &TNumIO::SetInputFormat) // enumeration: by its registered names
//         .Property("RangeHigh", &TNumIO::SetRangeHigh)     // double: 20000, -1.7E308
//         .Property("FixPointDecPlaces", &TNumIO::SetFixPointDecPlaces); // int: range-checked
//   }
//
// A class lists only its own properties; the reader finds the others in the
// registered bases (TNumIO's Text in TCustomEdit, TabOrder in TWinControl,
// Left and Font in TControl, Tag in TComponent). Hide() withdraws an
// inherited one: a description that names it fails as for any unknown
// property ("TNumIO has no property MaxLength").
//
// Property() takes a setter void (C::*)(A) of the class or a base, and reads
// the stored value by A: bool; an integer type (range-checked); a floating
// type (from an integer or a real; out of range is an error); std::string or
// std::string_view (a quoted string); an enumeration with registered names
// (an identifier); TSet<E> ([a, b]); std::vector<std::string> (a list);
// std::vector<uint8_t> (binary data); a std::function (an event: the
// identifier names a form handler of exactly that function type). Color()
// reads a TColor from a number or a colour name; Object() makes a sub-object
// whose registered class gives the properties of dotted names; Custom()
// takes any writer; Ignored() accepts a property that has no effect here
// (the toolkit's controls accept Cursor, HelpType, HelpKeyword, HelpContext,
// Align, Anchors and PopupMenu that way).
#pragma once

#include "toolkit/classes.h"
#include "toolkit/formtext.h"
#include "toolkit/graphics.h"

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace toolkit {

class TForm;

// What a property writer may need besides the value: the form being read
// (whose handlers events name).
struct TReadContext {
  TForm* Form = nullptr;
};

// Writes one stored value into an object; throws (any std::exception) with
// a message that says what is wrong with the value. The reader adds the line
// and the property.
using TPropertyWriter =
    std::function<void(TPersistent* Target, const TFormValue& Value, const TReadContext& Context)>;

// A registered class: its name, its base, how to create it (components) and
// its stored properties.
class TClassInfo {
public:
  struct TProperty {
    std::string Name;
    TPropertyWriter Write;                         // a value property
    std::function<TPersistent*(TPersistent*)> Get; // a sub-object property
    std::type_index ObjectType = typeid(void);     // the sub-object's class
    bool Hidden = false;                           // withdraws the inherited one
  };
  using TFactory = std::function<TComponent*(TComponent* Owner)>;

  const std::string& Name() const { return FName; }
  const TClassInfo* Base() const { return FBase; }
  bool CanCreate() const { return static_cast<bool>(FCreate); }
  TComponent* Create(TComponent* Owner) const { return FCreate(Owner); }
  bool InheritsFrom(const TClassInfo& Other) const;
  // The property of this class or of a base (ASCII case-insensitive), or
  // nullptr (also when this class or a base between hides it).
  const TProperty* FindProperty(std::string_view PropertyName) const;

  // Internal (registration).
  void Reset(const TClassInfo* Base, TFactory Create);
  void Add(TProperty Property);
  void Hide(std::string PropertyName);

private:
  std::string FName;
  const TClassInfo* FBase = nullptr;
  TFactory FCreate;
  std::vector<TProperty> FProperties;
  friend TClassInfo& RegisterClassInfo(std::string, std::string_view, std::type_index, TClassInfo::TFactory);
};

// The registered class of that name (ASCII case-insensitive), or nullptr.
const TClassInfo* FindClass(std::string_view Name);
// The registered class of a C++ type, or nullptr.
const TClassInfo* FindClass(std::type_index Type);

// Registers (or registers anew, with no properties yet) a class under Name,
// with the properties of the registered class BaseName. Throws
// std::logic_error when BaseName is given but not registered.
TClassInfo& RegisterClassInfo(std::string Name, std::string_view BaseName, std::type_index Type,
                              TClassInfo::TFactory Create);

// The registered names of an enumeration's values, or nullptr.
const std::vector<std::pair<std::string, int64_t>>* EnumNames(std::type_index Type);
void RegisterEnumNames(std::type_index Type, std::vector<std::pair<std::string, int64_t>> Names);

// Registers the names under which stored descriptions hold the values of an
// enumeration E whose values are 0 .. Count - 1: the name of value I at index
// I. A list of another length does not compile, so a value added to E
// without its name (and its count raised) is found at build time:
//   RegisterEnum<TAlignment, taCenter + 1>({"taLeftJustify", "taRightJustify", "taCenter"});
//   RegisterEnum<TAlignment, taCenter + 1>({"taLeftJustify", "taRightJustify"}); // does not compile
template <class E, int Count, size_t N> void RegisterEnum(const char* const (&Names)[N]) {
  static_assert(std::is_enum_v<E>);
  static_assert(Count > 0 && N == static_cast<size_t>(Count), "one name for every value of the enumeration");
  std::vector<std::pair<std::string, int64_t>> List;
  for (size_t I = 0; I < N; ++I) List.emplace_back(Names[I], static_cast<int64_t>(I));
  RegisterEnumNames(typeid(E), std::move(List));
}

namespace detail {

template <class X> struct TIsSet : std::false_type {};
template <class E> struct TIsSet<TSet<E>> : std::true_type { using Enum = E; };
template <class X> struct TIsFunction : std::false_type {};
template <class S> struct TIsFunction<std::function<S>> : std::true_type {};

// The value-reading helpers of Property(); each throws rtl::EConvertError.
[[noreturn]] void ThrowKind(const char* Needed, const TFormValue& Value);
[[noreturn]] void ThrowRange(const TFormValue& Value);
bool ReadBool(const TFormValue& Value);
long double ReadNumber(const TFormValue& Value);
int64_t ReadEnum(std::type_index Type, const TFormValue& Value);
uint64_t ReadSetBits(std::type_index Type, const TFormValue& Value);
TColor ReadColor(const TFormValue& Value);
const std::any* FindFormHandler(const TReadContext& Context, const TFormValue& Value);
[[noreturn]] void ThrowHandlerType(const TFormValue& Value);

// Converts a stored value to the setter's argument type A.
template <class A> A ReadValue(const TFormValue& Value, const TReadContext& Context) {
  using V = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<V, bool>) {
    return ReadBool(Value);
  } else if constexpr (std::is_enum_v<V>) {
    return static_cast<V>(ReadEnum(typeid(V), Value));
  } else if constexpr (TIsSet<V>::value) {
    return V::FromBits(ReadSetBits(typeid(typename TIsSet<V>::Enum), Value));
  } else if constexpr (std::is_integral_v<V>) {
    if (Value.Kind != TFormValue::vkInteger) ThrowKind("an integer", Value);
    if (!std::in_range<V>(Value.Integer)) ThrowRange(Value);
    return static_cast<V>(Value.Integer);
  } else if constexpr (std::is_floating_point_v<V>) {
    const long double X = ReadNumber(Value);
    if (!(X >= -static_cast<long double>(std::numeric_limits<V>::max()) &&
          X <= static_cast<long double>(std::numeric_limits<V>::max())))
      ThrowRange(Value);
    return static_cast<V>(X);
  } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) {
    if (Value.Kind != TFormValue::vkString) ThrowKind("a string", Value);
    return V(Value.Text);
  } else if constexpr (std::is_same_v<V, std::vector<std::string>>) {
    if (Value.Kind != TFormValue::vkList) ThrowKind("a list of strings", Value);
    return Value.Items;
  } else if constexpr (std::is_same_v<V, std::vector<uint8_t>> ||
                       std::is_same_v<V, std::span<const uint8_t>>) {
    if (Value.Kind != TFormValue::vkBinary) ThrowKind("binary data", Value);
    return V(Value.Bytes);
  } else if constexpr (TIsFunction<V>::value) {
    const std::any* Handler = FindFormHandler(Context, Value);
    const V* Typed = std::any_cast<V>(Handler);
    if (Typed == nullptr) ThrowHandlerType(Value);
    return *Typed;
  } else {
    static_assert(sizeof(V) == 0, "no stored form for this property type; use Custom()");
  }
}

} // namespace detail

// Adds the properties of one registered class; see the top of this file.
template <class T> class TClassBuilder {
public:
  explicit TClassBuilder(TClassInfo& Info) : FInfo(Info) {}

  template <class C, class A> TClassBuilder& Property(std::string Name, void (C::*Setter)(A)) {
    static_assert(std::is_base_of_v<C, T>, "the setter belongs to the class or a base");
    FInfo.Add({std::move(Name),
               [Setter](TPersistent* Target, const TFormValue& Value, const TReadContext& Context) {
                 (static_cast<T*>(Target)->*Setter)(detail::ReadValue<A>(Value, Context));
               },
               {},
               typeid(void)});
    return *this;
  }
  template <class C> TClassBuilder& Color(std::string Name, void (C::*Setter)(TColor)) {
    static_assert(std::is_base_of_v<C, T>, "the setter belongs to the class or a base");
    FInfo.Add({std::move(Name),
               [Setter](TPersistent* Target, const TFormValue& Value, const TReadContext&) {
                 (static_cast<T*>(Target)->*Setter)(detail::ReadColor(Value));
               },
               {},
               typeid(void)});
    return *this;
  }
  // A sub-object (Font, Glyph, Items) whose class O is registered.
  template <class C, class O> TClassBuilder& Object(std::string Name, O& (C::*Getter)()) {
    static_assert(std::is_base_of_v<C, T>, "the getter belongs to the class or a base");
    static_assert(std::is_base_of_v<TPersistent, O>, "a sub-object is a TPersistent");
    FInfo.Add(
        {std::move(Name),
         {},
         [Getter](TPersistent* Target) -> TPersistent* { return &(static_cast<T*>(Target)->*Getter)(); },
         typeid(O)});
    return *this;
  }
  TClassBuilder& Custom(std::string Name, std::function<void(T& Target, const TFormValue& Value)> Writer) {
    FInfo.Add({std::move(Name),
               [Writer = std::move(Writer)](TPersistent* Target, const TFormValue& Value,
                                            const TReadContext&) { Writer(*static_cast<T*>(Target), Value); },
               {},
               typeid(void)});
    return *this;
  }
  TClassBuilder& Ignored(std::string Name) {
    FInfo.Add(
        {std::move(Name), [](TPersistent*, const TFormValue&, const TReadContext&) {}, {}, typeid(void)});
    return *this;
  }
  // Withdraws a property of a registered base: stored descriptions of this
  // class (and of classes derived from it) may not name it. Throws
  // std::logic_error when no base has it.
  TClassBuilder& Hide(std::string Name) {
    FInfo.Hide(std::move(Name));
    return *this;
  }

private:
  TClassInfo& FInfo;
};

// Registers class T under Name (replacing an earlier registration of that
// name), inheriting the properties of the registered class BaseName. A
// component class that can be constructed from its owner gets a factory, so
// that descriptions can create it; other classes (abstract ones, sub-object
// classes like TFont) only lend their properties.
template <class T> TClassBuilder<T> RegisterClass(std::string Name, std::string_view BaseName = {}) {
  static_assert(std::is_base_of_v<TPersistent, T>);
  TClassInfo::TFactory Create;
  if constexpr (std::is_base_of_v<TComponent, T> && !std::is_abstract_v<T> &&
                std::is_constructible_v<T, TComponent*>)
    Create = [](TComponent* Owner) -> TComponent* { return new T(Owner); };
  return TClassBuilder<T>(RegisterClassInfo(std::move(Name), BaseName, typeid(T), std::move(Create)));
}

// Registers the toolkit's classes (TFont, TBitmap, TStrings, TControl,
// TWinControl, TGraphicControl, TCustomEdit, TEdit, TLabel, TGroupBox,
// TComboBox, TCheckBox, TBitBtn, TForm) with their stored properties, and
// the names of the toolkit's enumerations. Calling it again does no harm.
void RegisterStandardClasses();

// Reads a stored description into Form (what TForm::ReadDescription does):
// the top-level object's properties go to Form itself, its objects become
// components owned by Form. On an error (EFormError, with the line) the
// components created so far are destroyed again and their fields emptied.
void ReadForm(TForm& Form, std::string_view Text);
void ReadForm(TForm& Form, const TFormObject& Root);

} // namespace toolkit
