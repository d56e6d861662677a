// Controls: TControl (position, size, visibility, font, colour, mouse events),
// TWinControl (a window of its own, child controls, keyboard focus order) and
// TGraphicControl (no window of its own: on a parent it paints in the
// parent's window, within its bounds).
//
// Each windowed control is shown by one Qt widget, a child of its parent's
// widget. A control without a parent keeps its widget hidden (a form is the
// exception: it is a top-level window).
#pragma once

#include "toolkit/classes.h"
#include "toolkit/graphics.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class QImage;
class QObject;
class QPainter;
class QPoint;
class QRect;
class QRegion;
class QWidget;

namespace toolkit {

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

class TWinControl;
class TGraphicControl;

// Raised when a control is used against the rules that Qt sets for widgets.
// The message names the control (class and name) where there is one, and
// the rule.
class EControlError : public std::logic_error {
public:
  explicit EControlError(const std::string& Message) : std::logic_error(Message) {}
};
// A member that needs the control's widget, called after Qt destroyed the
// widget: with a Qt parent it was put in, by deleteLater(), or when the
// application object went. What the control keeps itself (bounds, Visible,
// Enabled, Font, Color, Hint, captions, items, an edit control's last Text)
// still reads and writes; what lives only in the widget (caret, selection,
// check state, item index, focus) raises this.
class EWidgetDestroyed : public EControlError {
public:
  explicit EWidgetDestroyed(const std::string& Message) : EControlError(Message) {}
};
// A control created while no application object exists (Qt cannot make a
// widget before its QApplication).
class ENoApplication : public EControlError {
public:
  explicit ENoApplication(const std::string& Message) : EControlError(Message) {}
};
// A control made or used from a thread other than the GUI thread (the one
// that created the application object), which is the only one Qt allows.
class EWrongThread : public EControlError {
public:
  explicit EWrongThread(const std::string& Message) : EControlError(Message) {}
};

namespace detail {
class TControlEventFilter;
class TFormWidget;
class TGraphicWidget;
class TWidgetLink;
// Throws ENoApplication when no application object exists and EWrongThread
// when called from another thread than the GUI thread; Subject names what
// was used ("a control", "TNumIO 'NumIO1'").
void CheckGuiThread(const std::string& Subject);
// A value worked out in 64 bits, held within the int range.
inline int ClampToInt(long long Value) {
  return Value > INT_MAX ? INT_MAX : Value < INT_MIN ? INT_MIN : static_cast<int>(Value);
}
// A + B, held within the int range.
inline int ClampedSum(int A, int B) { return ClampToInt(static_cast<long long>(A) + B); }
} // namespace detail

// A visible part of a window. Left and Top are relative to the parent's client
// area; a control takes its parent's font while ParentFont is True and its
// parent's colour while ParentColor is True (writing Font or Color sets them
// False).
class TControl : public TComponent {
public:
  ~TControl() override;
  std::string ClassName() const override { return "TControl"; }

  TWinControl* Parent() const { return FParent; }
  // Moves the control into AParent (nullptr: out of every parent).
  virtual void SetParent(TWinControl* AParent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  // Right and bottom beyond the int range are held at its end.
  TRect BoundsRect() const {
    return {FLeft, FTop, detail::ClampedSum(FLeft, FWidth), detail::ClampedSum(FTop, FHeight)};
  }
  virtual int ClientWidth() const { return FWidth; }
  virtual int ClientHeight() const { return FHeight; }
  TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Virtual, so that a derived control can keep a copy of its own.
  virtual bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);

  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  // Copies Value into the control's font.
  void SetFont(const TFont& Value) { FFont = Value; }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);

