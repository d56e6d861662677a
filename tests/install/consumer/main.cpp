// A program outside the project that uses the installed package.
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
  std::puts("ok");
  return 0;
}
