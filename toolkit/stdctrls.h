// The standard controls: the edit control base TCustomEdit (and TEdit),
// TLabel, TGroupBox, TComboBox and TCheckBox.
#pragma once

#include "toolkit/controls.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;

namespace toolkit {

enum TBorderStyle : uint8_t { bsNone, bsSingle };

// A single-line edit control (on QLineEdit, with its clipboard, undo and input
// methods).
//
// The change notification: Change() is called synchronously, exactly once,
// after every change of the text, whoever made it: typing, deleting, pasting,
// cutting, undoing, or a program's SetText. It is called before the window is
// shown as well, never for a SetText that leaves the text as it was, and
// never when the window is created. The default Change fires OnChange(this).
// A SetText from inside Change calls Change again at once (re-entrantly), so
// a derived control that corrects its own text sees its own correction come
// back and can absorb it with a flag.
//
// A program's SetText keeps the caret where it was, limited to the new
// length; it drops the selection and the undo history. RestoreText, for a
// derived control that refuses an edit, and EditText, for one that corrects
// an edit it took, keep the history instead.
//
// Texts are Windows-1252. A character typed that Windows-1252 cannot hold
// reads as '?' (no number format takes it), never as a look-alike.
//   SetText("12.5") with the caret at 2 -> text "12.5", caret 2, one Change
//   SetText("12.5") again                -> no Change
//   SetText("1") with the caret at 4     -> caret 1
class TCustomEdit : public TWinControl {
public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;
  std::string ClassName() const override { return "TCustomEdit"; }

  std::string Text() const;
  void SetText(std::string_view Value);

  // The caret position as the number of characters in front of it (the start
  // of the selection when there is one). Writing places the caret there and
  // drops the selection; -1 only drops the selection.
  int SelStart() const;
  void SetSelStart(int Value);
  int SelLength() const;
  // Selects SelLength characters from SelStart on.
  void SetSelLength(int Value);
  std::string SelText() const;
  void SelectAll();

  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  // 0 (the default): no limit, in fact; a paste of any length arrives whole.
  // A limit above 0 is Qt's: typing stops there and a paste is cut to fit.
  int MaxLength() const;
  void SetMaxLength(int Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // Stored for compatibility; the edit control keeps Qt's behaviour.
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) { FAutoSize = Value; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value) { FHideSelection = Value; }

  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  bool CanUndo() const;
  void Undo();
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  // After every change of the text (see above). Fires OnChange(this).
  virtual void Change();

protected:
  // Puts back Value after an edit that the control refuses, as SetText does
  // (one Change, the caret kept) but through the undo history: the refused
  // edit is taken back and the history keeps the edits before it, so that
  // Undo then takes back the last of those. Without a history to take back
  // (a text set by program code) the text is set as SetText sets it.
  //   "12" typed, "5" typed, RestoreText("12"), Undo -> "" (Qt undoes typing
  //   as one step)
  void RestoreText(std::string_view Value);
  // Sets Value after an edit that the control took and corrects, in the
  // same way: the edit and its correction become one step of the undo
  // history, which Undo takes back as one.
  //   "1.23" set, "7" typed, EditText("1.24"), Undo -> "1.23"
  void EditText(std::string_view Value);
  void ColorChanged() override;
  bool FillsBackground() const override { return false; }
  // The edit widget; throws EWidgetDestroyed once Qt destroyed it.
  QLineEdit* Edit() const;
  // Keeps the text: Text() reads it after Qt destroyed the widget (SetText
  // of another text then throws EWidgetDestroyed).
  void WidgetDestroying() override;

private:
  void TextChangedByWidget();
  // A text set by program code, put into the edit by Put: the caret stays
  // where it was (within the new length), and Change follows once when the
  // text changed.
  void PutText(const std::function<void(QLineEdit*)>& Put);
  // RestoreText and EditText: Value through the undo history.
  void PutThroughHistory(std::string_view Value);
  // Qt's maxLength that stands for MaxLength 0, no limit.
  static constexpr int NoMaxLength = std::numeric_limits<int>::max();

