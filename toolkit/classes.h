// The object model of the toolkit: objects with a class name, objects that copy
// themselves by Assign/AssignTo, components that own components, string lists.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// A set of values of an enumeration with at most 64 values, as the toolkit's
// properties hold them (font styles, shift state, component state):
//   TSet<TFontStyle>{fsBold, fsItalic}.Contains(fsBold) -> true
//   (TSet<TFontStyle>{fsBold} + TSet<TFontStyle>{fsItalic}) == TSet<TFontStyle>{fsBold, fsItalic}
//   TSet<TFontStyle>{}.Empty() -> true
template <class E> class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Items) {
    for (E Item : Items) Include(Item);
  }
  constexpr bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
  constexpr TSet& Include(E Item) {
    FBits |= Bit(Item);
    return *this;
  }
  constexpr TSet& Exclude(E Item) {
    FBits &= ~Bit(Item);
    return *this;
  }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint64_t Bits() const { return FBits; }
  static constexpr TSet FromBits(uint64_t Bits) {
    TSet S;
    S.FBits = Bits;
    return S;
  }
  friend constexpr TSet operator+(TSet A, TSet B) { return FromBits(A.FBits | B.FBits); }
  friend constexpr TSet operator-(TSet A, TSet B) { return FromBits(A.FBits & ~B.FBits); }
  friend constexpr TSet operator*(TSet A, TSet B) { return FromBits(A.FBits & B.FBits); }
  friend constexpr bool operator==(TSet A, TSet B) = default;

private:
  static constexpr uint64_t Bit(E Item) { return uint64_t{1} << static_cast<unsigned>(Item); }
  uint64_t FBits = 0;
};

// The root of the toolkit's classes.
class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual ~TObject() = default;
  // The class name as programs and stored form descriptions spell it ("TLabel").
  // Every class of the toolkit and of the components overrides it.
  virtual std::string ClassName() const { return "TObject"; }
};

// An object that can copy the state of another one.
//
// A.Assign(&B) copies B into A. A class that knows how to copy from a source
// overrides Assign and hands other sources to the inherited Assign; the base
// Assign asks the source instead (Source->AssignTo(this)), and the base
// AssignTo gives up with rtl::EConvertError:
//   Font.Assign(&OtherFont)  -> copies the font
//   Font.Assign(&Bitmap)     -> throws "Cannot assign a TBitmap to a TFont"
//   Font.Assign(nullptr)     -> throws "Cannot assign a nil to a TFont"
class TPersistent : public TObject {
public:
  std::string ClassName() const override { return "TPersistent"; }
  virtual void Assign(TPersistent* Source);
  virtual void AssignTo(TPersistent* Dest);
};

// Raised for a wrong component name or list index.
class EComponentError : public std::runtime_error {
public:
  explicit EComponentError(const std::string& Message) : std::runtime_error(Message) {}
};

enum TComponentStateItem : uint8_t { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateItem>;

// A component: has a name, belongs to an owner that destroys it, and owns the
// components created with it as their owner.
//
// A component whose owner is in design mode is in design mode from the base
// constructor on, so a derived constructor can already test
// ComponentState().Contains(csDesigning).
class TComponent : public TPersistent {
public:
  explicit TComponent(TComponent* AOwner);
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  // Destroys the owned components (the last created first), then leaves the owner.
  ~TComponent() override;
  std::string ClassName() const override { return "TComponent"; }

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  // Throws EComponentError for an index out of range.
  TComponent* Components(int Index) const;
  // The owned component of that name (ASCII case-insensitive), or nullptr.
  TComponent* FindComponent(std::string_view AName) const;

  const std::string& Name() const { return FName; }
  // Throws EComponentError when the name is no identifier or another
  // component of the same owner has it already.
  virtual void SetName(std::string_view AName);
  int64_t Tag() const { return FTag; }
  void SetTag(int64_t Value) { FTag = Value; }

  TComponentState ComponentState() const { return FComponentState; }
  // Enters or leaves design mode, together with every owned component.
  void SetDesigning(bool Value);

  // The form reader brackets its work with these: BeginLoading raises
  // csLoading and csReading before the stored properties are written; Loaded,
  // called once for every component after the whole description is read,
  // lowers them. A class that overrides Loaded calls the inherited one first.
  void BeginLoading();
  virtual void Loaded();

protected:
  // Destroys every owned component now, the last created first.
  void DestroyComponents();

private:
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::string FName;
  int64_t FTag = 0;
  TComponentState FComponentState;
};

// A list of strings (the items of a combo box, for example). Changed() runs
// after every change, so that a derived list can follow the changes.
class TStrings : public TPersistent {
public:
  std::string ClassName() const override { return "TStrings"; }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Throws EComponentError "List index out of bounds (N)".
  const std::string& Strings(int Index) const;
  const std::string& operator[](int Index) const { return Strings(Index); }
  const std::vector<std::string>& Items() const { return FItems; }
  // Replaces all strings at once (the stored form of a list).
  void SetItems(std::vector<std::string> Items);
  int Add(std::string_view S);
  void Insert(int Index, std::string_view S);
  void Delete(int Index);
  void Clear();
  // The index of the first string equal to S (ASCII case-insensitive), or -1.
  int IndexOf(std::string_view S) const;
  void Assign(TPersistent* Source) override;

protected:
  virtual void Changed() {}

private:
  void CheckIndex(int Index, int Limit) const;
  std::vector<std::string> FItems;
};

// ASCII case-insensitive comparison of identifiers.
bool SameText(std::string_view A, std::string_view B);
// True when S is an identifier: a letter or '_', then letters, digits or '_'.
bool IsValidIdent(std::string_view S);

} // namespace toolkit
