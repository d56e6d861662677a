// Helpers of the label tests.
#pragma once

#include "numlab/numlab.h"
#include "rtl/formatsettings.h"

#include <gtest/gtest.h>

namespace numlab_testing {

// A label that counts its paints.
class TCountingLab : public numlab::TNumLab {
public:
  using numlab::TNumLab::TNumLab;
  void Paint() override {
    ++Paints;
    numlab::TNumLab::Paint();
  }
  int Paints = 0;
};

// The English settings with a '.' for the process-wide formatting settings
// while a test runs, whatever the locale.
class EnglishSettings : public testing::Test {
protected:
  void SetUp() override {
    Saved = rtl::FormatSettings();
    rtl::FormatSettings() = rtl::TFormatSettings{};
  }
  void TearDown() override { rtl::FormatSettings() = Saved; }
  rtl::TFormatSettings Saved;
};

} // namespace numlab_testing
