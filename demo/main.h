// The start-up and end of the demonstration program NumIO-Test.
//
//   numio-test                         opens the window; returns 0 when it is closed
//   numio-test --screenshot FILE.png   starts as usual, writes a picture of the window
//                                      to FILE.png and ends (works without a display)
//   numio-test --help                  prints the usage
//
// Without a display, and not asked for a picture, the program says how to get
// one or the other and ends with 1, before Qt would abort.
#pragma once

#include "toolkit/forms.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace demo {

// What the command line asks for.
struct TOptions {
  enum TAction : uint8_t { acRun, acHelp, acError };
  TAction Action = acRun;
  std::string ScreenshotFile; // acRun: write the window's picture here and end
  std::string Error;          // acError: what is wrong
};

// Reads the arguments after the program name.
//   {}                           -> acRun
//   {"--screenshot", "w.png"}    -> acRun, ScreenshotFile "w.png"
//   {"--screenshot=w.png"}       -> acRun, ScreenshotFile "w.png"
//   {"--help"}, {"-h"}           -> acHelp
//   {"--screenshot"}             -> acError "option '--screenshot' needs a file name"
//   {"-platform", "xcb"}         -> acError "unknown argument '-platform'"
TOptions ParseArguments(std::span<const std::string_view> Args);

// The usage, for --help and after a wrong argument.
std::string UsageText(std::string_view Program);

// Reads an environment variable: its value, or nullptr when it is not set.
using TGetEnv = std::function<const char*(const char* Name)>;

// Whether Qt has somewhere to open windows: an X or Wayland display
// (DISPLAY, WAYLAND_DISPLAY) or a platform chosen by QT_QPA_PLATFORM.
// An empty variable counts as not set.
bool DisplayAvailable(const TGetEnv& GetEnv);

// What the program says when it has no display and was not asked for a
// picture.
std::string NoDisplayText(std::string_view Program);

// The program with its application object: registers the classes, creates
// TForm1 from its description and either runs it until it is closed or, with
// a screenshot file, shows it, writes its picture and closes it. The form is
// destroyed before returning. Returns the exit code: 0, or 1 (with a message
// on Err) when the picture cannot be written or the description is faulty.
int RunProgram(toolkit::TApplication& App, const TOptions& Options, std::ostream& Err);

// The whole program, as main() calls it: reads the arguments, checks for a
// display (a screenshot without one is taken off screen), creates the
// application object and runs RunProgram. Returns the exit code: 0, 1 (no
// display, picture not written, faulty description) or 2 (wrong arguments).
int ProgramMain(int argc, char** argv);

} // namespace demo
