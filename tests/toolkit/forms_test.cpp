/*
 * Tests TForm and TApplication on real Qt windows: showing, placing, closing, saving a picture,
 * finding handlers and fields by name, and running the event loop. A test typically acts through
 * the toolkit and checks the window behind Handle(), or acts on the window and checks the form.
 * Placement is tested both as plain arithmetic and on shown forms. The application object is
 * shared, so the test that runs its loop deletes its forms and leaves it terminated.
 */
#include "toolkit/forms.h"
#include "toolkit/qtbridge_p.h"
#include "toolkit/stdctrls.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace toolkit;

TEST(TForm, OnShowRunsBeforeTheWindowIsVisibleOncePerShowing) {
  TForm Form(nullptr);
  EXPECT_FALSE(Form.Visible());
  std::vector<bool> VisibleInOnShow;
  Form.SetOnShow([&](TObject* Sender) {
    EXPECT_EQ(Sender, &Form);
    // Two entries are expected: one from the first Show and one from SetVisible(true) after Hide.
    // Show on a form that is already visible adds none.
    VisibleInOnShow.push_back(Form.Handle()->isVisible());
  });
  Form.Show();
  EXPECT_TRUE(Form.Visible());
  Form.Show();
  Form.Hide();
  EXPECT_FALSE(Form.Handle()->isVisible());
  Form.SetVisible(true);
  EXPECT_EQ(VisibleInOnShow, (std::vector<bool>{false, false}));
}

TEST(TForm, ScreenCenterPlacesTheOuterBoundsInTheMiddleOnFirstShowing) {
  TForm Form(nullptr);
  Form.SetBounds(344, 359, 590, 202);
  Form.SetPosition(poScreenCenter);
  Form.Show();
  // The window system may place a window with some delay, so the geometry is compared only once
  // the window is on the screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Handle()));
  const QRect Screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(Form.Left(), Screen.x() + (Screen.width() - 590) / 2);
  EXPECT_EQ(Form.Top(), Screen.y() + (Screen.height() - 202) / 2);
  EXPECT_EQ(Form.Width(), 590);
  EXPECT_EQ(Form.Height(), 202);
  // The form's bounds are the outer ones, which Qt calls the frame, while the client width matches
  // the inner width of the window.
  const QRect Frame = Form.Handle()->frameGeometry();
  EXPECT_EQ(Frame, QRect(Form.Left(), Form.Top(), 590, 202));
  EXPECT_EQ(Form.ClientWidth(), Form.Handle()->width());
  Form.Hide();
  Form.SetLeft(5);
  Form.Show(); // centred only the first time
  EXPECT_EQ(Form.Left(), 5);
}

// The window is centred in Over and then kept inside Available, where the left and top limits win
// if it does not fit. A width of 668 in 512 gives (512 - 668) / 2 = -78, which becomes 0. A width
// of 200 over an area from 700 to 1000 gives 750, which is cut to 800 - 200 = 600. The INT_MAX
// rows check that large sums do not wrap round.
TEST(CentredWindowPosition, StaysInsideTheAvailableArea) {
  const struct {
    detail::TArea Over, Available;
    int Width, Height;
    QPoint Expected;
  } Rows[] = {
      {{0, 0, 800, 600}, {0, 0, 800, 600}, 200, 100, {300, 250}},
      {{0, 0, 512, 384}, {0, 0, 512, 384}, 668, 300, {0, 42}},         // wider than the screen: its left edge
      {{0, 0, 512, 384}, {0, 0, 512, 384}, 668, 900, {0, 0}},          // larger: the top-left corner
      {{0, 30, 800, 570}, {0, 30, 800, 570}, 200, 100, {300, 265}},    // below a top panel
      {{100, 30, 800, 570}, {100, 30, 800, 570}, 900, 700, {100, 30}}, // larger: the area's corner
      {{700, 0, 300, 200}, {0, 0, 800, 600}, 200, 100, {600, 50}},     // over a form at the right edge
      {{-500, -400, 300, 200}, {0, 0, 800, 600}, 200, 100, {0, 0}},    // over a form off the top left
      {{INT_MAX - 10, 0, INT_MAX, 10}, {0, 0, 800, 600}, 200, 100, {600, 0}},
      {{0, 0, 800, 600}, {0, 0, 800, 600}, INT_MAX, INT_MAX, {0, 0}},
  };
  for (const auto& Row : Rows) {
    SCOPED_TRACE(testing::Message() << Row.Width << " x " << Row.Height << " over " << Row.Over.Left << ","
                                    << Row.Over.Top);
    EXPECT_EQ(detail::CentredWindowPosition(Row.Over, Row.Available, Row.Width, Row.Height), Row.Expected);
  }
}

