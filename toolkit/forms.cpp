#include "toolkit/forms.h"

#include "toolkit/cp1252.h"
#include "toolkit/formreader.h"
#include "toolkit/qtbridge_p.h"
#include "toolkit/widgets_p.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <stdexcept>

namespace toolkit {

namespace detail {

// The window of a form: tells the form before it becomes visible, when it
// was hidden or closed, and when the window system moved or sized it. A
// handler of the form may destroy it: then Form() is nullptr when it returns.
class TFormWidget : public TControlWidget<QWidget> {
public:
  TFormWidget() { setAttribute(Qt::WA_OpaquePaintEvent); }
  TForm* Form() const { return static_cast<TForm*>(LinkedControl()); }

  void setVisible(bool Visible) override {
    if (Form() == nullptr) {
      QWidget::setVisible(Visible);
      return;
    }
    const TQtCallScope Scope;
    if (Visible && !isVisible()) {
      Form()->BeforeShow();
      if (Form() == nullptr) return;
      QWidget::setVisible(true);
      if (Form() != nullptr) Form()->AfterShow();
    } else if (!Visible && isVisible()) {
      QWidget::setVisible(false);
      Form()->AfterHide();
    } else {
      QWidget::setVisible(Visible);
    }
  }

protected:
  // The form paints its background itself (WA_OpaquePaintEvent), around
  // the opaque graphic controls, which cover theirs.
  void paintEvent(QPaintEvent* Event) override {
    if (TForm* F = Form()) {
      F->PaintBackground(this, Event->region());
    } else {
      QPainter P(this);
      for (const QRect& R : Event->region()) P.fillRect(R, palette().brush(backgroundRole()));
    }
    TControlWidget<QWidget>::paintEvent(Event);
  }
  void closeEvent(QCloseEvent* Event) override {
    // The form decides and hides itself; Qt is not to hide it a second time.
    Event->ignore();
    if (Form() == nullptr) return;
    const TQtCallScope Scope;
    const TCloseAction Action = Form()->QueryClose();
    if (Form() != nullptr) Form()->FinishClose(Action);
  }
  void moveEvent(QMoveEvent* Event) override {
    QWidget::moveEvent(Event);
    GeometryChanged();
  }
  void resizeEvent(QResizeEvent* Event) override {
    QWidget::resizeEvent(Event);
    GeometryChanged();
  }

private:
  void GeometryChanged() {
    TForm* FForm = Form();
    if (FForm == nullptr) return;
    if (FForm->FApplyingBounds || FForm->Parent() != nullptr ||
        FForm->ComponentState().Contains(csDestroying))
      return;
    const QRect Frame = frameGeometry();
    const QRect Inner = geometry();
    const int L = Inner.left() - Frame.left();
    const int T = Inner.top() - Frame.top();
    const int R = Frame.right() - Inner.right();
    const int B = Frame.bottom() - Inner.bottom();
    if (L != FForm->FFrameLeft || T != FForm->FFrameTop || R != FForm->FFrameRight ||
        B != FForm->FFrameBottom) {
      // The window system has told the frame: keep the outer bounds.
      FForm->FFrameLeft = L;
      FForm->FFrameTop = T;
      FForm->FFrameRight = R;
      FForm->FFrameBottom = B;
      FForm->BoundsChanged();
      return;
    }
    FForm->StoreBounds(Frame.x(), Frame.y(), Frame.width(), Frame.height());
  }
};

} // namespace detail

// --- TForm

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, detail::MakeWidget<detail::TFormWidget>()) {
  StoreVisible(false);
  SetParentColor(false);
  ColorChanged();
  SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
  if (HasApplication()) Application().FormDestroyed(this);
}

void TForm::SetCaption(std::string_view Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  if (QWidget* W = WidgetIfAny()) W->setWindowTitle(Cp1252ToQString(FCaption));
}

// Without its window (destroyed by Qt) the form keeps the frame it had.
int TForm::ClientWidth() const {
  if (Parent() != nullptr) return Width();
  const QWidget* W = WidgetIfAny();
  return W != nullptr ? W->width() : std::max(0, Width() - FFrameLeft - FFrameRight);
}

