// main() of the window-layer test executables: headless Qt with one-to-one pixels, then GoogleTest.
#include <QApplication>
#include <gtest/gtest.h>

#include "tests/support/qt_test_support.h"

int main(int argc, char** argv) {
  const auto app = testsupport::StartOffscreenApplication(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
