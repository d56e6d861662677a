// Stepping one digit of a field's text, and the shortest text of a value:
// the pure routines behind the Qt face's field.
#include "numio/editcheck.h"
#include "numtext/scanners.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace numio;

constexpr double MaxRange = static_cast<double>(numtext::MaxRealRange);

TEditSettings Settings(TInFormat Format, double Low = -MaxRange, double High = MaxRange, int Places = 2) {
  return {Format, compbase::dsDot, Low, High, Places, false};
}

TEST(StepDigit, StepsTheDigitLeftOfTheCaretAndKeepsItsPlace) {
  struct Row {
    TInFormat Format;
    double Low, High;
    const char* Text;
    int32_t Caret;
    int Steps;
    const char* Result; // nullptr: no step
    int32_t CaretAfter;
  };
  const Row Rows[] = {
      {itExp, -MaxRange, MaxRange, "12.34", 4, 1, "12.44", 4},
      {itExp, -MaxRange, MaxRange, "12.34", 0, 1, "22.34", 0},       // the digit right of the caret
      {itExp, -MaxRange, MaxRange, "9.9", 1, 1, "10.9", 2},          // a carry; the caret stays on the units
      {itExp, -MaxRange, MaxRange, "10.9", 2, -1, "9.9", 1},         // a borrow drops the leading digit
      {itFloat, -1, 1, "0.05", 4, -1, "0.04", 4},
      {itFloat, -1, 1, "0.05", 4, -6, "-0.01", 5},                   // through zero, the sign appears
      {itFloat, -1, 1, "-0.01", 5, 2, "0.01", 4},                    // and goes again
      {itExp, -MaxRange, MaxRange, "1.5e3", 5, 1, "1.5e4", 5},       // an exponent digit steps the exponent
      {itExp, -MaxRange, MaxRange, "1.5e-3", 6, 5, "1.5e2", 5},
      {itExp, -MaxRange, MaxRange, "+2", 2, 1, "+3", 2},             // a plus sign stays
      {itInt, 0, 100, "95", 1, 1, "100", 2},                         // beyond the bound: the bound
      {itInt, 0, 100, "100", 3, 1, nullptr, 0},                      // at the bound: no step
      {itFixPoint, -5, 5, "4.50", 1, 1, "5.00", 1},
      {itFixPoint, -5, 5, "4.50", 1, -20, "-5.00", 2},
      {itExp, 0, 10, "", 0, 1, "1", 1},                              // no digit counts as 0
      {itExp, -10, 10, "-", 1, -1, "-1", 2},
      {itHex, 0, 4095, "0F", 2, 1, "10", 2},
      {itHex, 0, 4095, "$0f", 3, 1, "$10", 3},                       // prefix and case stay
      {itHex, -10, 10, "0", 1, -1, "FFFFFFFF", 8},                   // a negative value as 32 bits
      {itBin, 0, 255, "0111", 4, 1, "1000", 4},
      {itOct, 0, 4095, "&17", 2, 1, "&27", 2},
      {itDynamic, 0, 4095, "$ff", 3, 1, "$100", 4},
      {itExp, -MaxRange, MaxRange, "abc", 1, 1, nullptr, 0},         // no number
      {itExp, -MaxRange, MaxRange, "1.5", 2, 1, "1.6", 2},           // no digit left of the caret: the one right
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(std::string(R.Text) + " caret " + std::to_string(R.Caret) + " steps " + std::to_string(R.Steps));
    const auto Step = StepDigit(Settings(R.Format, R.Low, R.High), R.Text, R.Caret, R.Steps);
    if (R.Result == nullptr) {
      EXPECT_FALSE(Step.has_value()) << Step->Text;
      continue;
    }
    ASSERT_TRUE(Step.has_value());
    EXPECT_EQ(Step->Text, R.Result);
    EXPECT_EQ(Step->Caret, R.CaretAfter);
  }
}

TEST(StepDigit, EveryStepPassesTheCheck) {
  // Random walks of steps on digits everywhere in the text never leave the
  // range nor produce a text the check refuses.
  const TEditSettings S = Settings(itExp, -1000, 1000);
  std::string Text = "123.45";
  unsigned Seed = 7;
  for (int I = 0; I < 2000; ++I) {
    Seed = Seed * 1103515245u + 12345u;
    const auto Caret = static_cast<int32_t>((Seed >> 8) % (Text.size() + 1));
    const int Steps = static_cast<int>((Seed >> 16) % 7) - 3;
    const auto Step = StepDigit(S, Text, Caret, Steps);
    if (!Step) continue;
    double X = 0;
    ASSERT_TRUE(RecognizeText(Step->Text, itExp, compbase::dsDot, X)) << Step->Text;
    ASSERT_TRUE(X >= -1000 && X <= 1000) << Step->Text;
    ASSERT_TRUE(CheckEdit(S, Text, Step->Text, Step->Caret).Accepted) << Step->Text;
    Text = Step->Text;
  }
}

TEST(ShortestTextOfValue, ReadsBackAsTheValue) {
  struct Row {
    TInFormat Format;
    double X;
    const char* Text;
  };
  const Row Rows[] = {
      {itExp, 20000, "20000"},      {itExp, 1.5e-7, "1.5e-07"},     {itExp, 0.1, "0.1"},
      {itExp, -0.0, "0"},           {itExp, 1e300, "1e+300"},       {itExp, std::numeric_limits<double>::infinity(), "1.7e+308"},
      {itFloat, 0.1, "0.1"},        {itFloat, 1e21, "1000000000000000000000"},
      {itFixPoint, 2.5, "2.50"},    {itInt, 2.5, "2"},              {itInt, -7.6, "-8"},
      {itHex, 255, "FF"},           {itHex, -1, "FFFFFFFF"},        {itHex, 1e12, "7FFFFFFF"},
      {itOct, 8, "10"},             {itBin, 5, "101"},              {itDynamic, 3, "3"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Text);
    const TEditSettings S = Settings(R.Format);
    const auto Text = ShortestTextOfValue(S, R.X);
    ASSERT_TRUE(Text.has_value());
    EXPECT_EQ(*Text, R.Text);
    double X = 0;
    EXPECT_TRUE(RecognizeText(*Text, R.Format, compbase::dsDot, X));
  }
  EXPECT_FALSE(ShortestTextOfValue(Settings(itExp), std::nan("")).has_value());
  TEditSettings Comma = Settings(itFloat);
  Comma.DecPlaceSep = compbase::dsComma;
  EXPECT_EQ(ShortestTextOfValue(Comma, 1.25), "1,25");
  // Every double comes back exactly.
  for (const double X : {0.1, 1.0 / 3, 2.2250738585072014e-308, 123456789.123456789, -9.87654321e-100}) {
    double Back = 0;
    ASSERT_TRUE(RecognizeText(*ShortestTextOfValue(Settings(itExp), X), itExp, compbase::dsDot, Back));
    EXPECT_EQ(Back, X);
  }
}

} // namespace
