// The demo's tests drive the real window: they need the application object
// before any control exists.
#include "toolkit/forms.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  toolkit::TApplication App(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
