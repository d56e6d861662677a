#include "toolkit/controls.h"

#include "toolkit/cp1252.h"
#include "toolkit/qtbridge_p.h"
#include "toolkit/widgets_p.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QHelpEvent>
#include <QImage>
#include <QLayout>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace toolkit {

namespace detail {

namespace {

// How many of the toolkit's handlers for Qt's signals and events run now.
int GQtCallDepth = 0;
// While a parent's own drawing is taken under a graphic control: the
// parent's widget then paints no graphic control.
bool GBackgroundOnly = false;
// The graphic control whose Paint runs in its parent's paint pass; nullptr
// when that control was destroyed by its own Paint.
TGraphicControl* GPainting = nullptr;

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
    if (auto* Win = dynamic_cast<TWinControl*>(FControl)) {
      bool Consumed = false;
      if (ForGraphicControl(Win, Event, Consumed)) return Consumed;
    }
    switch (Event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      auto* E = static_cast<QMouseEvent*>(Event);
      const QPoint P = E->position().toPoint();
      Deliver(FControl, E, P, FControl->FWidget->rect().contains(P), [this] { return FControl != nullptr; });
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
  // The mouse over a graphic control on Win (or held by one since a press)
  // and the tool tip over one go to that control and not to Win. Returns
  // whether the event was the graphic control's; Consumed says whether Qt
  // is to see it no further.
  bool ForGraphicControl(TWinControl* Win, QEvent* Event, bool& Consumed) {
    switch (Event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      break;
    case QEvent::ToolTip: {
      auto* E = static_cast<QHelpEvent*>(Event);
      const TGraphicControl* G = Win->GraphicControlAt(E->pos().x(), E->pos().y());
      if (G == nullptr || !G->ShowHint() || G->Hint().empty()) return false;
      QToolTip::showText(E->globalPos(), Cp1252ToQString(G->Hint()), Win->FWidget, G->AreaOnParent());
      Consumed = true;
      return true;
    }
    default:
      return false;
    }
    auto* E = static_cast<QMouseEvent*>(Event);
    const QPoint P = E->position().toPoint();
    TGraphicControl* Target = Win->FMouseCapture;
    if (Target == nullptr) Target = Win->GraphicControlAt(P.x(), P.y());
    if (Target == nullptr) return false;
    const bool Press =
        Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick;
    if (Press) Win->FMouseCapture = Target;
    const QPoint Local = P - QPoint(Target->Left(), Target->Top());
    // A handler may destroy the control, or Win with it.
    const auto Alive = [this, Win, Target] {
      return FControl == Win &&
             std::find(Win->FControls.begin(), Win->FControls.end(), Target) != Win->FControls.end();
    };
    Deliver(Target, E, Local, QRect(0, 0, Target->Width(), Target->Height()).contains(Local), Alive);
    if (FControl == Win && Event->type() == QEvent::MouseButtonRelease && E->buttons() == Qt::NoButton)
      Win->FMouseCapture = nullptr;
    Consumed = false;
    return true;
  }

  // Passes a mouse event at P (C's coordinates) to C's handlers; Inside says
  // whether P lies on C, for a click. Alive tells whether C still exists
  // after a handler.
  template <class TAlive>
  static void Deliver(TControl* C, QMouseEvent* E, QPoint P, bool Inside, const TAlive& Alive) {
    switch (E->type()) {
    case QEvent::MouseMove:
      C->MouseMove(Shift(E), P.x(), P.y());
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      TMouseButton Button;
      if (!ToButton(E->button(), Button)) break;
      const bool Double = E->type() == QEvent::MouseButtonDblClick;
      TShiftState S = Shift(E);
      if (Double) S.Include(ssDouble);
      if (Button == mbLeft) C->FPressedInside = true;
      C->MouseDown(Button, S, P.x(), P.y());
      if (Double && Button == mbLeft && Alive()) C->DblClick();
      break;
    }
    case QEvent::MouseButtonRelease: {
      TMouseButton Button;
      if (!ToButton(E->button(), Button)) break;
      const bool Click = Button == mbLeft && C->FPressedInside && !C->FWidgetReportsClicks && Inside;
      if (Button == mbLeft) C->FPressedInside = false;
      C->MouseUp(Button, Shift(E), P.x(), P.y());
      if (Click && Alive()) C->Click();
      break;
    }
    default:
      break;
    }
  }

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
  LinkWidget();
  FFont.SetOnChange([this] {
    if (!FTakingParentFont) FParentFont = false;
    FontChanged();
  });
  TControl::FontChanged();
}

TControl::~TControl() {
  if (FParent != nullptr) FParent->RemoveControl(this);
  ReleaseWidget();
}

void TControl::LinkWidget() {
  FWidget->setMouseTracking(true);
  FLink = dynamic_cast<detail::TWidgetLink*>(FWidget);
  if (FLink != nullptr) FLink->FControl = this;
  FEventFilter = new detail::TControlEventFilter(this);
  FWidget->installEventFilter(FEventFilter);
  // For a widget of another kind: told when the widget is gone already.
  if (FLink == nullptr)
    QObject::connect(FWidget, &QObject::destroyed, FEventFilter, [F = FEventFilter] {
      if (F->FControl != nullptr) F->FControl->WidgetGone();
    });
}

void TControl::ReleaseWidget() {
  if (FEventFilter != nullptr) FEventFilter->FControl = nullptr;
  if (FWidget == nullptr) {
    delete FEventFilter;
    FEventFilter = nullptr;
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
  FWidget = nullptr;
  FLink = nullptr;
  FEventFilter = nullptr;
}

void TControl::DropWidget() {
  ReleaseWidget();
  FWindowless = true;
}

void TControl::AdoptWidget(QWidget* AWidget) {
  FWidget = AWidget;
  FWindowless = false;
  LinkWidget();
  TControl::FontChanged();
  ColorChanged();
  FWidget->setEnabled(FEnabled);
  FWidget->setToolTip(FShowHint ? Cp1252ToQString(FHint) : QString());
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
  if (FWidget != nullptr || FWindowless) detail::CheckGuiThread(Subject());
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
  // A graphic control needs no widget of its own on a parent.
  const bool OwnWidgetGone = W == nullptr && !FWindowless && dynamic_cast<TGraphicControl*>(this) == nullptr;
  if (AParent != nullptr && (OwnWidgetGone || AParent->WidgetDestroyed()))
    throw EWidgetDestroyed(Subject() + ": cannot be placed in a parent, as " +
                           (OwnWidgetGone ? "its" : "the parent's") +
                           " widget was destroyed by Qt; only what the control keeps itself can be used now");
  TWinControl* Old = FParent;
  if (FParent != nullptr) FParent->RemoveControl(this);
  PlaceWidget(Old, AParent);
  if (AParent != nullptr) AParent->InsertControl(this);
  BoundsChanged();
  if (AParent != nullptr && FParentFont) TakeParentFont();
  if (AParent != nullptr && FParentColor) TakeParentColor();
  UpdateWidgetVisibility();
}

void TControl::PlaceWidget(TWinControl* /*OldParent*/, TWinControl* NewParent) {
  if (FWidget == nullptr) return;
  FSettingParent = true;
  FWidget->setParent(NewParent != nullptr ? NewParent->Widget() : nullptr);
  FSettingParent = false;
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
  if (FMouseCapture == AControl) FMouseCapture = nullptr;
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

// --- Graphic controls on a parent

TGraphicControl* TWinControl::GraphicControlAt(int X, int Y) const {
  for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
    if (!(*It)->FWindowless) continue;
    auto* G = static_cast<TGraphicControl*>(*It); // only graphic controls are windowless
    if (G->Shown() && G->Enabled() && G->AreaOnParent().contains(X, Y)) return G;
  }
  return nullptr;
}

namespace {

// The parts of Region (a QRegion's sorted bands of rectangles) within Area.
void PartsWithin(const QRegion& Region, const QRect& Area, std::vector<QRect>& Parts) {
  Parts.clear();
  const QRect* First = Region.begin();
  const QRect* Last = Region.end();
  if (Last - First == 1) {
    const QRect Part = *First & Area;
    if (!Part.isEmpty()) Parts.push_back(Part);
    return;
  }
  // The bands lie top to bottom: the first rectangle that reaches Area's
  // top row, then on while they start above its bottom row.
  const QRect* It =
      std::lower_bound(First, Last, Area.top(), [](const QRect& R, int Top) { return R.bottom() < Top; });
  for (; It != Last && It->top() <= Area.bottom(); ++It) {
    const QRect Part = *It & Area;
    if (!Part.isEmpty()) Parts.push_back(Part);
  }
}

// Whether the canvas can draw straight on Image: the 32-bit layouts it
// writes, at one image pixel per widget pixel.
bool DirectlyDrawable(const QImage& Image) {
  const QImage::Format F = Image.format();
  return Image.devicePixelRatio() == 1.0 && (F == QImage::Format_RGB32 || F == QImage::Format_ARGB32 ||
                                             F == QImage::Format_ARGB32_Premultiplied);
}

void CopyPixels(const QImage& From, QPoint FromAt, QImage& To, const QRect& ToRect) {
  const QRect R = ToRect & To.rect();
  if (R.isEmpty()) return;
  for (int Y = R.top(); Y <= R.bottom(); ++Y)
    std::memcpy(To.scanLine(Y) + static_cast<qsizetype>(R.left()) * 4,
                From.constScanLine(Y - R.top() + FromAt.y()) + static_cast<qsizetype>(FromAt.x()) * 4,
                static_cast<size_t>(R.width()) * 4);
}

// The image of W's window as the screen shows it, where the canvas can draw
// straight on it; nullptr while the window is not on the screen, or draws
// through another kind of surface or at another pixel ratio.
QImage* WindowImage(QWidget* W) {
  if (W == nullptr || !W->isVisible()) return nullptr;
  QWidget* Window = W->window();
  QWindow* Handle = Window->windowHandle();
  QBackingStore* Store = Window->backingStore();
  if (Store == nullptr || Handle == nullptr || !Handle->isExposed() ||
      Handle->surfaceType() != QSurface::RasterSurface)
    return nullptr;
  QPaintDevice* Device = Store->paintDevice();
  if (Device == nullptr || Device->devType() != QInternal::Image) return nullptr;
  auto* Image = static_cast<QImage*>(Device);
  if (!DirectlyDrawable(*Image) || Image->size() != Window->size()) return nullptr;
  return Image;
}

// The part of Rect (P's coordinates) where P's own drawing shows in its
// window, in the window's coordinates: within P and every widget that holds
// it, and not under a widget stacked over it (a child widget of P, a later
// sibling of P or of a widget that holds it). Shown is its bounding
// rectangle; Region is left empty where the part is that rectangle. Within
// is the part before the widgets over it are taken away.
void ShownPart(QWidget* P, const QRect& Rect, QRect& Within, QRect& Shown, QRegion& Region) {
  QWidget* Window = P->window();
  const QPoint Offset = P->mapTo(Window, QPoint(0, 0));
  Shown = (Rect & P->rect()).translated(Offset);
  Region = QRegion();
  std::vector<QRect> Covers;
  const auto Cover = [&](const QWidget* Holder, QPoint HolderOffset, qsizetype From) {
    const QObjectList& Children = Holder->children();
    for (qsizetype I = From; I < Children.size(); ++I) {
      if (!Children[I]->isWidgetType()) continue;
      const auto* C = static_cast<const QWidget*>(Children[I]);
      if (C->isWindow() || !C->isVisible()) continue;
      const QRect G = C->geometry().translated(HolderOffset);
      if (G.intersects(Shown)) Covers.push_back(G);
    }
  };
  Cover(P, Offset, 0);
  for (QWidget* W = P; W != Window && !Shown.isEmpty(); W = W->parentWidget()) {
    const QWidget* Holder = W->parentWidget();
    const QPoint HolderOffset = Holder->mapTo(Window, QPoint(0, 0));
    Shown &= Holder->rect().translated(HolderOffset);
    Cover(Holder, HolderOffset, Holder->children().indexOf(W) + 1);
  }
  Within = Shown;
  if (Shown.isEmpty() || Covers.empty()) return;
  Region = Shown;
  for (const QRect& G : Covers) Region -= G;
  Shown = Region.boundingRect();
  if (Region.rectCount() <= 1) Region = QRegion();
}

// Shows on the screen, in the event loop's next turn, the parts of windows'
// images that direct paints drew (a window paints and shows its own
// changes; these need only the showing).
class TFlusher : public QObject {
public:
  static void Add(QWidget* Window, const QRect& R) {
    static QPointer<TFlusher> Instance;
    if (Instance == nullptr) Instance = new TFlusher(QCoreApplication::instance());
    Instance->Queue(Window, R);
  }

protected:
  bool event(QEvent* E) override {
    if (E->type() != EventType()) return QObject::event(E);
    FPosted = false;
    for (TPending& P : std::exchange(FPending, {})) Flush(P);
    return true;
  }

private:
  explicit TFlusher(QObject* Parent) : QObject(Parent) {}
  struct TPending {
    QPointer<QWidget> Window;
    std::vector<QRect> Parts;
  };
  static QEvent::Type EventType() {
    static const auto Type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return Type;
  }
  void Queue(QWidget* Window, const QRect& R) {
    auto It = std::find_if(FPending.begin(), FPending.end(),
                           [Window](const TPending& P) { return P.Window == Window; });
    if (It == FPending.end()) It = FPending.insert(FPending.end(), TPending{Window, {}});
    It->Parts.push_back(R);
    if (FPosted) return;
    FPosted = true;
    QCoreApplication::postEvent(this, new QEvent(EventType()));
  }
  // A region of many rectangles costs more to build than the few pixels
  // around them cost to show: beyond a few, their bounding rectangle goes.
  static void Flush(const TPending& P) {
    QWidget* W = P.Window;
    if (W == nullptr || !W->isVisible()) return;
    QWindow* Handle = W->windowHandle();
    QBackingStore* Store = W->backingStore();
    if (Store == nullptr || Handle == nullptr || !Handle->isExposed()) return;
    QRegion Region;
    if (P.Parts.size() <= 16) {
      for (const QRect& R : P.Parts) Region += R;
    } else {
      QRect Bounds;
      for (const QRect& R : P.Parts) Bounds |= R;
      Region = Bounds;
    }
    Region &= QRect(QPoint(0, 0), Store->size());
    if (!Region.isEmpty()) Store->flush(Region, Handle);
  }
  std::vector<TPending> FPending;
  bool FPosted = false;
};

} // namespace

void TWinControl::PaintGraphicControls(QWidget* Painted, const QRegion& Region) {
  if (detail::GBackgroundOnly) return;
  if (std::none_of(FControls.begin(), FControls.end(), [](const TControl* C) { return C->FWindowless; }))
    return;
  QPainter Painter(Painted);
  // The image the widget is painted on, where the canvas can draw straight
  // on it (the window's image, or an image it is rendered into).
  QImage* Image = nullptr;
  QPoint Offset;
  const QTransform T = Painter.deviceTransform();
  QPaintDevice* Device = Painter.paintEngine() != nullptr ? Painter.paintEngine()->paintDevice() : nullptr;
  QImage* DeviceImage =
      Device != nullptr && Device->devType() == QInternal::Image ? static_cast<QImage*>(Device) : nullptr;
  if (DeviceImage != nullptr && T.type() <= QTransform::TxTranslate && DirectlyDrawable(*DeviceImage)) {
    Image = DeviceImage;
    Offset = QPoint(qRound(T.dx()), qRound(T.dy()));
  }
  std::vector<QRect> Parts;
  auto* Link = dynamic_cast<detail::TWidgetLink*>(Painted);
  for (size_t I = 0; I < FControls.size(); ++I) {
    if (!FControls[I]->FWindowless) continue;
    auto* G = static_cast<TGraphicControl*>(FControls[I]);
    if (!G->Shown()) continue;
    const QRect Area = G->AreaOnParent();
    if (Area.isEmpty()) continue;
    PartsWithin(Region, Area, Parts);
    if (Parts.empty()) continue;
    if (Image != nullptr && Parts.size() == 1) {
      G->PaintOnParent(*Image, Offset, Parts.front());
    } else {
      // Painted whole on an image of the area, which then gives the parts:
      // starting from what the widget painted there where it can be read.
      QImage Scratch(Area.size(), QImage::Format_RGB32);
      Scratch.fill(detail::ToQRgb(Color()));
      if (Image != nullptr) {
        const QRect From = Area.translated(Offset) & Image->rect();
        if (!From.isEmpty())
          CopyPixels(*Image, From.topLeft(), Scratch, From.translated(-Area.topLeft() - Offset));
      } else if (DeviceImage != nullptr && T.isInvertible()) {
        // Scaled (a screen of another pixel ratio): the pixel under each
        // pixel's centre.
        for (int Y = 0; Y < Scratch.height(); ++Y)
          for (int X = 0; X < Scratch.width(); ++X) {
            const QPointF P = T.map(QPointF(Area.left() + X + 0.5, Area.top() + Y + 0.5));
            const QPoint D(static_cast<int>(std::floor(P.x())), static_cast<int>(std::floor(P.y())));
            if (DeviceImage->rect().contains(D))
              reinterpret_cast<QRgb*>(Scratch.scanLine(Y))[X] = DeviceImage->pixel(D) | 0xFF000000u;
          }
      }
      const bool Alive = G->PaintOnParent(Scratch, -Area.topLeft(), Area);
      if (Link != nullptr && Link->LinkedControl() != this) return; // a handler destroyed this control
      if (!Alive) continue;                                         // or the graphic control
      if (Image != nullptr) {
        for (const QRect& Part : Parts)
          CopyPixels(Scratch, Part.topLeft() - Area.topLeft(), *Image, Part.translated(Offset));
      } else {
        Painter.drawImage(Area.topLeft(), Scratch);
      }
      continue;
    }
    if (Link != nullptr && Link->LinkedControl() != this) return;
  }
}

void TWinControl::PaintBackground(QWidget* Painted, const QRegion& Region) {
  QRegion Fill = Region;
  if (!detail::GBackgroundOnly) {
    // The opaque controls' areas in the region, top to bottom and left to
    // right, so that a grid of them joins the region at its end each time.
    const QRect Bounds = Region.boundingRect();
    std::vector<QRect> Covered;
    for (const TControl* C : FControls) {
      if (!C->FWindowless) continue;
      const auto* G = static_cast<const TGraphicControl*>(C);
      if (!G->Shown() || !G->Opaque()) continue;
      const QRect Area = G->AreaOnParent();
      if (Area.intersects(Bounds)) Covered.push_back(Area);
    }
    if (!Covered.empty()) {
      std::sort(Covered.begin(), Covered.end(), [](const QRect& A, const QRect& B) {
        return A.top() != B.top() ? A.top() < B.top() : A.left() < B.left();
      });
      QRegion Opaque;
      for (const QRect& R : Covered) Opaque += R;
      Fill -= Opaque;
    }
  }
  if (Fill.isEmpty()) return;
  QPainter Painter(Painted);
  const QBrush Brush = Painted->palette().brush(Painted->backgroundRole());
  for (const QRect& R : Fill) Painter.fillRect(R, Brush);
}

void detail::TWidgetLink::PaintGraphicControls(QWidget* Painted, const QRegion& Region) {
  auto* Win = dynamic_cast<TWinControl*>(FControl);
  if (Win == nullptr) return;
  const TQtCallScope Scope;
  Win->PaintGraphicControls(Painted, Region);
}

// --- TGraphicControl

namespace {

// A rectangle of the toolkit's as Qt's, and back (an empty one as empty).
QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }
TRect FromQRect(const QRect& R) {
  return R.isEmpty() ? TRect{} : TRect{R.x(), R.y(), R.x() + R.width(), R.y() + R.height()};
}

} // namespace

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner, detail::MakeWidget<detail::TGraphicWidget>()), FSurface(std::make_unique<QImage>()),
      FCanvas(FSurface.get()) {
  FCanvas.SetOnChange([this] { SurfaceChanged(); });
}