  const std::string& Hint() const { return FHint; }
  void SetHint(std::string_view Value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value) { FParentShowHint = Value; }

  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent Value) { FOnDblClick = std::move(Value); }
  const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent Value) { FOnMouseMove = std::move(Value); }
  const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = std::move(Value); }
  const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent Value) { FOnMouseUp = std::move(Value); }

  // Asks for a repaint in the next paint cycle of the event loop.
  virtual void Invalidate();
  // Carries out a pending repaint now.
  virtual void Update();
  // Invalidate, then Update: repaints at once.
  void Refresh();
  void Repaint() { Refresh(); }

  // The mouse handlers; the toolkit calls them for the real mouse, and each
  // fires its event (Click: OnClick, MouseMove: OnMouseMove, ...).
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);

  // Internal: the Qt widget that shows the control; nullptr once Qt has
  // destroyed it (see EWidgetDestroyed), and for a graphic control on a
  // parent, which has none.
  QWidget* Widget() const { return FWidget; }
  bool WidgetDestroyed() const { return FWidget == nullptr && !FWindowless; }

protected:
  // AWidget becomes the control's widget, owned by the control. The toolkit
  // makes it with detail::MakeWidget (widgets_p.h), which checks first that
  // an application object exists and this is the GUI thread.
  //
  // When the control is destroyed while one of the toolkit's handlers for
  // its widget or any other is running (a signal or an event of Qt on the
  // stack: OnChange of an edit control that frees the control or its form),
  // the widget is hidden, taken out of its parent and freed by the event
  // loop (deleteLater), so that Qt's own code finds it alive when the
  // handler returns; otherwise it is freed at once.
  TControl(TComponent* AOwner, QWidget* AWidget);

  // The widget, for a member that needs it: throws EWidgetDestroyed when Qt
  // destroyed it, EWrongThread off the GUI thread.
  QWidget* LiveWidget() const;
  // The widget, or nullptr when Qt destroyed it, for a member that works on
  // the control's own state and shows it when it can; EWrongThread off the
  // GUI thread.
  QWidget* WidgetIfAny() const;
  // The subject of the toolkit's error messages: "TEdit 'Edit1'".
  std::string Subject() const;
  // Called while Qt destroys the widget, before it is gone (the widget's own
  // values can still be read). A derived control that keeps a copy of what
  // only the widget held calls the inherited one last.
  virtual void WidgetDestroying();

  // After the font changed, by a write or from the parent. The default gives
  // the widget the font and its text colour; a derived control that
  // overrides it calls the inherited one.
  virtual void FontChanged();
  // After the colour (or ParentColor) changed. The default gives the
  // widget's background (QPalette::Window) the colour and fills it when
  // FillsBackground says so.
  virtual void ColorChanged();
  // Whether the widget paints its background in Color. The default: only a
  // colour of its own (ParentColor False); with the parent's colour it lets
  // the parent's look show through, which is that colour too.
  virtual bool FillsBackground() const { return !FParentColor; }
  // After the bounds changed. The default moves and sizes the widget.
  virtual void BoundsChanged();
  // Shows or hides the widget: shown while Visible (or designing) and placed
  // in a parent.
  virtual void UpdateWidgetVisibility();
  // Puts the widget into NewParent's widget (nullptr: out of every widget)
  // while the control moves from OldParent to NewParent.
  virtual void PlaceWidget(TWinControl* OldParent, TWinControl* NewParent);
  // Whether the control is shown by its parent's widget and has none of its
  // own (a graphic control on a parent).
  bool Windowless() const { return FWindowless; }
  // The control gives up its widget (freed at once, or by the event loop
  // while a handler runs) and becomes windowless; AdoptWidget gives it a new
  // one, made with detail::MakeWidget.
  void DropWidget();
  void AdoptWidget(QWidget* AWidget);
  // Whether the widget itself reports clicks (buttons, check boxes) instead of
  // the toolkit deriving them from mouse presses and releases.
  void SetWidgetReportsClicks(bool Value) { FWidgetReportsClicks = Value; }
  // For a widget that moves, sizes, shows or hides by itself (a top-level
  // window): take over its values without acting on them.
  void StoreBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
  }
  void StoreVisible(bool Value) { FVisible = Value; }

