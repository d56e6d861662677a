// A program outside the project that uses the installed package.
#include <numio/numio.h>
#include <numlab/numlab.h>
#include <numtext/realtext.h>
#include <numtext/textsearch.h>

#include <cstdio>

int main() {
  if (numtext::RealToText(2.5, 1, 0) != "3") {
    std::puts("RealToText gave an unexpected text");
    return 1;
  }
  if (numtext::FindNthOccurrence(".", "1.2.3", 1, 2, false) != 4) {
    std::puts("FindNthOccurrence gave an unexpected position");
    return 1;
  }
  double X = 0;
  if (!numio::RecognizeText("$ff", numio::itDynamic, compbase::dsDot, X) || X != 255) {
    std::puts("RecognizeText gave an unexpected result");
    return 1;
  }
  // The widget classes link; creating them needs an application object.
  [[maybe_unused]] auto* Make = +[](toolkit::TComponent* Owner) { return new numlab::TNumLab(Owner); };
  std::puts("ok");
  return 0;
}