TGraphicControl::~TGraphicControl() {
  if (detail::GPainting == this) detail::GPainting = nullptr;
  if (Windowless() && Parent() != nullptr && !Parent()->ComponentState().Contains(csDestroying))
    UpdateParentArea(ToQRect(FArea));
}

bool TGraphicControl::Shown() const { return Visible() || ComponentState().Contains(csDesigning); }

QRect TGraphicControl::AreaOnParent() const {
  if (Parent() == nullptr) return {};
  return detail::ToQtGeometry(Left(), Top(), std::min(Width(), MaxSurfaceExtent),
                              std::min(Height(), MaxSurfaceExtent));
}

void TGraphicControl::UpdateParentArea(const QRect& Area) {
  QWidget* P = Parent() != nullptr ? Parent()->Widget() : nullptr;
  if (P != nullptr && !Area.isEmpty()) P->update(Area);
}

void TGraphicControl::MakeSurface() {
  const int W = std::min(Width(), MaxSurfaceExtent);
  const int H = std::min(Height(), MaxSurfaceExtent);
  if (!FSurface) FSurface = std::make_unique<QImage>();
  if (W <= 0 || H <= 0) {
    *FSurface = QImage();
  } else if (FSurface->width() != W || FSurface->height() != H) {
    *FSurface = QImage(W, H, QImage::Format_RGB32);
    FSurface->fill(detail::ToQRgb(Color()));
  }
  FCanvas.SetImage(FSurface.get());
}

