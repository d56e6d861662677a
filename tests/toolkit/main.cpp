// The widget tests need the application object before any control exists.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
