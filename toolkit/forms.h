// Forms (top-level windows) and the application object.
//
// A program creates the application object first, then its forms, and runs:
//
//   int main(int argc, char** argv) {
//     toolkit::TApplication App(argc, argv);
//     toolkit::RegisterStandardClasses();      // and the component libraries' RegisterClasses()
//     App.CreateForm<TForm1>();                // the first form created is the main form
//     App.Run();                               // shows it; returns when it is closed
//   }
//
// A form class registers, in its constructor, the fields that receive its
// components and the handlers that its stored description names; CreateForm
// then reads the description (see Description()):
//
//   class TForm1 : public toolkit::TForm {
//   public:
//     explicit TForm1(toolkit::TComponent* AOwner) : TForm(AOwner) {
//       Field("Button1", Button1);
//       Handler("Button1Click", &TForm1::Button1Click);
//     }
//     std::string ClassName() const override { return "TForm1"; }
//     toolkit::TBitBtn* Button1 = nullptr;
//     void Button1Click(toolkit::TObject* Sender);
//   };
#pragma once

#include "toolkit/controls.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class QApplication;

namespace toolkit {

enum TPosition : uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

namespace detail {
class TFormWidget;
} // namespace detail

// A top-level window. Left, Top, Width and Height are its outer bounds,
// frame included (where the window system reports a frame); ClientWidth and
// ClientHeight the inside. A new form is hidden; Show (or Visible := True)
// fires OnShow before the window becomes visible, centres it first when
// Position is poScreenCenter (on the first showing), and gives the focus to
// the first control in focus order. Close fires OnClose, then hides the form;
// closing the main form ends the application's Run.
class TForm : public TWinControl {
public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;
  std::string ClassName() const override { return "TForm"; }

  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string_view Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);

  // Stored for compatibility; they change nothing (stored sizes are used as
  // they are, key presses go to the focused control).
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool Value) { FScaled = Value; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int Value) { FTextHeight = Value; }

  const TNotifyEvent& OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent Value) { FOnCreate = std::move(Value); }
  const TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent Value) { FOnShow = std::move(Value); }
  const TNotifyEvent& OnHide() const { return FOnHide; }
  void SetOnHide(TNotifyEvent Value) { FOnHide = std::move(Value); }
  const TCloseEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TCloseEvent Value) { FOnClose = std::move(Value); }

  // While the form is being loaded, a stored Visible = True waits for Loaded.
  void SetVisible(bool Value) override;
  void Loaded() override;
  // Fires OnClose with caHide; caNone keeps the form open, caMinimize
  // minimizes it, anything else hides it (caFree too: the owner destroys the
  // form). For the main form the application's Run ends as well.
  void Close();
  // Writes a picture of the window's inside as a PNG file (UTF-8 name);
  // false when it cannot be written. Works without a display.
  bool SaveToPng(const std::string& FileName);

  // --- Stored description

  // The stored description of this form class. The default reads the Qt
  // resource ":/forms/<ClassName()>.form" (e.g. ":/forms/TForm1.form"), and
  // gives "" when there is none; a form class may override it and return its
  // text directly.
  virtual std::string Description() const;
  // Reads a stored description into this form: its own stored properties,
  // then the components it lists, each created with this form as owner and
  // its enclosing control as parent. Throws EFormError (formtext.h) naming the
  // line; the components created by a failed read are destroyed again.
  void ReadDescription(std::string_view Text);

  // Registers a handler that the stored description names (ASCII
  // case-insensitive), a member function of the form class. Its signature
  // must be the event's: void Name(TObject* Sender) for a TNotifyEvent.
  template <class C, class R, class... A> void Handler(std::string Name, R (C::*Method)(A...)) {
    static_assert(std::is_base_of_v<TForm, C>, "a handler is a member function of the form class");
    C* Self = static_cast<C*>(this);
    AddHandler(std::move(Name), std::function<R(A...)>([Self, Method](A... Args) -> R {
                 return (Self->*Method)(std::forward<A>(Args)...);
               }));
  }
  // Registers any callable of the exact event type under a name.
  template <class TEvent> void HandlerFunction(std::string Name, TEvent Function) {
    AddHandler(std::move(Name), std::move(Function));
  }
  // The registered handler of that name, or nullptr (none, or another type).
  template <class TEvent> const TEvent* FindHandler(std::string_view Name) const {
    const std::any* A = FindHandlerAny(Name);
    return A != nullptr ? std::any_cast<TEvent>(A) : nullptr;
  }
  bool HasHandler(std::string_view Name) const { return FindHandlerAny(Name) != nullptr; }
  // Internal (the reader): the registered handler of that name, or nullptr.
  const std::any* FindHandlerAny(std::string_view Name) const;

  // Registers a field that receives the component of that name when the
  // stored description creates it (and nullptr when it is destroyed by a
  // failed read).
  template <class T> void Field(std::string Name, T*& Ref) {
    static_assert(std::is_base_of_v<TComponent, T>, "a field holds a component");
    AddField(std::move(Name), [&Ref](TComponent* C) {
      if (C == nullptr) {
        Ref = nullptr;
        return true;
      }
      T* Typed = dynamic_cast<T*>(C);
      if (Typed == nullptr) return false;
      Ref = Typed;
      return true;
    });
  }
  enum TFieldBinding : uint8_t { fbNoField, fbBound, fbWrongClass };
  // Internal (the reader): hands a created component to its field.
  TFieldBinding BindField(std::string_view Name, TComponent* Component);

  // Internal (the application object): fires OnCreate.
  void DoCreate();