void TGraphicControl::DropSurface() {
  if (!Windowless() || FInToolkitPaint) return;
  FSurface.reset();
  FCanvas.SetImage(nullptr);
  FShowSurfaceOnly = false;
}

TCanvas& TGraphicControl::Canvas() {
  detail::CheckGuiThread(Subject());
  if (Windowless() && !FInToolkitPaint && detail::GPainting != this) EnsureSurface();
  return FCanvas;
}

void TGraphicControl::EnsureSurface() {
  if (FSurface) return;
  MakeSurface();
  if (!FInvalid && CopyFromScreen()) return;
  ToolkitPaint();
}

bool TGraphicControl::CopyFromScreen() {
  if (FSurface->isNull()) return true;
  QWidget* P = Parent() != nullptr ? Parent()->Widget() : nullptr;
  const QImage* Shown = WindowImage(P);
  if (Shown == nullptr) return false;
  const QRect From(P->mapTo(P->window(), AreaOnParent().topLeft()), FSurface->size());
  if (!Shown->rect().contains(From)) return false;
  CopyPixels(*Shown, From.topLeft(), *FSurface, FSurface->rect());
  return true;
}

void TGraphicControl::PaintNow() { PaintNow({0, 0, Width(), Height()}); }

void TGraphicControl::PaintNow(const TRect& Part) {
  detail::CheckGuiThread(Subject());
  // Without a parent on the surface; inside a paint of its own on the
  // canvas that paint has.
  if (!Windowless() || FInToolkitPaint || detail::GPainting == this) {
    Paint();
    return;
  }
  const QRect Area = AreaOnParent();
  const QRect Wanted =
      Area & detail::ToQtGeometry(int64_t{Left()} + Part.Left, int64_t{Top()} + Part.Top,
                                  int64_t{Part.Right} - Part.Left, int64_t{Part.Bottom} - Part.Top);
  QWidget* P = Parent()->Widget();
  QImage* Image = Shown() ? WindowImage(P) : nullptr;
  QRect Within;
  QRect Target;
  QRegion Parts;
  if (Image != nullptr && !Wanted.isEmpty()) ShownPart(P, Wanted, Within, Target, Parts);
  if (Target.isEmpty()) {
    PaintNowhere(Part);
    return;
  }
  QPointer<QWidget> Window = P->window();
  const QPoint Offset = P->mapTo(Window, QPoint(0, 0));
  const QPoint Origin = Area.topLeft() + Offset;
  const QRegion Painted = Parts.isEmpty() ? QRegion(Target) : Parts;
  // A drawing on the canvas outside a paint that is still to be shown goes
  // into the window first; the surface is stale after this paint.
  const bool SurfaceToShow = FShowSurfaceOnly && FSurface && !FSurface->isNull();
  // Several parts: Paint draws on a scratch image of their bounds, taken
  // from the window (a transparent control draws over what is there), which
  // then gives the parts.
  QImage Scratch;
  if (!Parts.isEmpty()) {
    Scratch = Image->copy(Target);
    if (SurfaceToShow) CopyPixels(*FSurface, Target.topLeft() - Origin, Scratch, Scratch.rect());
  }
  QBackingStore* Store = Window->backingStore();
  Store->beginPaint(Painted);
  if (SurfaceToShow && Parts.isEmpty()) CopyPixels(*FSurface, Target.topLeft() - Origin, *Image, Target);
  FShowSurfaceOnly = false;
  FSurface.reset();
  if (Parts.isEmpty()) {
    FCanvas.SetView(Image, {Origin.x(), Origin.y()},
                    {Target.left(), Target.top(), Target.right() + 1, Target.bottom() + 1}, Area.width(),
                    Area.height());
  } else {
    FCanvas.SetView(&Scratch, {Origin.x() - Target.left(), Origin.y() - Target.top()},
                    {0, 0, Target.width(), Target.height()}, Area.width(), Area.height());
  }
  // Whatever Paint does (throw, or destroy the control or its window), the
  // painting of the window ends and what was drawn is shown.
  struct TEnd {
    TGraphicControl* Control;
    TGraphicControl* Outer;
    QPointer<QWidget> Window;
    const QRegion& Painted;
    ~TEnd() {
      const bool Alive = detail::GPainting == Control;
      detail::GPainting = Outer;
      if (Alive) Control->FCanvas.SetImage(nullptr);
      if (Window == nullptr) return;
      Window->backingStore()->endPaint();
      TFlusher::Add(Window, Painted.boundingRect());
    }
  } End{this, std::exchange(detail::GPainting, this), Window, Painted};
  Paint();
  if (detail::GPainting != this || Window == nullptr) return;
  if (!Parts.isEmpty())
    for (const QRect& R : Parts) CopyPixels(Scratch, R.topLeft() - Target.topLeft(), *Image, R);
  // The parts under windowed controls are painted with them.
  const QRegion Covered = Parts.isEmpty() && Target == Within ? QRegion() : QRegion(Within) - Painted;
  if (!Covered.isEmpty()) {
    FInvalid = true;
    for (const QRect& R : Covered) P->update(R.translated(-Offset));
  } else if (Wanted == Area) {
    FInvalid = false;
    FPending = TRect();
  }
}