int TForm::ClientHeight() const {
  if (Parent() != nullptr) return Height();
  const QWidget* W = WidgetIfAny();
  return W != nullptr ? W->height() : std::max(0, Height() - FFrameTop - FFrameBottom);
}

// The frame is added in 64 bits: a stored client size may be INT_MAX.
void TForm::SetClientWidth(int Value) {
  SetWidth(detail::ClampToInt(int64_t{Value} + Width() - ClientWidth()));
}

void TForm::SetClientHeight(int Value) {
  SetHeight(detail::ClampToInt(int64_t{Value} + Height() - ClientHeight()));
}

void TForm::BoundsChanged() {
  if (Parent() != nullptr) {
    TWinControl::BoundsChanged();
    return;
  }
  QWidget* W = WidgetIfAny();
  if (W == nullptr) return;
  FApplyingBounds = true;
  W->setGeometry(detail::ToQtGeometry(int64_t{Left()} + FFrameLeft, int64_t{Top()} + FFrameTop,
                                      int64_t{Width()} - FFrameLeft - FFrameRight,
                                      int64_t{Height()} - FFrameTop - FFrameBottom));
  FApplyingBounds = false;
}

void TForm::UpdateWidgetVisibility() {
  if (Parent() != nullptr) {
    TWinControl::UpdateWidgetVisibility();
    return;
  }
  if (QWidget* W = WidgetIfAny()) W->setVisible(Visible());
}

void TForm::SetVisible(bool Value) {
  if (ComponentState().Contains(csLoading) && Parent() == nullptr) {
    FShowWhenLoaded = Value;
    return;
  }
  try {
    TWinControl::SetVisible(Value);
  } catch (...) {
    if (Widget() != nullptr) StoreVisible(Widget()->isVisible());
    throw;
  }
}

void TForm::Loaded() {
  TWinControl::Loaded();
  if (FShowWhenLoaded) {
    FShowWhenLoaded = false;
    SetVisible(true);
  }
}

void TForm::BeforeShow() {
  if (!FShownBefore && Parent() == nullptr) {
    TForm* Main = HasApplication() ? Application().MainForm() : nullptr;
    const bool OverMain = (FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) &&
                          Main != nullptr && Main != this && Main->Visible();
    const bool Centred = FPosition == poScreenCenter || FPosition == poDesktopCenter ||
                         FPosition == poMainFormCenter || FPosition == poOwnerFormCenter;
    const QScreen* Screen = QGuiApplication::primaryScreen();
    if (Centred && (Screen != nullptr || OverMain)) {
      // Kept inside the screen's available area, whatever the size of the
      // form or the scale factor (a form wider than the screen shows its
      // left part); without a screen only centred over the main form.
      constexpr int64_t Unbounded = int64_t{1} << 40;
      detail::TArea Available{-Unbounded, -Unbounded, 2 * Unbounded, 2 * Unbounded};
      if (Screen != nullptr) {
        const QRect G = Screen->availableGeometry();
        Available = {G.x(), G.y(), G.width(), G.height()};
      }
      const detail::TArea Over = OverMain ? detail::TArea{Main->Left(), Main->Top(), Main->Width(), Main->Height()}
                                          : Available;
      const QPoint At = detail::CentredWindowPosition(Over, Available, Width(), Height());
      SetBounds(At.x(), At.y(), Width(), Height());
    }
  }
  FShownBefore = true;
  if (FOnShow) FOnShow(this);
}

void TForm::AfterShow() {
  StoreVisible(true);
  if (Widget()->focusWidget() == nullptr)
    if (TWinControl* First = FirstFocusable()) First->SetFocus();
}

void TForm::AfterHide() {
  StoreVisible(false);
  if (FOnHide) FOnHide(this);
}

TCloseAction TForm::QueryClose() {
  TCloseAction Action = caHide;
  if (FOnClose) FOnClose(this, Action);
  return Action;
}

void TForm::FinishClose(TCloseAction Action) {
  switch (Action) {
  case caNone:
    return;
  case caMinimize:
    if (QWidget* W = WidgetIfAny()) W->showMinimized();
    break;
  default:
    if (QWidget* W = WidgetIfAny()) W->hide();
    break;
  }
  if (HasApplication() && Application().MainForm() == this) Application().Terminate();
}

