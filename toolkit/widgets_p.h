// Internal to the toolkit: the Qt widgets that show controls, and the scope
// of the toolkit's handlers for Qt's signals and events. Included only by the
// toolkit's own .cpp files; not installed.
#pragma once

#include "toolkit/controls.h"

#include <QPaintEvent>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace toolkit::detail {

// The toolkit's part of a control's widget: which control it shows
// (nullptr once the control is gone, while the widget waits for the event
// loop to free it). The widget tells its control when Qt destroys it, before
// any part of it is gone.
class TWidgetLink {
public:
  TControl* LinkedControl() const { return FControl; }

protected:
  TWidgetLink() = default;
  ~TWidgetLink() = default;
  TWidgetLink(const TWidgetLink&) = delete;
  TWidgetLink& operator=(const TWidgetLink&) = delete;

  // From the widget's destructor, first thing.
  void Unlink() {
    TControl* Control = std::exchange(FControl, nullptr);
    if (Control != nullptr) Control->WidgetGone();
  }
  // Paints the graphic controls placed on the linked control that lie in
  // Region, over what Painted (the linked control's widget) has painted.
  void PaintGraphicControls(QWidget* Painted, const QRegion& Region);
  // The control's bounds as Qt takes a size, or Fallback without a control.
  QSize ControlSize(QSize Fallback) const {
    if (FControl == nullptr) return Fallback;
    return QSize(std::min(FControl->Width(), QWIDGETSIZE_MAX), std::min(FControl->Height(), QWIDGETSIZE_MAX));
  }

private:
  friend class toolkit::TControl;
  TControl* FControl = nullptr;
};

// A Qt widget class W as a control's widget. Its size hint is the control's
// Width x Height, so that a Qt layout starts from the control's bounds.
template <class W> class TControlWidget : public W, public TWidgetLink {
public:
  template <class... A> explicit TControlWidget(A&&... Args) : W(std::forward<A>(Args)...) {}
  ~TControlWidget() override { Unlink(); }
  QSize sizeHint() const override { return ControlSize(W::sizeHint()); }

protected:
  // The widget's own look, then the graphic controls on it.
  void paintEvent(QPaintEvent* Event) override {
    W::paintEvent(Event);
    PaintGraphicControls(this, Event->region());
  }
};

// Checks that a widget may be made now (ENoApplication, EWrongThread), then
// makes it. Used in the argument of a control's base constructor, so that a
// refusal leaves nothing half-built.
template <class W, class... A> W* MakeWidget(A&&... Args) {
  CheckGuiThread("a control");
  return new W(std::forward<A>(Args)...);
}

// Brackets each of the toolkit's handlers for Qt's signals and events: while
// one runs, a control destroyed leaves its widget to the event loop.
class TQtCallScope {
public:
  TQtCallScope();
  ~TQtCallScope();
  TQtCallScope(const TQtCallScope&) = delete;
  TQtCallScope& operator=(const TQtCallScope&) = delete;
  // Whether a handler runs now.
  static bool Active();
};

} // namespace toolkit::detail