void TGraphicControl::PaintNowhere(const TRect& Part) {
  FCanvas.SetView(nullptr, {}, {}, std::min(Width(), MaxSurfaceExtent), std::min(Height(), MaxSurfaceExtent));
  struct TEnd {
    TGraphicControl* Control;
    TGraphicControl* Outer;
    ~TEnd() {
      const bool Alive = detail::GPainting == Control;
      detail::GPainting = Outer;
      if (Alive) Control->FCanvas.SetImage(Control->FSurface.get());
    }
  } End{this, std::exchange(detail::GPainting, this)};
  Paint();
  if (detail::GPainting != this) return;
  // What the window is to show of it is painted in its next paint cycle.
  InvalidateRect(Part);
}

void TGraphicControl::PlaceWidget(TWinControl* OldParent, TWinControl* NewParent) {
  if (OldParent != nullptr && Windowless() && OldParent->Widget() != nullptr && !ToQRect(FArea).isEmpty())
    OldParent->Widget()->update(ToQRect(FArea));
  FArea = TRect();
  if (NewParent != nullptr) {
    if (!Windowless()) DropWidget();
    DropSurface();
    FInvalid = true;
    return;
  }
  if (Windowless()) {
    AdoptWidget(detail::MakeWidget<detail::TGraphicWidget>());
    FSurface.reset();
    MakeSurface();
    FInvalid = true;
  }
}

