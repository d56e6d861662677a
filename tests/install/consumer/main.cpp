// A program outside the project that uses the installed package.
#include <numtext/realtext.h>
#include <numtext/textsearch.h>

#include <cstdio>

int main() {
  if (numtext::FindNthOccurrence(".", "1.2.3", 1, 2, false) != 4) {
    std::puts("FindNthOccurrence gave an unexpected position");
    return 1;
  }
  std::puts("ok");
  return 0;
}
