#include "toolkit/stdctrls.h"

#include "toolkit/cp1252.h"
#include "toolkit/qtbridge_p.h"
#include "toolkit/widgets_p.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace toolkit {

namespace {

// Characters (code points) in front of a UTF-16 index: the edit control
// counts characters, Qt counts UTF-16 units.
int CharsBefore(const QString& Text, qsizetype Index) {
  int Count = 0;
  for (qsizetype I = 0; I < Index && I < Text.size(); ++I)
    if (!Text[I].isLowSurrogate() || I == 0 || !Text[I - 1].isHighSurrogate()) ++Count;
  return Count;
}

// The UTF-16 index in front of character number Chars (limited to the end).
int IndexOfChar(const QString& Text, int Chars) {
  qsizetype I = 0;
  for (int N = 0; N < Chars && I < Text.size(); ++N)
    I += (Text[I].isHighSurrogate() && I + 1 < Text.size() && Text[I + 1].isLowSurrogate()) ? 2 : 1;
  return static_cast<int>(I);
}

int CharCount(const QString& Text) { return CharsBefore(Text, Text.size()); }

// A caption as shown: '&' before a letter marks a shortcut and is dropped,
// "&&" shows one '&'.
QString WithoutAccelMarks(const QString& Text) {
  QString Result;
  for (qsizetype I = 0; I < Text.size(); ++I) {
    if (Text[I] == u'&' && I + 1 < Text.size())
      ++I;
    else if (Text[I] == u'&')
      continue;
    Result.append(Text[I]);
  }
  return Result;
}

void SetPaletteColor(QWidget* W, QPalette::ColorRole Role, TColor Color) {
  QPalette P = W->palette();
  P.setColor(Role, detail::ToQColor(Color));
  W->setPalette(P);
}

// The look an edit box starts with: a tab stop, the window colour, Width x 21.
void StartAsEditBox(TWinControl& Box, int Width) {
  Box.SetTabStop(true);
  Box.SetParentColor(false);
  Box.SetColor(clWindow);
  Box.SetBounds(0, 0, Width, 21);
}

} // namespace

// --- TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner)
    : TWinControl(AOwner, detail::MakeWidget<detail::TControlWidget<QLineEdit>>()),
      FSignals(std::make_unique<QObject>()) {
  QLineEdit* E = Edit();
  E->setMaxLength(NoMaxLength); // Qt's default would cut texts at 32767 characters
  QObject::connect(E, &QLineEdit::textEdited, FSignals.get(), [this](const QString&) { FModified = true; });
  QObject::connect(E, &QLineEdit::textChanged, FSignals.get(), [this](const QString&) {
    const detail::TQtCallScope Scope; // OnChange may destroy this control or its form
    TextChangedByWidget();
  });
  StartAsEditBox(*this, 121);
}

TCustomEdit::~TCustomEdit() = default;

QLineEdit* TCustomEdit::Edit() const { return static_cast<QLineEdit*>(LiveWidget()); }

void TCustomEdit::WidgetDestroying() {
  FLastText = QStringToCp1252(static_cast<QLineEdit*>(Widget())->text());
  TWinControl::WidgetDestroying();
}

std::string TCustomEdit::Text() const {
  if (WidgetDestroyed()) return FLastText;
  return QStringToCp1252(Edit()->text());
}

void TCustomEdit::SetText(std::string_view Value) {
  if (WidgetDestroyed() && Value == FLastText) return; // no change: nothing to refuse
  const QString New = Cp1252ToQString(Value);
  if (New == Edit()->text()) return;
  PutText([&New](QLineEdit* E) { E->setText(New); });
}

void TCustomEdit::PutText(const std::function<void(QLineEdit*)>& Put) {
  QLineEdit* E = Edit();
  const int Caret = SelStart();
  ++FSettingText;
  FChangedWhileSetting = false;
  Put(E);
  --FSettingText;
  // Qt puts the caret at the end; the toolkit keeps it where it was.
  E->setCursorPosition(IndexOfChar(E->text(), Caret));
  const bool Changed = FChangedWhileSetting;
  FChangedWhileSetting = false;
  if (Changed) Change();
}