void TGraphicControl::BoundsChanged() {
  if (Windowless()) {
    const QRect Old = ToQRect(FArea);
    FArea = FromQRect(AreaOnParent());
    DropSurface();
    FInvalid = true;
    if (Old != ToQRect(FArea) && Shown()) {
      UpdateParentArea(Old);
      UpdateParentArea(ToQRect(FArea));
    }
    return;
  }
  TControl::BoundsChanged();
  const int W = std::min(Width(), MaxSurfaceExtent);
  const int H = std::min(Height(), MaxSurfaceExtent);
  if (FSurface->width() == W && FSurface->height() == H) return;
  MakeSurface();
  Invalidate();
}

void TGraphicControl::UpdateWidgetVisibility() {
  if (!Windowless()) {
    TControl::UpdateWidgetVisibility();
    return;
  }
  FInvalid = true;
  UpdateParentArea(ToQRect(FArea));
}

void TGraphicControl::SetEnabled(bool Value) {
  const bool Changed = Value != TControl::Enabled();
  TControl::SetEnabled(Value);
  if (Changed && Windowless()) Invalidate();
}

void TGraphicControl::FontChanged() { Invalidate(); }

void TGraphicControl::ColorChanged() { Invalidate(); }

void TGraphicControl::SurfaceChanged() {
  if (FInToolkitPaint || detail::GPainting == this) return;
  FShowSurfaceOnly = true;
  if (Windowless()) {
    UpdateParentArea(ToQRect(FArea));
    return;
  }
  if (QWidget* W = WidgetIfAny()) W->update();
}