// As a form at QT_SCALE_FACTOR=2 on a 1024-wide screen: wider than the
// screen's 512 logical pixels, it opened at x = -78.
TEST(TForm, ACentredFormLargerThanTheScreenOpensAtItsTopLeftCorner) {
  const QRect Area = QGuiApplication::primaryScreen()->availableGeometry();
  // The test creates no main form, and poMainFormCenter still has to give the same place as the
  // other two.
  for (const TPosition Position : {poScreenCenter, poDesktopCenter, poMainFormCenter}) {
    SCOPED_TRACE(static_cast<int>(Position));
    TForm Form(nullptr);
    Form.SetBounds(10, 10, Area.width() + 156, Area.height() / 2);
    Form.SetPosition(Position);
    Form.Show();
    EXPECT_EQ(Form.Left(), Area.x());
    // Only the width is too large; the height fits, so the form is still centred vertically.
    EXPECT_EQ(Form.Top(), Area.y() + (Area.height() - Area.height() / 2) / 2);
    EXPECT_EQ(Form.Width(), Area.width() + 156);
  }
}

TEST(TForm, CloseAsksOnCloseAndHidesUnlessTold) {
  TForm Form(nullptr);
  Form.Show();
  // The handler captures this by reference, so one handler can first refuse and later allow the
  // closing.
  TCloseAction Answer = caNone;
  int Asked = 0;
  Form.SetOnClose([&](TObject*, TCloseAction& Action) {
    EXPECT_EQ(Action, caHide);
    ++Asked;
    Action = Answer;
  });
  Form.Close();
  EXPECT_TRUE(Form.Visible());
  Answer = caHide;
  // A close request to the window itself has to ask OnClose just as Close does, which brings the
  // count to 2.
  Form.Handle()->close(); // as by the window's close button
  EXPECT_FALSE(Form.Visible());
  EXPECT_EQ(Asked, 2);
}

TEST(TForm, SavesItsPictureAsPng) {
  TForm Form(nullptr);
  Form.SetColor(clYellow);
  // The client size is set, not the outer one, because the saved picture is expected to measure
  // exactly 50 x 30.
  Form.SetClientWidth(50);
  Form.SetClientHeight(30);
  QTemporaryDir Dir;
  const std::string File = Dir.filePath(QStringLiteral("form.png")).toStdString();
  ASSERT_TRUE(Form.SaveToPng(File));
  QImage Image(QString::fromStdString(File));
  EXPECT_EQ(Image.size(), QSize(50, 30));
  // The mask drops the alpha byte, leaving red, green and blue.
  EXPECT_EQ(Image.pixel(25, 15) & 0xFFFFFF, 0xFFFF00u);
  // A file that cannot be written is reported by the result, not by an exception.
  EXPECT_FALSE(Form.SaveToPng(Dir.filePath(QStringLiteral("no/such/dir/x.png")).toStdString()));
}

