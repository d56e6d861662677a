#include "toolkit/controls.h"

#include "toolkit/cp1252.h"
#include "toolkit/qtbridge_p.h"
#include "toolkit/widgets_p.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace toolkit {

namespace detail {

namespace {

// How many of the toolkit's handlers for Qt's signals and events run now.
int GQtCallDepth = 0;

} // namespace

TQtCallScope::TQtCallScope() { ++GQtCallDepth; }
TQtCallScope::~TQtCallScope() { --GQtCallDepth; }
bool TQtCallScope::Active() { return GQtCallDepth > 0; }

void CheckGuiThread(const std::string& Subject) {
  const QCoreApplication* App = QCoreApplication::instance();
  if (App == nullptr || qobject_cast<const QApplication*>(App) == nullptr)
    throw ENoApplication(Subject +
                         ": no application object exists; create the TApplication before any control");
  if (QThread::currentThread() != App->thread())
    throw EWrongThread(Subject +
                       ": used from another thread; controls may be made and used only from the GUI "
                       "thread, the one that created the application object");
}

// Passes the real mouse of a control's widget to the control's handlers
// without taking the events away from the widget, and tells the control
// when Qt moved, sized or re-parented the widget. A handler may destroy the
// control: then FControl is nullptr when it returns (and the filter and the
// widget wait for the event loop).
class TControlEventFilter : public QObject {
public:
  explicit TControlEventFilter(TControl* Control) : FControl(Control) {}

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (FControl == nullptr || Watched != FControl->FWidget ||
        FControl->ComponentState().Contains(csDestroying))
      return false;
    const TQtCallScope Scope;
    switch (Event->type()) {
    case QEvent::MouseMove: {
      auto* E = static_cast<QMouseEvent*>(Event);
      const QPoint P = E->position().toPoint();
      FControl->MouseMove(Shift(E), P.x(), P.y());
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* E = static_cast<QMouseEvent*>(Event);
      TMouseButton Button;
      if (!ToButton(E->button(), Button)) break;
      const QPoint P = E->position().toPoint();
      const bool Double = Event->type() == QEvent::MouseButtonDblClick;
      TShiftState S = Shift(E);
      if (Double) S.Include(ssDouble);
      if (Button == mbLeft) FControl->FPressedInside = true;
      FControl->MouseDown(Button, S, P.x(), P.y());
      if (Double && Button == mbLeft && FControl != nullptr) FControl->DblClick();
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* E = static_cast<QMouseEvent*>(Event);
      TMouseButton Button;
      if (!ToButton(E->button(), Button)) break;
      const QPoint P = E->position().toPoint();
      const bool Click = Button == mbLeft && FControl->FPressedInside && !FControl->FWidgetReportsClicks &&
                         FControl->FWidget->rect().contains(P);
      if (Button == mbLeft) FControl->FPressedInside = false;
      FControl->MouseUp(Button, Shift(E), P.x(), P.y());
      if (Click && FControl != nullptr) FControl->Click();
      break;
    }
    case QEvent::Move:
    case QEvent::Resize:
      FControl->WidgetGeometryChanged();
      break;
    case QEvent::ParentChange:
      // Put into a Qt layout or widget by hand: shown there while Visible.
      if (!FControl->FSettingParent) FControl->UpdateWidgetVisibility();
      break;
    default:
      break;
    }
    return false;
  }

  TControl* FControl;

private:
  static bool ToButton(Qt::MouseButton B, TMouseButton& Button) {
    switch (B) {
    case Qt::LeftButton:
      Button = mbLeft;
      return true;
    case Qt::RightButton:
      Button = mbRight;
      return true;
    case Qt::MiddleButton:
      Button = mbMiddle;
      return true;
    default:
      return false;
    }
  }

  static TShiftState Shift(const QMouseEvent* E) {
    TShiftState S;
    const Qt::KeyboardModifiers M = E->modifiers();
    if (M & Qt::ShiftModifier) S.Include(ssShift);
    if (M & Qt::AltModifier) S.Include(ssAlt);
    if (M & Qt::ControlModifier) S.Include(ssCtrl);
    const Qt::MouseButtons B = E->buttons();
    if (B & Qt::LeftButton) S.Include(ssLeft);
    if (B & Qt::RightButton) S.Include(ssRight);
    if (B & Qt::MiddleButton) S.Include(ssMiddle);
    return S;
  }
};