protected:
  void BoundsChanged() override;
  bool FillsBackground() const override { return true; }
  void UpdateWidgetVisibility() override;

private:
  friend class detail::TFormWidget;
  using TFieldBinder = std::function<bool(TComponent*)>;
  void AddHandler(std::string Name, std::any Function);
  void AddField(std::string Name, TFieldBinder Binder);
  // Position, OnShow; called just before the window becomes visible.
  void BeforeShow();
  void AfterShow();
  void AfterHide();
  // OnClose; the action decided.
  TCloseAction QueryClose();
  void FinishClose(TCloseAction Action);

  std::string FCaption;
  TPosition FPosition = poDesigned;
  bool FShownBefore = false;
  bool FShowWhenLoaded = false;
  bool FKeyPreview = false;
  bool FScaled = true;
  bool FOldCreateOrder = false;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  int FFrameLeft = 0;
  int FFrameTop = 0;
  int FFrameRight = 0;
  int FFrameBottom = 0;
  bool FApplyingBounds = false;
  std::vector<std::pair<std::string, std::any>> FHandlers;
  std::vector<std::pair<std::string, TFieldBinder>> FFields;
  TNotifyEvent FOnCreate;
  TNotifyEvent FOnShow;
  TNotifyEvent FOnHide;
  TCloseEvent FOnClose;
};

// The application object: owns the QApplication, the forms created through
// it, and the event loop. Exactly one exists, created before any control;
// Application() returns it.
class TApplication : public TComponent {
public:
  TApplication(int& argc, char** argv);
  // Destroys the forms, then the QApplication.
  ~TApplication() override;
  std::string ClassName() const override { return "TApplication"; }

  // Constructs a form (owned by the application), reads its stored
  // description (TForm::Description, when not empty) and fires its OnCreate.
  // The first form created becomes the main form. A failed read destroys the
  // form again and passes the EFormError on.
  template <class TFormClass> TFormClass* CreateForm() {
    static_assert(std::is_base_of_v<TForm, TFormClass>, "CreateForm creates forms");
    std::unique_ptr<TFormClass> Form(new TFormClass(this));
    const std::string Text = Form->Description();
    if (!Text.empty()) Form->ReadDescription(Text);
    TFormClass* Result = Form.release();
    FormCreated(Result);
    return Result;
  }

  TForm* MainForm() const { return FMainForm; }
  // Shows the main form and processes events until the main form is closed
  // (or Terminate). Returns at once when there is no main form or the
  // application was terminated.
  void Run();
  // Shows the main form without running the loop.
  void ShowMainForm();
  // Handles the events that are waiting, then returns.
  void ProcessMessages();
  // Ends Run.
  void Terminate();
  bool Terminated() const { return FTerminated; }

private:
  friend class TForm;
  void FormCreated(TForm* Form);
  void FormDestroyed(TForm* Form);

  std::unique_ptr<QApplication> FQtApplication;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  bool FRunning = false;
};

// The application object; throws std::logic_error when none exists.
TApplication& Application();
// Whether an application object exists.
bool HasApplication();

} // namespace toolkit