private:
  friend class TWinControl;
  friend class detail::TControlEventFilter;
  friend class detail::TWidgetLink;
  void TakeParentFont();
  void TakeParentColor();
  void WidgetGone();
  void LinkWidget();
  void ReleaseWidget();
  // A move or resize of the widget that the toolkit did not make (a Qt
  // layout): its geometry becomes the control's bounds.
  void WidgetGeometryChanged();

  QWidget* FWidget;
  bool FWindowless = false;
  detail::TWidgetLink* FLink = nullptr;
  detail::TControlEventFilter* FEventFilter = nullptr;
  TWinControl* FParent = nullptr;
  bool FSettingParent = false;
  bool FTakingWidgetBounds = false;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TFont FFont;
  bool FParentFont = true;
  bool FTakingParentFont = false;
  TColor FColor = clBtnFace;
  bool FParentColor = true;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  bool FWidgetReportsClicks = false;
  bool FPressedInside = false;
  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
  TMouseMoveEvent FOnMouseMove;
  TMouseEvent FOnMouseDown;
  TMouseEvent FOnMouseUp;
};

// A control with a window of its own, which can hold child controls and take
// the keyboard focus. Handle() is its widget.
//
// TabOrder is the control's place in its parent's focus order (0 first);
// writing it moves the control there and the others up or down. The focus
// moves through the whole window depth first: a control, then the controls
// inside it, then its next sibling.
class TWinControl : public TControl {
public:
  // Destroys the components it owns and its child controls first.
  ~TWinControl() override;
  std::string ClassName() const override { return "TWinControl"; }

  QWidget* Handle() const { return Widget(); }
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  // Throws EComponentError for an index out of range.
  TControl* Controls(int Index) const;

  int TabOrder() const;
  void SetTabOrder(int Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  // Stored for compatibility; they change nothing in the look.
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value) { FCtl3D = Value; }
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool Value) { FParentCtl3D = Value; }

  bool Focused() const;
  // Whether the control can take the focus: visible, enabled and a tab stop.
  virtual bool CanFocus() const;
  void SetFocus();

protected:
  TWinControl(TComponent* AOwner, QWidget* AWidget);
  void FontChanged() override;
  void ColorChanged() override;
  // The first control in focus order inside this one that can take the focus.
  TWinControl* FirstFocusable();

private:
  friend class TControl;
  friend class TGraphicControl;
  friend class detail::TControlEventFilter;
  friend class detail::TWidgetLink;
  friend class detail::TFormWidget;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  void ApplyTabOrder();
  void CollectTabChain(std::vector<TWinControl*>& Chain);

  // The graphic control on this one under Point (widget coordinates) that
  // takes the mouse there: the last placed of those shown and enabled.
  TGraphicControl* GraphicControlAt(int X, int Y) const;
  // Paints the graphic controls on this one that lie in the paint event's
  // region, in the order they were placed, over what the widget painted.
  void PaintGraphicControls(QWidget* Painted, const QRegion& Region);
  // For a widget that paints its own background (a form's): fills Region
  // with the widget's background, except where opaque graphic controls will
  // paint every pixel.
  void PaintBackground(QWidget* Painted, const QRegion& Region);

  std::vector<TControl*> FControls;
  // The graphic control that took a mouse press, which gets the mouse until
  // the release.
  TGraphicControl* FMouseCapture = nullptr;
  std::vector<TWinControl*> FTabList;
  int FWantedTabOrder = -1;
  bool FTabStop = false;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
};

// A control without a window of its own: it draws in Paint on Canvas().
//
// On a parent, the control has no widget: the parent's widget paints it in
// its own paint pass, after the parent's drawing and under the parent's
// windowed controls, with Canvas() covering the control's area of the
// parent's window image and drawing only on the part being painted
// (Canvas().ClipRect()). Invalidate and InvalidateRect ask the parent's
// widget to paint the control's area (or a part of it) in the next paint
// cycle; the real mouse over the area reaches the control's mouse handlers
// (and stays with it from a press to the release), and its Hint shows as
// the area's tool tip.
//
// Without a parent, the control keeps a surface image of its size and a
// light widget that shows it (a program may put that widget into a Qt
// layout), so that it can be painted and inspected headless: a repaint that
// the toolkit requests fills the surface with the control's Color and calls
// Paint.
//
// Canvas() used outside a paint request (a direct call of Paint, or reading
// Pixels) works on a surface as well. On a parent, that surface is made when
// first needed: a copy of what the window shows of the control, or, where
// that is not at hand (a window not shown, a repaint pending), the parent's
// own drawing under the control with Paint over it; what is drawn on it is
// shown in the next paint cycle. It goes again with the next repaint the
// toolkit makes, and with PaintNow.
//
// A surface keeps at most MaxSurfaceExtent columns and rows, from the
// control's top left corner, and a control paints at most that much of its
// area on its parent: a control wider or higher than any screen keeps only
// the part a screen can show, so that its size, which stored forms may give
// freely, cannot take gigabytes.
class TGraphicControl : public TControl {
public:
  static constexpr int MaxSurfaceExtent = 8192;

  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  std::string ClassName() const override { return "TGraphicControl"; }

