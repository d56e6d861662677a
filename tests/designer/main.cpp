// The plugin is loaded into a plain QApplication, as Designer and QUiLoader
// programs have it.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