// Shows the surface of a graphic control and asks it to paint when Qt wants
// the area painted.
class TGraphicWidget : public TControlWidget<QWidget> {
public:
  TGraphicWidget() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
  }

protected:
  void paintEvent(QPaintEvent* /*Event*/) override {
    const TQtCallScope Scope;
    auto* C = static_cast<TGraphicControl*>(LinkedControl());
    if (C == nullptr) return; // the control went; the widget waits to be freed
    if (C->FInvalid || !C->FShowSurfaceOnly) {
      try {
        C->ToolkitPaint();
      } catch (const std::exception& E) {
        // The event loop cannot carry the error on; the paint ends here.
        std::fprintf(stderr, "%s: paint failed: %s\n", C->ClassName().c_str(), E.what());
      }
      if (LinkedControl() == nullptr) return; // Paint destroyed it
    }
    C->FShowSurfaceOnly = false;
    QPainter P(this);
    P.drawImage(0, 0, *C->FSurface);
  }
};

} // namespace detail

// --- TControl

TControl::TControl(TComponent* AOwner, QWidget* AWidget) : TComponent(AOwner), FWidget(AWidget) {
  FWidget->setMouseTracking(true);
  FLink = dynamic_cast<detail::TWidgetLink*>(AWidget);
  if (FLink != nullptr) FLink->FControl = this;
  FEventFilter = new detail::TControlEventFilter(this);
  FWidget->installEventFilter(FEventFilter);
  // For a widget of another kind: told when the widget is gone already.
  if (FLink == nullptr)
    QObject::connect(FWidget, &QObject::destroyed, FEventFilter, [F = FEventFilter] {
      if (F->FControl != nullptr) F->FControl->WidgetGone();
    });
  FFont.SetOnChange([this] {
    if (!FTakingParentFont) FParentFont = false;
    FontChanged();
  });
  TControl::FontChanged();
}

TControl::~TControl() {
  if (FParent != nullptr) FParent->RemoveControl(this);
  FEventFilter->FControl = nullptr;
  if (FWidget == nullptr) {
    delete FEventFilter;
    return;
  }
  if (FLink != nullptr) FLink->FControl = nullptr;
  FWidget->removeEventFilter(FEventFilter);
  if (detail::TQtCallScope::Active()) {
    // Qt's code for this widget (or another) may be on the stack below the
    // handler that destroys the control: the widget leaves its parent, which
    // may go right after, and waits for the event loop.
    FWidget->hide();
    FWidget->setParent(nullptr);
    FWidget->deleteLater();
    FEventFilter->deleteLater();
  } else {
    delete FEventFilter;
    delete FWidget;
  }
}

std::string TControl::Subject() const {
  return Name().empty() ? ClassName() : ClassName() + " '" + Name() + "'";
}

QWidget* TControl::LiveWidget() const {
  if (FWidget == nullptr)
    throw EWidgetDestroyed(Subject() +
                           ": its widget was destroyed by Qt; only what the control keeps itself can "
                           "be used now");
  detail::CheckGuiThread(Subject());
  return FWidget;
}

QWidget* TControl::WidgetIfAny() const {
  if (FWidget != nullptr) detail::CheckGuiThread(Subject());
  return FWidget;
}

void TControl::WidgetDestroying() {}