namespace {

// Turns E's text into New as an edit in its undo history: only the middle
// that differs is replaced. New has no surrogates, so neither end of it
// falls inside a surrogate pair of E's text.
void ReplaceMiddle(QLineEdit* E, const QString& New) {
  const QString Now = E->text();
  if (Now == New) return;
  qsizetype Head = 0;
  while (Head < Now.size() && Head < New.size() && Now[Head] == New[Head]) ++Head;
  qsizetype Tail = 0;
  while (Tail < Now.size() - Head && Tail < New.size() - Head &&
         Now[Now.size() - 1 - Tail] == New[New.size() - 1 - Tail])
    ++Tail;
  E->setSelection(static_cast<int>(Head), static_cast<int>(Now.size() - Head - Tail));
  E->insert(New.mid(Head, New.size() - Head - Tail));
}

} // namespace

void TCustomEdit::RestoreText(std::string_view Value) { PutThroughHistory(Value); }

void TCustomEdit::EditText(std::string_view Value) { PutThroughHistory(Value); }

void TCustomEdit::PutThroughHistory(std::string_view Value) {
  if (WidgetDestroyed()) {
    SetText(Value);
    return;
  }
  const QString New = Cp1252ToQString(Value);
  if (New == Edit()->text()) return;
  PutText([&New](QLineEdit* E) {
    // Qt's undo takes back the last step: the edit just made, together with
    // the edits of the same kind just before it that Qt merges into one step
    // (typed characters). From what those held, New follows as one edit of
    // its own, which leaves the history as it was before that step.
    if (E->isUndoAvailable() && !E->isReadOnly()) {
      E->undo();
      ReplaceMiddle(E, New);
    }
    // Without a history (a text set by program code) or where the control
    // would not take the text (a lowered MaxLength), it is set outright.
    if (E->text() != New) E->setText(New);
  });
}

void TCustomEdit::TextChangedByWidget() {
  if (FSettingText > 0) {
    // SetText calls Change itself, once the caret is back in place.
    FChangedWhileSetting = true;
    return;
  }
  Change();
}

void TCustomEdit::Change() {
  if (FOnChange) FOnChange(this);
}

int TCustomEdit::SelStart() const {
  const QLineEdit* E = Edit();
  const int Index = E->hasSelectedText() ? E->selectionStart() : E->cursorPosition();
  return CharsBefore(E->text(), Index);
}

void TCustomEdit::SetSelStart(int Value) {
  QLineEdit* E = Edit();
  if (Value < 0) {
    E->deselect();
    return;
  }
  E->setCursorPosition(IndexOfChar(E->text(), Value));
}

int TCustomEdit::SelLength() const { return CharCount(Edit()->selectedText()); }

void TCustomEdit::SetSelLength(int Value) {
  QLineEdit* E = Edit();
  const int Start = IndexOfChar(E->text(), SelStart());
  const int End = IndexOfChar(E->text(), SelStart() + std::max(Value, 0));
  E->setSelection(Start, End - Start);
}

std::string TCustomEdit::SelText() const { return QStringToCp1252(Edit()->selectedText()); }

void TCustomEdit::SelectAll() { Edit()->selectAll(); }

bool TCustomEdit::ReadOnly() const { return Edit()->isReadOnly(); }

void TCustomEdit::SetReadOnly(bool Value) { Edit()->setReadOnly(Value); }

int TCustomEdit::MaxLength() const {
  const int Max = Edit()->maxLength();
  return Max == NoMaxLength ? 0 : Max;
}

void TCustomEdit::SetMaxLength(int Value) { Edit()->setMaxLength(Value <= 0 ? NoMaxLength : Value); }

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  FBorderStyle = Value;
  Edit()->setFrame(Value != bsNone);
}

bool TCustomEdit::CanUndo() const { return Edit()->isUndoAvailable(); }

void TCustomEdit::Undo() { Edit()->undo(); }

void TCustomEdit::CutToClipboard() { Edit()->cut(); }

void TCustomEdit::CopyToClipboard() { Edit()->copy(); }

void TCustomEdit::PasteFromClipboard() { Edit()->paste(); }

void TCustomEdit::ColorChanged() {
  TWinControl::ColorChanged();
  if (QWidget* W = WidgetIfAny()) SetPaletteColor(W, QPalette::Base, Color());
}