void TGraphicControl::Invalidate() {
  if (Windowless()) {
    detail::CheckGuiThread(Subject());
    DropSurface();
    FInvalid = true;
    FPending = FArea;
    if (Shown()) UpdateParentArea(ToQRect(FArea));
    return;
  }
  FInvalid = true;
  FShowSurfaceOnly = false;
  if (QWidget* W = WidgetIfAny()) W->update();
}

void TGraphicControl::InvalidateRect(const TRect& R) {
  if (!Windowless()) {
    Invalidate();
    return;
  }
  detail::CheckGuiThread(Subject());
  DropSurface();
  FInvalid = true;
  if (!Shown() || R.Right <= R.Left || R.Bottom <= R.Top) return;
  const QRect Part = detail::ToQtGeometry(int64_t{Left()} + R.Left, int64_t{Top()} + R.Top,
                                          int64_t{R.Right} - R.Left, int64_t{R.Bottom} - R.Top) &
                     ToQRect(FArea);
  FPending = FromQRect(ToQRect(FPending) | Part);
  UpdateParentArea(Part);
}

void TGraphicControl::Update() {
  detail::CheckGuiThread(Subject());
  if (Windowless()) {
    if (!FInvalid && !FShowSurfaceOnly) return;
    QWidget* P = Parent() != nullptr ? Parent()->Widget() : nullptr;
    if (P != nullptr && P->isVisible() && Shown()) {
      P->repaint(ToQRect(FPending.Right > FPending.Left ? FPending : FArea));
    } else if (FInvalid) {
      EnsureSurface(); // the pending repaint, on the surface
    }
    return;
  }
  if (FInvalid) ToolkitPaint();
  QWidget* W = WidgetIfAny();
  if (W != nullptr && W->isVisible()) {
    FShowSurfaceOnly = true;
    W->repaint();
  }
}