void TControl::WidgetGone() {
  if (FWidget == nullptr) return;
  // Told by the widget's own destructor, the widget's values still read.
  if (FLink != nullptr) WidgetDestroying();
  FWidget = nullptr;
  FLink = nullptr;
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  for (TControl* P = AParent; P != nullptr; P = P->FParent)
    if (P == this) throw EComponentError("A control cannot be placed inside itself");
  QWidget* W = WidgetIfAny();
  if (AParent != nullptr && (W == nullptr || AParent->WidgetDestroyed()))
    throw EWidgetDestroyed(Subject() + ": cannot be placed in a parent, as " +
                           (W == nullptr ? "its" : "the parent's") +
                           " widget was destroyed by Qt; only what the control keeps itself can be used now");
  if (FParent != nullptr) FParent->RemoveControl(this);
  if (W != nullptr) {
    FSettingParent = true;
    W->setParent(AParent != nullptr ? AParent->Widget() : nullptr);
    FSettingParent = false;
  }
  if (AParent != nullptr) AParent->InsertControl(this);
  BoundsChanged();
  if (AParent != nullptr && FParentFont) TakeParentFont();
  if (AParent != nullptr && FParentColor) TakeParentColor();
  UpdateWidgetVisibility();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool Sized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  BoundsChanged();
  // A Qt layout that holds the widget asks for its size hint again.
  if (Sized && !FTakingWidgetBounds && FWidget != nullptr && FWidget->parentWidget() != nullptr &&
      FWidget->parentWidget()->layout() != nullptr)
    FWidget->updateGeometry();
}

void TControl::BoundsChanged() {
  if (QWidget* W = WidgetIfAny()) W->setGeometry(detail::ToQtGeometry(FLeft, FTop, FWidth, FHeight));
}

void TControl::WidgetGeometryChanged() {
  // A window moves and sizes by itself (a form follows it its own way); a
  // geometry equal to the one the toolkit gives the bounds is its own (Qt
  // sends the events of a hidden widget when it is shown).
  if (FWidget->isWindow() || FTakingWidgetBounds) return;
  const QRect G = FWidget->geometry();
  if (G == detail::ToQtGeometry(FLeft, FTop, FWidth, FHeight)) return;
  FTakingWidgetBounds = true;
  try {
    SetBounds(G.x(), G.y(), G.width(), G.height());
  } catch (...) {
    FTakingWidgetBounds = false;
    throw;
  }
  FTakingWidgetBounds = false;
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  UpdateWidgetVisibility();
}

void TControl::UpdateWidgetVisibility() {
  QWidget* W = WidgetIfAny();
  if (W == nullptr) return;
  // Placed: in a parent control, or put into a Qt widget by the program.
  const bool Placed = FParent != nullptr || W->parentWidget() != nullptr;
  W->setVisible((FVisible || ComponentState().Contains(csDesigning)) && Placed);
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  if (QWidget* W = WidgetIfAny()) W->setEnabled(Value);
}

void TControl::FontChanged() {
  if (WidgetIfAny() == nullptr) return;
  FWidget->setFont(detail::ToQFont(FFont, true));
  QPalette Palette = FWidget->palette();
  const QColor Text = detail::ToQColor(FFont.Color());
  Palette.setColor(QPalette::WindowText, Text);
  Palette.setColor(QPalette::Text, Text);
  Palette.setColor(QPalette::ButtonText, Text);
  FWidget->setPalette(Palette);
}

void TControl::ColorChanged() {
  if (WidgetIfAny() == nullptr) return;
  QPalette Palette = FWidget->palette();
  Palette.setColor(QPalette::Window, detail::ToQColor(FColor));
  FWidget->setPalette(Palette);
  FWidget->setAutoFillBackground(FillsBackground());
}

void TControl::SetParentFont(bool Value) {
  if (Value == FParentFont) return;
  FParentFont = Value;
  if (Value && FParent != nullptr) TakeParentFont();
}

void TControl::TakeParentFont() {
  FTakingParentFont = true;
  FFont = FParent->FFont;
  FTakingParentFont = false;
}

void TControl::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  FParentColor = false;
  ColorChanged();
}

void TControl::SetParentColor(bool Value) {
  if (Value == FParentColor) return;
  FParentColor = Value;
  if (Value && FParent != nullptr && FColor != FParent->FColor) {
    TakeParentColor();
    return;
  }
  ColorChanged();
}

void TControl::TakeParentColor() {
  if (FColor == FParent->FColor) return;
  FColor = FParent->FColor;
  ColorChanged();
}

