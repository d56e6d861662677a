// The command line and the display check of the program.
#include "demo/main.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using demo::TOptions;

TEST(Arguments, ReadTheDocumentedExamples) {
  // Error stays empty unless Action is acError, and each row checks all three results.
  struct Row {
    std::vector<std::string_view> Args;
    TOptions::TAction Action;
    std::string ScreenshotFile;
    std::string Error;
  };
  // The row with "--help" last shows that options read earlier are kept: the action becomes
  // acHelp, yet ScreenshotFile is still "a.png". A missing name and an empty one after "=" give
  // the same error.
  const Row Rows[] = {
      {{}, TOptions::acRun, "", ""},
      {{"--screenshot", "w.png"}, TOptions::acRun, "w.png", ""},
      {{"--screenshot=w.png"}, TOptions::acRun, "w.png", ""},
      {{"--help"}, TOptions::acHelp, "", ""},
      {{"-h"}, TOptions::acHelp, "", ""},
      {{"--screenshot"}, TOptions::acError, "", "option '--screenshot' needs a file name"},
      {{"-platform", "xcb"}, TOptions::acError, "", "unknown argument '-platform'"},
      // further cases
      {{"--screenshot="}, TOptions::acError, "", "option '--screenshot' needs a file name"},
      {{"--screenshot", "a.png", "--help"}, TOptions::acHelp, "a.png", ""},
      {{"window.png"}, TOptions::acError, "", "unknown argument 'window.png'"},
  };
  for (const Row& R : Rows) {
    std::string Shown;
    for (std::string_view A : R.Args) Shown += std::string(A) + ' ';
    SCOPED_TRACE(Shown);
    const TOptions O = demo::ParseArguments(R.Args);
    EXPECT_EQ(O.Action, R.Action);
    EXPECT_EQ(O.ScreenshotFile, R.ScreenshotFile);
    EXPECT_EQ(O.Error, R.Error);
  }
}

TEST(Display, IsThereWhenAnyOfTheThreeVariablesIsSetAndNotEmpty) {
  struct Row {
    std::map<std::string, std::string> Env;
    bool Available;
  };
  // A variable set to an empty text counts as not set, and one outside the three, such as HOME,
  // does not count.
  const Row Rows[] = {
      {{}, false},
      {{{"DISPLAY", ":0"}}, true},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
      {{{"QT_QPA_PLATFORM", "offscreen"}}, true},
      {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
      {{{"HOME", "/root"}}, false},
  };
  for (const Row& R : Rows) {
    std::string Shown;
    for (const auto& [K, V] : R.Env) Shown += K + "=" + V + ' ';
    SCOPED_TRACE(Shown);
    // Stands in for the process environment, so the result does not depend on where the test runs.
    // Like getenv it returns null for a variable that is not there, which keeps that case apart
    // from an empty value. The pointer refers into R.Env, which outlives the call.
    const auto GetEnv = [&R](const char* Name) -> const char* {
      const auto It = R.Env.find(Name);
      return It == R.Env.end() ? nullptr : It->second.c_str();
    };
    EXPECT_EQ(demo::DisplayAvailable(GetEnv), R.Available);
  }
}

TEST(Display, MissingOneTellsBothWaysOut) {
  const std::string Text = demo::NoDisplayText("numio-test");
  // Only the opening and the two commands are fixed; the wording between them may change without
  // breaking the test.
  EXPECT_TRUE(Text.starts_with("numio-test: there is no display")) << Text;
  EXPECT_NE(Text.find("xvfb-run -a ./run.sh"), std::string::npos) << Text;
  EXPECT_NE(Text.find("./run.sh --screenshot window.png"), std::string::npos) << Text;
}

} // namespace
