/*
 * Implements ownership, naming and copying for the toolkit's objects, and the string list. A
 * component enters its owner's list on construction and leaves it in its destructor, so deleting
 * an owner unwinds the whole tree below it. Copying goes from Assign on the target to AssignTo on
 * the source, and ends in an exception when neither side handles the other. String list edits
 * check their index first, then alter the items, then call Changed, so a rejected index leaves the
 * list untouched and unreported.
 */
#include "toolkit/classes.h"

#include "rtl/ascii.h"
#include "rtl/errors.h"

#include <algorithm>

namespace toolkit {

namespace {

bool IsIdentStart(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; }

} // namespace

bool SameText(std::string_view A, std::string_view B) {
  return rtl::EqualIgnoringAsciiCase(A, B);
}

bool IsValidIdent(std::string_view S) {
  if (S.empty() || !IsIdentStart(S[0])) return false;
  return std::all_of(S.begin() + 1, S.end(),
                     [](char C) { return IsIdentStart(C) || (C >= '0' && C <= '9'); });
}

// --- TPersistent

void TPersistent::Assign(TPersistent* Source) {
  if (Source == nullptr) throw rtl::EConvertError("Cannot assign a nil to a " + ClassName());
  Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) {
  throw rtl::EConvertError("Cannot assign a " + ClassName() + " to a " +
                           (Dest != nullptr ? Dest->ClassName() : std::string("nil")));
}

// --- TComponent

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner == nullptr) return;
  if (AOwner->FComponentState.Contains(csDesigning)) FComponentState.Include(csDesigning);
  AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  FComponentState.Include(csDestroying);
  DestroyComponents();
  if (FOwner != nullptr) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  // Set here as well as in the destructor, because a derived destructor such as TWinControl's
  // calls this before the base destructor runs, and RemoveControl tests the flag.
  FComponentState.Include(csDestroying);
  // The list shrinks during each delete, so the last element is fetched afresh every time instead
  // of iterating.
  while (!FComponents.empty()) {
    TComponent* Last = FComponents.back();
    delete Last; // leaves this list in its destructor
  }
}

void TComponent::InsertComponent(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  auto It = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (It != FComponents.end()) FComponents.erase(It);
  AComponent->FOwner = nullptr;
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EComponentError("List index out of bounds (" + std::to_string(Index) + ")");
  return FComponents[static_cast<size_t>(Index)];
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
  // Unnamed components hold an empty name, so an empty search would otherwise match the first of
  // them.
  if (AName.empty()) return nullptr;
  for (TComponent* C : FComponents)
    if (SameText(C->FName, AName)) return C;
  return nullptr;
}

void TComponent::SetName(std::string_view AName) {
  // This comparison is exact while FindComponent ignores case: renaming "ok" to "OK" gets past it,
  // finds this same component below and is accepted.
  if (AName == FName) return;
  if (!AName.empty() && !IsValidIdent(AName))
    throw EComponentError("'" + std::string(AName) + "' is not a valid component name");
  if (FOwner != nullptr && !AName.empty()) {
    TComponent* Other = FOwner->FindComponent(AName);
    if (Other != nullptr && Other != this)
      throw EComponentError("A component named " + std::string(AName) + " already exists");
  }
  FName = AName;
}

void TComponent::SetDesigning(bool Value) {
  if (Value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  for (TComponent* C : FComponents) C->SetDesigning(Value);
}

void TComponent::BeginLoading() { FComponentState.Include(csLoading).Include(csReading); }

void TComponent::Loaded() { FComponentState.Exclude(csLoading).Exclude(csReading); }

// --- TStrings

void TStrings::CheckIndex(int Index, int Limit) const {
  // Limit is the highest index allowed, inclusive. With 3 strings, reading passes 2 and rejects
  // index 3, while Insert passes 3 and may append. On an empty list reading passes -1, which
  // rejects every index.
  if (Index < 0 || Index > Limit)
    throw EComponentError("List index out of bounds (" + std::to_string(Index) + ")");
}

const std::string& TStrings::Strings(int Index) const {
  CheckIndex(Index, Count() - 1);
  return FItems[static_cast<size_t>(Index)];
}

void TStrings::SetItems(std::vector<std::string> Items) {
  FItems = std::move(Items);
  Changed();
}

int TStrings::Add(std::string_view S) {
  FItems.emplace_back(S);
  Changed();
  return Count() - 1;
}

void TStrings::Insert(int Index, std::string_view S) {
  CheckIndex(Index, Count());
  FItems.emplace(FItems.begin() + Index, S);
  Changed();
}

void TStrings::Delete(int Index) {
  CheckIndex(Index, Count() - 1);
  FItems.erase(FItems.begin() + Index);
  Changed();
}

void TStrings::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

int TStrings::IndexOf(std::string_view S) const {
  for (size_t I = 0; I < FItems.size(); ++I)
    if (SameText(FItems[I], S)) return static_cast<int>(I);
  return -1;
}

void TStrings::Assign(TPersistent* Source) {
  if (auto* Other = dynamic_cast<TStrings*>(Source)) {
    if (Other != this) SetItems(Other->FItems);
    return;
  }
  // A null Source also fails the cast and arrives here, where the base throws.
  TPersistent::Assign(Source);
}

} // namespace toolkit
