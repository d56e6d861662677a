// The program's start-up and end: in this process through RunProgram, and
// the real executable numio-test in a process of its own.
#include "demo/main.h"
#include "demo/mainform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace toolkit;

TEST(RunProgram, ExitEndsTheLoopAndTheProgramReturnsZero) {
  bool Clicked = false;
  QObject Guard; // ends the loop should the click not, and dies with the test
  QTimer::singleShot(30000, &Guard, [] { Application().Terminate(); });
  QTimer::singleShot(0, &Guard, [&Clicked] {
    auto* Form = dynamic_cast<demo::TForm1*>(Application().MainForm());
    ASSERT_NE(Form, nullptr);
    EXPECT_TRUE(Form->Visible());
    QTest::mouseClick(Form->BButExit->Handle(), Qt::LeftButton);
    Clicked = true;
  });
  std::ostringstream Err;
  EXPECT_EQ(demo::RunProgram(Application(), {}, Err), 0);
  EXPECT_TRUE(Clicked);
  EXPECT_EQ(Err.str(), "");
  EXPECT_EQ(Application().MainForm(), nullptr); // the form is gone
}

TEST(RunProgram, ScreenshotWritesTheWindowAfterStartUp) {
  QTemporaryDir Dir;
  const std::string File = Dir.filePath("window.png").toStdString();
  demo::TOptions Options;
  Options.ScreenshotFile = File;
  std::ostringstream Err;
  ASSERT_EQ(demo::RunProgram(Application(), Options, Err), 0) << Err.str();
  QImage Picture(QString::fromStdString(File));
  ASSERT_FALSE(Picture.isNull());
  // The inside of the window, whose outer size is 590 x 202.
  EXPECT_GT(Picture.width(), 560);
  EXPECT_LE(Picture.width(), 590);
  EXPECT_GT(Picture.height(), 170);
  EXPECT_LE(Picture.height(), 202);
  // Inside the yellow field, and in the label's silver value box (right of
  // its left area of 102 pixels, clear of the frame and the text).
  EXPECT_EQ(QColor(Picture.pixel(120 + 110, 42 + 12)), QColor(Qt::yellow));
  EXPECT_EQ(QColor(Picture.pixel(18 + 102 + 6, 90 + 11)), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(Application().MainForm(), nullptr);
}

TEST(RunProgram, APictureThatCannotBeWrittenEndsWithOne) {
  demo::TOptions Options;
  Options.ScreenshotFile = "/nonexistent-folder/window.png";
  std::ostringstream Err;
  EXPECT_EQ(demo::RunProgram(Application(), Options, Err), 1);
  EXPECT_EQ(Err.str(), "numio-test: cannot write the picture to '/nonexistent-folder/window.png'\n");
}

// The executable beside this test's folder in the build tree.
QString ProgramPath() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../demo/numio-test");
}

struct TRun {
  int ExitCode = -1;
  std::string Out, Err;
};

// Runs numio-test without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM, plus
// the variables in Extra.
TRun RunExecutable(const QStringList& Args, const QStringList& Extra = {}) {
  QProcess P;
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) Env.remove(QLatin1String(Name));
  for (const QString& KV : Extra) Env.insert(KV.section('=', 0, 0), KV.section('=', 1));
  P.setProcessEnvironment(Env);
  P.start(ProgramPath(), Args);
  TRun R;
  if (!P.waitForFinished(60000) || P.exitStatus() != QProcess::NormalExit) return R;
  R.ExitCode = P.exitCode();
  R.Out = P.readAllStandardOutput().toStdString();
  R.Err = P.readAllStandardError().toStdString();
  return R;
}

class Executable : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(QFileInfo(ProgramPath()).isExecutable()) << "numio-test is not built"; }
};

TEST_F(Executable, WithoutADisplaySaysHowToGetOneAndFails) {
  const TRun R = RunExecutable({});
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_EQ(R.Err, demo::NoDisplayText("numio-test"));
  EXPECT_EQ(R.Out, "");
}

TEST_F(Executable, WithoutADisplayStillWritesThePicture) {
  QTemporaryDir Dir;
  const QString File = Dir.filePath("window.png");
  const TRun R = RunExecutable({"--screenshot", File});
  EXPECT_EQ(R.ExitCode, 0) << R.Err;
  EXPECT_FALSE(QImage(File).isNull());
}

TEST_F(Executable, HelpAndWrongArgumentsShowTheUsage) {
  const TRun Help = RunExecutable({"--help"});
  EXPECT_EQ(Help.ExitCode, 0);
  EXPECT_EQ(Help.Out, demo::UsageText("numio-test"));
  const TRun Wrong = RunExecutable({"--screenshot"});
  EXPECT_EQ(Wrong.ExitCode, 2);
  EXPECT_EQ(Wrong.Err,
            "numio-test: option '--screenshot' needs a file name\n\n" + demo::UsageText("numio-test"));
}

} // namespace