class TTwoHandlers : public TForm {
public:
  explicit TTwoHandlers(TComponent* AOwner) : TForm(AOwner) {
    Handler("ButtonClick", &TTwoHandlers::ButtonClick);
    Handler("FormClose", &TTwoHandlers::FormClose);
    Field("Edit1", Edit1);
  }
  std::string ClassName() const override { return "TTwoHandlers"; }
  void ButtonClick(TObject* Sender) { Clicked.push_back(Sender); }
  void FormClose(TObject*, TCloseAction& Action) { Action = caNone; }
  std::vector<TObject*> Clicked;
  TEdit* Edit1 = nullptr;
};

TEST(TForm, HandlersAreFoundByNameAndType) {
  TTwoHandlers Form(nullptr);
  const TNotifyEvent* Click = Form.FindHandler<TNotifyEvent>("buttonclick");
  ASSERT_NE(Click, nullptr);
  (*Click)(&Form);
  EXPECT_EQ(Form.Clicked, std::vector<TObject*>{&Form});
  EXPECT_NE(Form.FindHandler<TCloseEvent>("FormClose"), nullptr);
  // Null stands for a wrong type as well as for a missing name. HasHandler takes only the name, so
  // the two together tell these cases apart.
  EXPECT_EQ(Form.FindHandler<TNotifyEvent>("FormClose"), nullptr); // another type
  EXPECT_EQ(Form.FindHandler<TNotifyEvent>("Missing"), nullptr);
  EXPECT_TRUE(Form.HasHandler("FORMCLOSE"));
}

TEST(TForm, FieldsTakeComponentsOfTheirClass) {
  TTwoHandlers Form(nullptr);
  TEdit Edit(nullptr);
  TLabel Label(nullptr);
  EXPECT_EQ(Form.BindField("Edit2", &Edit), TForm::fbNoField);
  // A label is no TEdit, so the field has to stay untouched.
  EXPECT_EQ(Form.BindField("Edit1", &Label), TForm::fbWrongClass);
  EXPECT_EQ(Form.Edit1, nullptr);
  EXPECT_EQ(Form.BindField("EDIT1", &Edit), TForm::fbBound);
  EXPECT_EQ(Form.Edit1, &Edit);
  // Binding null clears the field.
  Form.BindField("Edit1", nullptr);
  EXPECT_EQ(Form.Edit1, nullptr);
}

// A form class without a stored description.
class TPlainForm : public TForm {
public:
  explicit TPlainForm(TComponent* AOwner) : TForm(AOwner) {
    // Attached in the constructor because CreateForm fires OnCreate before it returns; a handler
    // set afterwards would miss it.
    SetOnCreate([this](TObject*) { ++Created; });
  }
  std::string ClassName() const override { return "TPlainForm"; }
  int Created = 0;
};

TEST(TApplication, RunShowsTheMainFormAndReturnsWhenItCloses) {
  TApplication& App = Application();
  ASSERT_EQ(App.MainForm(), nullptr);
  auto* Main = App.CreateForm<TPlainForm>();
  auto* Second = App.CreateForm<TPlainForm>();
  EXPECT_EQ(App.MainForm(), Main);
  EXPECT_EQ(Main->Created, 1);
  EXPECT_EQ(Main->Owner(), &App);
  bool ShownInLoop = false;
  // Runs only once Run processes events. The inner timer gives the loop another turn after Second
  // closes: had that ended the loop, Main would still be visible and the check below would fail.
  QTimer::singleShot(0, [&] {
    ShownInLoop = Main->Handle()->isVisible();
    Second->Close(); // another form closing does not end the loop
    QTimer::singleShot(0, [&] { Main->Close(); });
  });
  App.Run();
  EXPECT_TRUE(ShownInLoop);
  EXPECT_TRUE(App.Terminated());
  EXPECT_FALSE(Main->Visible());
  App.Run(); // terminated: returns at once
  // Deleting the main form also has to clear MainForm, or the application would keep a dangling
  // pointer.
  delete Main;
  delete Second;
  EXPECT_EQ(App.MainForm(), nullptr);
}

} // namespace
