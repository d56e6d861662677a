#include "toolkit/forms.h"

#include "toolkit/cp1252.h"
#include "toolkit/qtbridge_p.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <stdexcept>

namespace toolkit {

namespace detail {

// The window of a form: tells the form before it becomes visible, when it
// was hidden or closed, and when the window system moved or sized it.
class TFormWidget : public QWidget {
public:
  explicit TFormWidget(TForm* Form) : FForm(Form) {}

  void setVisible(bool Visible) override {
    if (Visible && !isVisible()) {
      FForm->BeforeShow();
      QWidget::setVisible(true);
      FForm->AfterShow();
    } else if (!Visible && isVisible()) {
      QWidget::setVisible(false);
      FForm->AfterHide();
    } else {
      QWidget::setVisible(Visible);
    }
  }

protected:
  void closeEvent(QCloseEvent* Event) override {
    // The form decides and hides itself; Qt is not to hide it a second time.
    Event->ignore();
    FForm->FinishClose(FForm->QueryClose());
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

  TForm* FForm;
};

} // namespace detail

// --- TForm

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, new detail::TFormWidget(this)) {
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
  Widget()->setWindowTitle(Cp1252ToQString(FCaption));
}

int TForm::ClientWidth() const { return Parent() != nullptr ? Width() : Widget()->width(); }

int TForm::ClientHeight() const { return Parent() != nullptr ? Height() : Widget()->height(); }

void TForm::SetClientWidth(int Value) { SetWidth(Value + Width() - ClientWidth()); }

void TForm::SetClientHeight(int Value) { SetHeight(Value + Height() - ClientHeight()); }

void TForm::BoundsChanged() {
  if (Parent() != nullptr) {
    TWinControl::BoundsChanged();
    return;
  }
  FApplyingBounds = true;
  Widget()->setGeometry(detail::ToQtGeometry(int64_t{Left()} + FFrameLeft, int64_t{Top()} + FFrameTop,
                                             int64_t{Width()} - FFrameLeft - FFrameRight,
                                             int64_t{Height()} - FFrameTop - FFrameBottom));
  FApplyingBounds = false;
}

void TForm::UpdateWidgetVisibility() {
  if (Parent() != nullptr) {
    TWinControl::UpdateWidgetVisibility();
    return;
  }
  Widget()->setVisible(Visible());
}

void TForm::SetVisible(bool Value) {
  if (ComponentState().Contains(csLoading) && Parent() == nullptr) {
    FShowWhenLoaded = Value;
    return;
  }
  try {
    TWinControl::SetVisible(Value);
  } catch (...) {
    StoreVisible(Widget()->isVisible());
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
    if (OverMain) {
      SetBounds(Main->Left() + (Main->Width() - Width()) / 2, Main->Top() + (Main->Height() - Height()) / 2,
                Width(), Height());
    } else if (FPosition == poScreenCenter || FPosition == poDesktopCenter || FPosition == poMainFormCenter ||
               FPosition == poOwnerFormCenter) {
      QScreen* Screen = QGuiApplication::primaryScreen();
      if (Screen != nullptr) {
        const QRect G = Screen->geometry();
        SetBounds(G.x() + (G.width() - Width()) / 2, G.y() + (G.height() - Height()) / 2, Width(), Height());
      }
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
    Widget()->showMinimized();
    break;
  default:
    Widget()->hide();
    break;
  }
  if (HasApplication() && Application().MainForm() == this) Application().Terminate();
}

void TForm::Close() { FinishClose(QueryClose()); }

bool TForm::SaveToPng(const std::string& FileName) {
  return Widget()->grab().save(QString::fromUtf8(FileName.data(), static_cast<qsizetype>(FileName.size())),
                               "PNG");
}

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