  // The canvas to draw on; throws EWrongThread off the GUI thread.
  TCanvas& Canvas();
  // Draws the control on Canvas(). The default draws nothing.
  virtual void Paint() {}
  // Whether Paint sets every pixel of the part it is asked to draw: then a
  // parent that paints its own background leaves that part out. The
  // default: false.
  virtual bool Opaque() const { return false; }

  void Invalidate() override;
  // Runs Paint now, outside the window system's paint cycle, and returns
  // after it: a control that redraws itself at once (a property write) calls
  // it. On a parent whose window is on the screen, Paint draws straight into
  // the window's image, on the part of Part (control coordinates) that the
  // window shows (not under the windowed controls over it); the next turn
  // of the event loop shows that part on the screen without painting it
  // again. Where the window is hidden, or its image cannot take the drawing
  // pixel for pixel (another pixel ratio), Paint runs all the same on a
  // canvas that draws nowhere, and the part is painted in the next paint
  // cycle (as is a part under a windowed control). Without a parent, Paint
  // draws on the surface, which is then shown. An exception of Paint leaves
  // PaintNow.
  void PaintNow();
  void PaintNow(const TRect& Part);
  // On a parent, a change of Enabled repaints the control (a widget of its
  // own is repainted by Qt).
  void SetEnabled(bool Value) override;
  // Asks for a repaint of the part R of the control (control coordinates)
  // in the next paint cycle; without a parent, of the whole control.
  void InvalidateRect(const TRect& R);
  void Update() override;

protected:
  void FontChanged() override;
  void ColorChanged() override;
  void BoundsChanged() override;
  void UpdateWidgetVisibility() override;
  void PlaceWidget(TWinControl* OldParent, TWinControl* NewParent) override;

private:
  friend class detail::TGraphicWidget;
  friend class detail::TControlEventFilter;
  friend class detail::TWidgetLink;
  friend class TWinControl;
  // A repaint requested by the toolkit on the surface: background, then Paint.
  void ToolkitPaint();
  void RestoreBackground();
  void SurfaceChanged();
  // On a parent: makes the surface current (see above).
  void EnsureSurface();
  bool CopyFromScreen();
  void DropSurface();
  void MakeSurface();
  // The area the control paints on its parent, in the parent widget's
  // coordinates (empty without a parent).
  QRect AreaOnParent() const;
  void UpdateParentArea(const QRect& Area);
  // Paints the control in its parent's paint pass: Part (parent widget
  // coordinates, within AreaOnParent()) of Image, whose pixel (0, 0) lies at
  // Offset of the parent widget. Returns false when Paint destroyed the
  // control.
  bool PaintOnParent(QImage& Image, QPoint Offset, const QRect& Part);
  // PaintNow on a parent: Paint on a canvas that draws nowhere.
  void PaintNowhere(const TRect& Part);
  bool Shown() const;

  std::unique_ptr<QImage> FSurface;
  TCanvas FCanvas;
  bool FInvalid = true;
  bool FShowSurfaceOnly = false;
  bool FInToolkitPaint = false;
  // The area last asked of the parent's widget.
  TRect FArea;
  // On a parent: the part of FArea asked to be painted and not yet painted.
  TRect FPending;
};

} // namespace toolkit