void TControl::SetHint(std::string_view Value) {
  FHint = Value;
  if (QWidget* W = WidgetIfAny()) W->setToolTip(FShowHint ? Cp1252ToQString(FHint) : QString());
}

void TControl::SetShowHint(bool Value) {
  FShowHint = Value;
  FParentShowHint = false;
  if (QWidget* W = WidgetIfAny()) W->setToolTip(FShowHint ? Cp1252ToQString(FHint) : QString());
}

void TControl::Invalidate() {
  if (QWidget* W = WidgetIfAny()) W->update();
}

void TControl::Update() {
  QWidget* W = WidgetIfAny();
  if (W != nullptr && W->isVisible()) W->repaint();
}

void TControl::Refresh() {
  Invalidate();
  Update();
}

void TControl::Click() {
  if (FOnClick) FOnClick(this);
}

void TControl::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

// --- TWinControl

TWinControl::TWinControl(TComponent* AOwner, QWidget* AWidget) : TControl(AOwner, AWidget) {}

TWinControl::~TWinControl() {
  // Out of the parent's focus order while still a whole TWinControl.
  if (Parent() != nullptr) {
    auto& List = Parent()->FTabList;
    List.erase(std::remove(List.begin(), List.end(), this), List.end());
  }
  DestroyComponents();
  while (!FControls.empty()) delete FControls.back(); // each leaves this list in its destructor
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount())
    throw EComponentError("List index out of bounds (" + std::to_string(Index) + ")");
  return FControls[static_cast<size_t>(Index)];
}

void TWinControl::InsertControl(TControl* AControl) {
  FControls.push_back(AControl);
  AControl->FParent = this;
  if (auto* Win = dynamic_cast<TWinControl*>(AControl)) {
    const int Wanted = Win->FWantedTabOrder;
    const int Count = static_cast<int>(FTabList.size());
    const int At = (Wanted >= 0 && Wanted < Count) ? Wanted : Count;
    FTabList.insert(FTabList.begin() + At, Win);
    ApplyTabOrder();
  }
}

void TWinControl::RemoveControl(TControl* AControl) {
  FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
  // A control in its destructor is no TWinControl any more; it has left the
  // focus order already.
  if (auto* Win = dynamic_cast<TWinControl*>(AControl)) {
    Win->FWantedTabOrder = Win->TabOrder();
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), Win), FTabList.end());
  }
  AControl->FParent = nullptr;
  if (!ComponentState().Contains(csDestroying)) ApplyTabOrder();
}

int TWinControl::TabOrder() const {
  if (Parent() == nullptr) return FWantedTabOrder;
  const auto& List = Parent()->FTabList;
  return static_cast<int>(std::find(List.begin(), List.end(), this) - List.begin());
}

void TWinControl::SetTabOrder(int Value) {
  TWinControl* P = Parent();
  if (P == nullptr) {
    FWantedTabOrder = Value;
    return;
  }
  auto& List = P->FTabList;
  const int Current = TabOrder();
  const int Last = static_cast<int>(List.size()) - 1;
  if (Value < 0) Value = 0;
  if (Value > Last) Value = Last;
  if (Value == Current) return;
  List.erase(List.begin() + Current);
  List.insert(List.begin() + Value, this);
  P->ApplyTabOrder();
}

void TWinControl::SetTabStop(bool Value) {
  if (Value == FTabStop) return;
  FTabStop = Value;
  QWidget* W = WidgetIfAny();
  if (W == nullptr) {
  } else if (Value) {
    W->setFocusPolicy(Qt::StrongFocus);
  } else if (W->focusPolicy() & Qt::TabFocus) {
    W->setFocusPolicy(Qt::ClickFocus);
  }
  ApplyTabOrder();
}

void TWinControl::CollectTabChain(std::vector<TWinControl*>& Chain) {
  for (TWinControl* C : FTabList) {
    // A control whose widget Qt destroyed is in no focus chain.
    if (C->Handle() == nullptr) continue;
    if (C->Handle()->focusPolicy() & Qt::TabFocus) Chain.push_back(C);
    C->CollectTabChain(Chain);
  }
}