// --- TLabel

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, detail::MakeWidget<detail::TControlWidget<QLabel>>()) {
  QLabel* L = Label();
  L->setTextFormat(Qt::PlainText);
  L->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetBounds(0, 0, 65, 17);
}

// The caption, alignment and word wrap are the label's own; without its
// widget (destroyed by Qt) they are kept and not shown.
QLabel* TLabel::Label() const { return static_cast<QLabel*>(WidgetIfAny()); }

void TLabel::ShowCaption() {
  if (Label() == nullptr) return;
  const QString Text = Cp1252ToQString(FCaption);
  Label()->setText(FShowAccelChar ? WithoutAccelMarks(Text) : Text);
}

void TLabel::SetCaption(std::string_view Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  ShowCaption();
  AdjustBounds();
}

void TLabel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  const Qt::Alignment H = Value == taRightJustify ? Qt::AlignRight
                          : Value == taCenter     ? Qt::AlignHCenter
                                                  : Qt::AlignLeft;
  if (Label() != nullptr) Label()->setAlignment(H | Qt::AlignTop);
}

void TLabel::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  AdjustBounds();
}

void TLabel::SetTransparent(bool Value) {
  FTransparent = Value;
  ColorChanged();
}

void TLabel::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  if (Label() != nullptr) Label()->setWordWrap(Value);
  AdjustBounds();
}

void TLabel::SetShowAccelChar(bool Value) {
  if (Value == FShowAccelChar) return;
  FShowAccelChar = Value;
  ShowCaption();
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  if (!FAutoSize || ComponentState().Contains(csLoading) || Label() == nullptr) return;
  const QFontMetrics Metrics(Label()->font());
  const QString Text = Label()->text();
  int NewWidth;
  int NewHeight;
  if (FWordWrap) {
    const QRect R = Metrics.boundingRect(QRect(0, 0, std::max(Width(), 1), 100000), Qt::TextWordWrap, Text);
    NewWidth = Width();
    NewHeight = R.height();
  } else {
    NewWidth = Metrics.horizontalAdvance(Text);
    NewHeight = Metrics.height();
  }
  const int NewLeft =
      FAlignment == taRightJustify ? detail::ClampToInt(int64_t{Left()} + Width() - NewWidth) : Left();
  SetBounds(NewLeft, Top(), NewWidth, NewHeight);
}

void TLabel::Loaded() {
  TControl::Loaded();
  AdjustBounds();
}

void TLabel::FontChanged() {
  TControl::FontChanged();
  AdjustBounds();
}

// --- TGroupBox

TGroupBox::TGroupBox(TComponent* AOwner)
    : TWinControl(AOwner, detail::MakeWidget<detail::TControlWidget<QGroupBox>>()) {
  // The caption sits on the frame's top line, so that controls placed near
  // the top of the box keep clear of the frame.
  Widget()->setStyleSheet(
      QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 0.5em; }"
                     "QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0px; }"));
  SetBounds(0, 0, 185, 105);
}

void TGroupBox::SetCaption(std::string_view Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  if (QWidget* W = WidgetIfAny()) static_cast<QGroupBox*>(W)->setTitle(Cp1252ToQString(FCaption));
}

// --- TComboBox

// The items of a combo box: every change goes to the Qt list at once.
class TComboBox::TComboItems : public TStrings {
public:
  explicit TComboItems(TComboBox* Owner) : FOwner(Owner) {}

protected:
  void Changed() override { FOwner->ItemsChanged(); }

private:
  TComboBox* FOwner;
};

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner, detail::MakeWidget<detail::TControlWidget<QComboBox>>()),
      FItems(std::make_unique<TComboItems>(this)), FSignals(std::make_unique<QObject>()) {
  QComboBox* C = Combo();
  // activated is sent for the user's choices only, never for setCurrentIndex.
  QObject::connect(C, &QComboBox::activated, FSignals.get(), [this](int) {
    const detail::TQtCallScope Scope;
    Change();
  });
  C->setEditable(true);
  ConnectEditor();
  StartAsEditBox(*this, 145);
}

TComboBox::~TComboBox() = default;

QComboBox* TComboBox::Combo() const { return static_cast<QComboBox*>(LiveWidget()); }

TStrings& TComboBox::Items() { return *FItems; }