void TForm::Close() {
  auto* W = static_cast<detail::TFormWidget*>(WidgetIfAny());
  if (W == nullptr) {
    FinishClose(QueryClose());
    return;
  }
  // OnClose may destroy the form: its window then waits for the event loop,
  // and tells that the form is gone.
  const detail::TQtCallScope Scope;
  const TCloseAction Action = QueryClose();
  if (W->Form() != nullptr) FinishClose(Action);
}

bool TForm::SaveToPng(const std::string& FileName) {
  if (WidgetIfAny() == nullptr) return false;
  return Widget()->grab().save(QString::fromUtf8(FileName.data(), static_cast<qsizetype>(FileName.size())),
                               "PNG");
}

void TForm::ReadDescription(std::string_view Text) { ReadForm(*this, Text); }

std::string TForm::Description() const {
  QFile File(QString::fromStdString(":/forms/" + ClassName() + ".form"));
  if (!File.open(QIODevice::ReadOnly)) return {};
  return File.readAll().toStdString();
}

void TForm::AddHandler(std::string Name, std::any Function) {
  for (auto& [N, F] : FHandlers)
    if (SameText(N, Name)) {
      F = std::move(Function);
      return;
    }
  FHandlers.emplace_back(std::move(Name), std::move(Function));
}

const std::any* TForm::FindHandlerAny(std::string_view Name) const {
  for (const auto& [N, F] : FHandlers)
    if (SameText(N, Name)) return &F;
  return nullptr;
}

void TForm::AddField(std::string Name, TFieldBinder Binder) {
  for (auto& [N, B] : FFields)
    if (SameText(N, Name)) {
      B = std::move(Binder);
      return;
    }
  FFields.emplace_back(std::move(Name), std::move(Binder));
}

TForm::TFieldBinding TForm::BindField(std::string_view Name, TComponent* Component) {
  for (auto& [N, B] : FFields)
    if (SameText(N, Name)) return B(Component) ? fbBound : fbWrongClass;
  return fbNoField;
}

void TForm::DoCreate() {
  if (FOnCreate) FOnCreate(this);
}

// --- TApplication

namespace {

TApplication* GApplication = nullptr;

} // namespace

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
  if (GApplication != nullptr) throw std::logic_error("An application object exists already");
  if (QCoreApplication::instance() == nullptr) FQtApplication = std::make_unique<QApplication>(argc, argv);
  // The application ends when its main form closes, not with its last window.
  QApplication::setQuitOnLastWindowClosed(false);
  GApplication = this;
}

TApplication::~TApplication() {
  DestroyComponents();
  if (FQtApplication) {
    // Controls that outlive the application object (a form without owner
    // that the program frees later) lose their widgets now, while Qt can
    // still free them; they keep their own state (see EWidgetDestroyed).
    // So do the widgets of destroyed controls that wait for the event loop.
    std::vector<QPointer<QWidget>> Left;
    for (QWidget* W : QApplication::allWidgets())
      if (dynamic_cast<detail::TWidgetLink*>(W) != nullptr) Left.emplace_back(W);
    for (const QPointer<QWidget>& W : Left) delete W.data(); // a parent takes its children along
  }
  FQtApplication.reset();
  GApplication = nullptr;
}

TApplication& Application() {
  if (GApplication == nullptr) throw std::logic_error("No application object exists");
  return *GApplication;
}

bool HasApplication() { return GApplication != nullptr; }

void TApplication::FormCreated(TForm* Form) {
  Form->DoCreate();
  if (FMainForm == nullptr) {
    FMainForm = Form;
    FTerminated = false;
  }
}

void TApplication::FormDestroyed(TForm* Form) {
  if (FMainForm == Form) FMainForm = nullptr;
}

void TApplication::ShowMainForm() {
  if (FMainForm != nullptr) FMainForm->Show();
}

void TApplication::Run() {
  if (FMainForm == nullptr || FTerminated) return;
  ShowMainForm();
  if (FTerminated) return;
  FRunning = true;
  QApplication::exec();
  FRunning = false;
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::Terminate() {
  FTerminated = true;
  if (FRunning) QCoreApplication::exit(0);
}

} // namespace toolkit
