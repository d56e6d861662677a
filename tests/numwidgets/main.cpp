// The Qt face's tests run under a plain QApplication, as a Qt program has it.
// The toolkit's application object joins it, so that the tests can also
// build the toolkit's label and compare texts with it.
#include "toolkit/forms.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QApplication QtApp(argc, argv);
  // Widgets follow their locale (a label's decimal mark, a field's System
  // separator): the tests expect English unless they set another, also in
  // the run under a German process locale.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  toolkit::TApplication App(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