void TComboBox::SetStyle(TComboBoxStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  if (WidgetDestroyed()) return;
  const bool Editable = Value == csDropDown || Value == csSimple;
  QComboBox* C = Combo();
  if (Editable == C->isEditable()) return;
  const int Index = C->currentIndex();
  C->setEditable(Editable);
  C->setCurrentIndex(Index);
  if (Editable) ConnectEditor();
}

void TComboBox::ConnectEditor() {
  // textEdited is sent for the user's typing only.
  QObject::connect(Combo()->lineEdit(), &QLineEdit::textEdited, FSignals.get(), [this](const QString&) {
    const detail::TQtCallScope Scope;
    Change();
  });
}

void TComboBox::ItemsChanged() {
  if (WidgetDestroyed()) return; // the items are the combo box's own
  QComboBox* C = Combo();
  const int Index = C->currentIndex();
  const QString Selected = C->currentText();
  const QString Typed = C->isEditable() ? C->currentText() : QString();
  C->clear();
  for (const std::string& S : FItems->Items()) C->addItem(Cp1252ToQString(S));
  // The selected item stays selected while it is in the list.
  int Keep = -1;
  if (Index >= 0)
    Keep = (Index < C->count() && C->itemText(Index) == Selected) ? Index : C->findText(Selected);
  C->setCurrentIndex(Keep);
  if (C->isEditable() && Keep < 0) C->setEditText(Typed);
}

int TComboBox::ItemIndex() const { return Combo()->currentIndex(); }

void TComboBox::SetItemIndex(int Value) {
  QComboBox* C = Combo();
  C->setCurrentIndex(Value >= 0 && Value < C->count() ? Value : -1);
}

std::string TComboBox::Text() const { return QStringToCp1252(Combo()->currentText()); }

void TComboBox::SetText(std::string_view Value) {
  QComboBox* C = Combo();
  const QString Q = Cp1252ToQString(Value);
  if (C->isEditable()) {
    C->setEditText(Q);
  } else {
    C->setCurrentIndex(C->findText(Q, Qt::MatchFixedString));
  }
}

int TComboBox::DropDownCount() const { return Combo()->maxVisibleItems(); }

void TComboBox::SetDropDownCount(int Value) { Combo()->setMaxVisibleItems(std::max(Value, 1)); }

void TComboBox::Change() {
  if (FOnChange) FOnChange(this);
}

void TComboBox::ColorChanged() {
  TWinControl::ColorChanged();
  if (QWidget* W = WidgetIfAny()) SetPaletteColor(W, QPalette::Base, Color());
}

// --- TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner)
    : TWinControl(AOwner, detail::MakeWidget<detail::TControlWidget<QCheckBox>>()),
      FSignals(std::make_unique<QObject>()) {
  // clicked comes from the user's hand (mouse, space bar), not from setChecked.
  QObject::connect(Box(), &QCheckBox::clicked, FSignals.get(), [this](bool) {
    const detail::TQtCallScope Scope;
    Click();
  });
  SetWidgetReportsClicks(true);
  SetTabStop(true);
  SetBounds(0, 0, 97, 17);
}

TCheckBox::~TCheckBox() = default;

QCheckBox* TCheckBox::Box() const { return static_cast<QCheckBox*>(LiveWidget()); }

void TCheckBox::SetCaption(std::string_view Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  if (!WidgetDestroyed()) Box()->setText(Cp1252ToQString(FCaption));
}

TCheckBoxState TCheckBox::State() const {
  switch (Box()->checkState()) {
  case Qt::Checked:
    return cbChecked;
  case Qt::PartiallyChecked:
    return cbGrayed;
  default:
    return cbUnchecked;
  }
}

void TCheckBox::SetState(TCheckBoxState Value) {
  if (Value == cbGrayed) Box()->setTristate(true);
  Box()->setCheckState(Value == cbChecked  ? Qt::Checked
                       : Value == cbGrayed ? Qt::PartiallyChecked
                                           : Qt::Unchecked);
}

bool TCheckBox::AllowGrayed() const { return Box()->isTristate(); }

void TCheckBox::SetAllowGrayed(bool Value) { Box()->setTristate(Value); }

void TCheckBox::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  if (WidgetDestroyed()) return;
  Box()->setLayoutDirection(Value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

} // namespace toolkit