  std::unique_ptr<QObject> FSignals;
  std::string FLastText;
  int FSettingText = 0;
  bool FChangedWhileSetting = false;
  TBorderStyle FBorderStyle = bsSingle;
  bool FAutoSelect = true;
  bool FAutoSize = true;
  bool FHideSelection = true;
  bool FModified = false;
  TNotifyEvent FOnChange;
};

// The edit control with everything of TCustomEdit.
class TEdit : public TCustomEdit {
public:
  using TCustomEdit::TCustomEdit;
  std::string ClassName() const override { return "TEdit"; }
};

// A line of text. With AutoSize (the default) the label takes the size of its
// caption when the caption or the font changes (and once after loading); a
// right-justified label keeps its right edge. A label that is not
// Transparent fills its area with its Color. '&' marks a shortcut letter and
// is not shown; "&&" shows one '&'.
class TLabel : public TControl {
public:
  explicit TLabel(TComponent* AOwner);
  std::string ClassName() const override { return "TLabel"; }

  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string_view Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);

  void Loaded() override;

protected:
  void FontChanged() override;
  // A label that is not Transparent fills its area in its own colour.
  bool FillsBackground() const override { return !FTransparent && !ParentColor(); }

private:
  QLabel* Label() const;
  void ShowCaption();
  void AdjustBounds();

  std::string FCaption;
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = true;
  bool FTransparent = false;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
};

// A frame with a caption that holds other controls.
class TGroupBox : public TWinControl {
public:
  explicit TGroupBox(TComponent* AOwner);
  std::string ClassName() const override { return "TGroupBox"; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string_view Value);

private:
  std::string FCaption;
};

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// A drop-down list. In csDropDownList style the user can only choose an
// item; csDropDown and csSimple also take typing.
//
// OnChange fires when the user picks an item (or types, in an editable
// style), never when a program writes ItemIndex or the items. A change of
// the items keeps the selected item selected while it is still in the list,
// else ItemIndex becomes -1.
class TComboBox : public TWinControl {
public:
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;
  std::string ClassName() const override { return "TComboBox"; }

  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  TStrings& Items();
  // -1: no item selected.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  // The selected item's text, or what is typed in an editable style.
  std::string Text() const;
  void SetText(std::string_view Value);
  int DropDownCount() const;
  void SetDropDownCount(int Value);
  // Stored for compatibility; Qt sizes the items by the font.
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value) { FItemHeight = Value; }

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  // After the user picked an item or typed. Fires OnChange(this).
  virtual void Change();

protected:
  void ColorChanged() override;
  bool FillsBackground() const override { return false; }

private:
  class TComboItems;
  QComboBox* Combo() const;
  void ConnectEditor();
  void ItemsChanged();

  std::unique_ptr<TComboItems> FItems;
  std::unique_ptr<QObject> FSignals;
  TComboBoxStyle FStyle = csDropDown;
  int FItemHeight = 16;
  TNotifyEvent FOnChange;
};

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

// A check box. OnClick fires when the user toggles it (by mouse or keyboard),
// not when a program writes Checked or State.
class TCheckBox : public TWinControl {
public:
  explicit TCheckBox(TComponent* AOwner);
  ~TCheckBox() override;
  std::string ClassName() const override { return "TCheckBox"; }

  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string_view Value);
  bool Checked() const { return State() == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const;
  void SetState(TCheckBoxState Value);
  bool AllowGrayed() const;
  void SetAllowGrayed(bool Value);
  // taRightJustify (the default): the caption right of the box;
  // taLeftJustify: left of it.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

private:
  QCheckBox* Box() const;

  std::unique_ptr<QObject> FSignals;
  std::string FCaption;
  TAlignment FAlignment = taRightJustify;
};

} // namespace toolkit
