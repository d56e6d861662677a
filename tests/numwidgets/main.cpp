// The Qt face's tests run under a plain QApplication, as a Qt program has it.
// The toolkit's application object joins it, so that the tests can also
// build the toolkit's label and compare texts with it.
#include "toolkit/forms.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QApplication QtApp(argc, argv);
  toolkit::TApplication App(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