void TWinControl::ApplyTabOrder() {
  TWinControl* Top = this;
  while (Top->Parent() != nullptr) Top = Top->Parent();
  std::vector<TWinControl*> Chain;
  Top->CollectTabChain(Chain);
  for (size_t I = 1; I < Chain.size(); ++I) QWidget::setTabOrder(Chain[I - 1]->Handle(), Chain[I]->Handle());
}

TWinControl* TWinControl::FirstFocusable() {
  std::vector<TWinControl*> Chain;
  CollectTabChain(Chain);
  for (TWinControl* C : Chain)
    if (C->CanFocus()) return C;
  return nullptr;
}

bool TWinControl::Focused() const {
  const QWidget* W = WidgetIfAny();
  return W != nullptr && W->hasFocus();
}

bool TWinControl::CanFocus() const {
  for (const TControl* C = this; C != nullptr; C = C->Parent())
    if (!C->Visible() || !C->Enabled()) return false;
  return FTabStop;
}

void TWinControl::SetFocus() { LiveWidget()->setFocus(Qt::OtherFocusReason); }

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* C : FControls)
    if (C->ParentFont()) C->TakeParentFont();
}

void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  for (TControl* C : FControls)
    if (C->ParentColor()) C->TakeParentColor();
}

// --- TGraphicControl

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner, detail::MakeWidget<detail::TGraphicWidget>()), FSurface(std::make_unique<QImage>()),
      FCanvas(FSurface.get()) {
  FCanvas.SetOnChange([this] { SurfaceChanged(); });
}

TGraphicControl::~TGraphicControl() = default;

TCanvas& TGraphicControl::Canvas() {
  detail::CheckGuiThread(Subject());
  return FCanvas;
}

void TGraphicControl::BoundsChanged() {
  TControl::BoundsChanged();
  const int W = std::min(Width(), MaxSurfaceExtent);
  const int H = std::min(Height(), MaxSurfaceExtent);
  if (FSurface->width() == W && FSurface->height() == H) return;
  if (W <= 0 || H <= 0) {
    *FSurface = QImage();
  } else {
    *FSurface = QImage(W, H, QImage::Format_RGB32);
    FSurface->fill(detail::ToQRgb(Color()));
  }
  Invalidate();
}

void TGraphicControl::FontChanged() { Invalidate(); }

void TGraphicControl::ColorChanged() { Invalidate(); }

void TGraphicControl::SurfaceChanged() {
  if (FInToolkitPaint) return;
  FShowSurfaceOnly = true;
  if (QWidget* W = WidgetIfAny()) W->update();
}

void TGraphicControl::Invalidate() {
  FInvalid = true;
  FShowSurfaceOnly = false;
  if (QWidget* W = WidgetIfAny()) W->update();
}

void TGraphicControl::Update() {
  detail::CheckGuiThread(Subject());
  if (FInvalid) ToolkitPaint();
  QWidget* W = WidgetIfAny();
  if (W != nullptr && W->isVisible()) {
    FShowSurfaceOnly = true;
    W->repaint();
  }
}

void TGraphicControl::ToolkitPaint() {
  FInvalid = false;
  struct TPaintScope {
    bool& Flag;
    explicit TPaintScope(bool& F) : Flag(F) { Flag = true; }
    ~TPaintScope() { Flag = false; }
  } Scope(FInToolkitPaint);
  RestoreBackground();
  Paint();
}

void TGraphicControl::RestoreBackground() {
  if (FSurface->isNull()) return;
  if (Parent() == nullptr) {
    FSurface->fill(detail::ToQRgb(Color()));
    return;
  }
  // The parent's own drawing under the control (its background, and for a
  // group box its frame), without any other control.
  FSurface->fill(detail::ToQRgb(Parent()->Color()));
  if (Parent()->Widget() == nullptr) return;
  Parent()->Widget()->render(
      FSurface.get(), QPoint(0, 0),
      QRegion(detail::ToQtGeometry(Left(), Top(), FSurface->width(), FSurface->height())),
      QWidget::DrawWindowBackground);
}

} // namespace toolkit
