/*
 * Takes the demo from its command line to an exit code. ProgramMain parses the arguments, answers
 * help and errors at once, settles which display to use, and only then creates the application and
 * hands it to RunProgram. That either runs the window until it ends or shows it just long enough
 * to save a picture. Exit code 0 means success, 1 a failure to start or to write the picture, 2
 * wrong arguments.
 */
#include "demo/main.h"

#include "demo/mainform.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <vector>

namespace demo {

namespace {

constexpr std::string_view ScreenshotOption = "--screenshot";

// A variable set to the empty text counts as not set.
bool IsSet(const TGetEnv& GetEnv, const char* Name) {
  const char* Value = GetEnv(Name);
  return Value != nullptr && *Value != '\0';
}

} // namespace

// Reads from left to right and stops at the first help option or error, so an unknown argument
// before "--help" gives the error. If "--screenshot" is repeated, the last file name wins.
TOptions ParseArguments(std::span<const std::string_view> Args) {
  TOptions Options;
  auto Fail = [&Options](std::string Error) {
    Options.Action = TOptions::acError;
    Options.Error = std::move(Error);
    return Options;
  };
  for (size_t I = 0; I < Args.size(); ++I) {
    const std::string_view Arg = Args[I];
    if (Arg == "--help" || Arg == "-h") {
      Options.Action = TOptions::acHelp;
      return Options;
    }
    if (Arg == ScreenshotOption || Arg.starts_with("--screenshot=")) {
      std::string_view File;
      if (Arg == ScreenshotOption) {
        if (I + 1 < Args.size()) File = Args[++I];
      } else {
        // The 1 skips the "=": "--screenshot=a.png" is cut after 13 characters, leaving "a.png".
        // With nothing after the "=", File is empty.
        File = Arg.substr(ScreenshotOption.size() + 1);
      }
      if (File.empty()) return Fail("option '--screenshot' needs a file name");
      Options.ScreenshotFile = File;
      continue;
    }
    return Fail("unknown argument '" + std::string(Arg) + "'");
  }
  return Options;
}

std::string UsageText(std::string_view Program) {
  const std::string P(Program);
  return "Usage: " + P + " [--screenshot FILE.png]\n" +
         "Shows the window NumIO-Test: type numbers into the yellow field and watch them\n"
         "appear beside \"Result:\"; the drop-down list, the two range fields and the\n"
         "check box change how the field checks what you type.\n"
         "\n"
         "  --screenshot FILE.png  start as usual, write a picture of the window to\n"
         "                         FILE.png and end (no display needed)\n"
         "  -h, --help             show this text\n";
}

bool DisplayAvailable(const TGetEnv& GetEnv) {
  // QT_QPA_PLATFORM counts as a display because it names the platform Qt is to use; a choice made
  // by the user is thus never overwritten in ProgramMain.
  return IsSet(GetEnv, "DISPLAY") || IsSet(GetEnv, "WAYLAND_DISPLAY") || IsSet(GetEnv, "QT_QPA_PLATFORM");
}

std::string NoDisplayText(std::string_view Program) {
  const std::string P(Program);
  return P + ": there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY\n" +
         "are not set).\n"
         "To see the window, start it under a virtual X display:\n"
         "    xvfb-run -a ./run.sh                  (or: xvfb-run -a " +
         P + ")\n" +
         "To get a picture of the window instead:\n"
         "    ./run.sh --screenshot window.png      (or: " +
         P + " --screenshot window.png)\n";
}

int RunProgram(toolkit::TApplication& App, const TOptions& Options, std::ostream& Err) {
  RegisterClasses();
  // The form belongs to this function and is destroyed on return, while the caller's App still
  // exists.
  std::unique_ptr<TForm1> Form;
  try {
    Form.reset(App.CreateForm<TForm1>());
  } catch (const std::exception& E) {
    Err << "numio-test: the window's description cannot be read: " << E.what() << '\n';
    return 1;
  }
  if (Options.ScreenshotFile.empty()) {
    App.Run();
    return 0;
  }
  // Showing comes first and the waiting events are handled next, so the picture is taken of a
  // window that has been through its start-up.
  App.ShowMainForm();
  App.ProcessMessages();
  // The result is kept so that the form is closed whether or not the picture could be written.
  const bool Saved = Form->SaveToPng(Options.ScreenshotFile);
  Form->Close();
  if (!Saved) {
    Err << "numio-test: cannot write the picture to '" << Options.ScreenshotFile << "'\n";
    return 1;
  }
  return 0;
}

int ProgramMain(int argc, char** argv) {
  constexpr std::string_view Program = "numio-test";
  // Leaves out the program name; with argc 0 the list is simply empty.
  const std::vector<std::string_view> Args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const TOptions Options = ParseArguments(Args);
  switch (Options.Action) {
  case TOptions::acHelp:
    std::cout << UsageText(Program);
    return 0;
  case TOptions::acError:
    std::cerr << Program << ": " << Options.Error << "\n\n" << UsageText(Program);
    return 2;
  case TOptions::acRun:
    break;
  }

  const TGetEnv GetEnv = [](const char* Name) -> const char* { return std::getenv(Name); };
  if (!DisplayAvailable(GetEnv)) {
    if (Options.ScreenshotFile.empty()) {
      std::cerr << NoDisplayText(Program);
      return 1;
    }
    // A picture needs no screen: Qt's offscreen platform draws it all the same.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }

  // Created after the environment is settled, because Qt reads QT_QPA_PLATFORM when its
  // application object is constructed.
  toolkit::TApplication App(argc, argv);
  return RunProgram(App, Options, std::cerr);
}

} // namespace demo