void TGraphicControl::ToolkitPaint() {
  if (!Windowless()) FInvalid = false;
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
  // group box its frame), without any graphic or windowed control.
  FSurface->fill(detail::ToQRgb(Parent()->Color()));
  if (Parent()->Widget() == nullptr) return;
  const bool Was = detail::GBackgroundOnly;
  detail::GBackgroundOnly = true;
  Parent()->Widget()->render(
      FSurface.get(), QPoint(0, 0),
      QRegion(detail::ToQtGeometry(Left(), Top(), FSurface->width(), FSurface->height())),
      QWidget::DrawWindowBackground);
  detail::GBackgroundOnly = Was;
}

bool TGraphicControl::PaintOnParent(QImage& Image, QPoint Offset, const QRect& Part) {
  const QRect Area = AreaOnParent();
  const QRect Clip = Part.translated(Offset) & Image.rect();
  const QPoint Origin = Area.topLeft() + Offset;
  if (Clip.isEmpty()) return true;
  if (FShowSurfaceOnly && FSurface && !FSurface->isNull()) {
    // What a direct Paint drew on the surface.
    CopyPixels(*FSurface, Clip.topLeft() - Origin, Image, Clip);
    FShowSurfaceOnly = false;
    FInvalid = false;
    FPending = TRect();
    return true;
  }
  FInvalid = false;
  FShowSurfaceOnly = false;
  FPending = TRect();
  FSurface.reset(); // what the window shows next may differ from it
  FCanvas.SetView(&Image, {Origin.x(), Origin.y()},
                  {Clip.left(), Clip.top(), Clip.right() + 1, Clip.bottom() + 1}, Area.width(),
                  Area.height());
  TGraphicControl* const Outer = std::exchange(detail::GPainting, this);
  try {
    Paint();
  } catch (const std::exception& E) {
    // The event loop cannot carry the error on; the paint ends here.
    if (detail::GPainting == this)
      std::fprintf(stderr, "%s: paint failed: %s\n", ClassName().c_str(), E.what());
  }
  const bool Alive = detail::GPainting == this;
  detail::GPainting = Outer;
  if (Alive) FCanvas.SetImage(nullptr);
  return Alive;
}

} // namespace toolkit
