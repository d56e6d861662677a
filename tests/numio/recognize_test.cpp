/*
 * Runs RecognizeText over tables of text, input format and separator choice, and compares what
 * comes back with the expected value or refusal. Rows go through Check, which calls Recognize and
 * reports each mismatch under the row that caused it. The decimal separator is a process-wide
 * setting, so the fixture saves it, forces '.', and puts it back after each test. The last test
 * needs no table: it generates short texts and compares acceptance with a regular expression.
 */
#include "numio/numio.h"
#include "numtext/scanners.h"
#include "rtl/formatsettings.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using compbase::dsBoth;
using compbase::dsComma;
using compbase::dsDot;
using compbase::dsSystem;
using compbase::TDecPSep;
using namespace numio;

constexpr std::nullopt_t no = std::nullopt;

// The outcome of one recognition: the value when recognised, else nothing.
std::optional<double> Recognize(const std::string& Text, TInFormat Format, TDecPSep Sep) {
  // If a call reported success without writing X, this value would come back and fail the row's
  // comparison.
  double X = 12345; // a value recognition never gives
  if (!RecognizeText(Text, Format, Sep, X)) return no;
  return X;
}

// Both outcomes become strings so that a failure prints "no" or a number. to_string keeps six
// decimals, so 0.0025 gives "0.002500" and values closer than that look alike.
std::string Describe(const std::optional<double>& R) { return R ? std::to_string(*R) : "no"; }

// Recognition reads the system decimal separator: every test starts from '.'
// and leaves the setting as it found it.
class RecognizeTextTest : public ::testing::Test {
protected:
  // The old separator must be saved before it is overwritten, or TearDown would restore '.'
  // instead.
  void SetUp() override {
    Saved = rtl::FormatSettings().DecimalSeparator;
    rtl::FormatSettings().DecimalSeparator = '.';
  }
  void TearDown() override { rtl::FormatSettings().DecimalSeparator = Saved; }

  struct Row {
    std::string Text;
    TInFormat Format;
    TDecPSep Sep;
    std::optional<double> Expected;
  };
  static void Check(const std::vector<Row>& Rows) {
    // The checks inside are EXPECTs, so one failing row does not hide the rows after it.
    for (const auto& R : Rows) {
      SCOPED_TRACE(testing::Message()
                   << "'" << R.Text << "' format " << int{R.Format} << " sep " << int{R.Sep});
      const std::optional<double> Got = Recognize(R.Text, R.Format, R.Sep);
      EXPECT_EQ(Describe(Got), Describe(R.Expected));
      // Dereferencing an empty optional is undefined, so both must hold a value here. If only one
      // does, the string comparison above has already failed.
      if (Got && R.Expected) {
        EXPECT_EQ(*Got, *R.Expected); // exact, beyond to_string's 6 decimals
      }
    }
  }

private:
  char Saved = '.';
};

TEST_F(RecognizeTextTest, HeaderExamples) {
  Check({
      {"2.5E-3", itExp, dsDot, 0.0025},
      {"1e-", itExp, dsDot, 1},
      {"1,5", itFloat, dsComma, 1.5},
      {"ffffffff", itHex, dsDot, -1},
      {"%101", itDynamic, dsDot, 5},
      {"1 2", itInt, dsDot, no},
  });
}

// One row per text: the outcome in each input format, in dot mode.
struct FormatRow {
  std::string Text;
  // itExp, itFloat and itFixPoint, itInt, itHex, itOct, itBin, itDynamic
  std::array<std::optional<double>, 7> Outcomes;
};

// Outcomes and Columns are tied by index alone: Outcomes[C] is expected for each format in
// Columns[C], so a new column has to go into both at the same position. As an example of a row,
// "1e5e" has a second exponent and is refused as a real, but in hexadecimal it is 4096 + 3584 + 80
// + 14 = 7774.
TEST_F(RecognizeTextTest, RecognisesByInputFormat) {
  // clang-format off
  const FormatRow Rows[] = {
      // text        itExp    itFloat/FixPoint  itInt  itHex  itOct  itBin  itDynamic
      {"",          {no,      no,               no,    no,    no,    no,    no}},
      {"   ",       {0,       0,                0,     0,     0,     0,     0}},
      {" 12",       {12,      12,               12,    18,    10,    no,    12}},
      {"12 ",       {no,      no,               no,    no,    no,    no,    no}},
      {"1 2",       {no,      no,               no,    no,    no,    no,    no}},
      {"-",         {0,       0,                0,     no,    no,    no,    0}},
      {".",         {0,       0,                no,    no,    no,    no,    0}},
      {"1.",        {1,       1,                no,    no,    no,    no,    1}},
      {".5",        {0.5,     0.5,              no,    no,    no,    no,    0.5}},
      {"e",         {0,       no,               no,    14,    no,    no,    0}},
      {"1e",        {1,       no,               no,    30,    no,    no,    1}},
      {"1E",        {1,       no,               no,    30,    no,    no,    1}},
      {"1e-",       {1,       no,               no,    no,    no,    no,    1}},
      {"1.5e",      {1.5,     no,               no,    no,    no,    no,    1.5}},
      {"2.5E-3",    {0.0025,  no,               no,    no,    no,    no,    0.0025}},
      {"1e5e",      {no,      no,               no,    7774,  no,    no,    no}},
      {"101",       {101,     101,              101,   257,   65,    5,     101}},
      {"-1",        {-1,      -1,               -1,    no,    no,    no,    -1}},
      {"--1",       {no,      no,               no,    no,    no,    no,    no}},
      {"1-",        {no,      no,               no,    no,    no,    no,    no}},
      {"$",         {no,      no,               no,    0,     no,    no,    0}},
      {"$ff",       {no,      no,               no,    255,   no,    no,    255}},
      {"FF",        {no,      no,               no,    255,   no,    no,    no}},
      {"%101",      {no,      no,               no,    no,    no,    5,     5}},
      {"&17",       {no,      no,               no,    no,    15,    no,    15}},
      {"ffffffff",  {no,      no,               no,    -1,    no,    no,    no}},
  };
  // clang-format on
  const std::array<std::vector<TInFormat>, 7> Columns = {{
      {itExp},
      {itFloat, itFixPoint},
      {itInt},
      {itHex},
      {itOct},
      {itBin},
      {itDynamic},
  }};
  std::vector<Row> Cases;
  // Each text yields eight cases from seven columns, because itFloat and itFixPoint share one.
  for (const auto& R : Rows)
    for (size_t C = 0; C < Columns.size(); ++C)
      for (TInFormat F : Columns[C]) Cases.push_back({R.Text, F, dsDot, R.Outcomes[C]});
  Check(Cases);
}

// A real too large for a double is still recognised and comes back as 1.7e308 with its sign, while
// an integer of 2^31 wraps to -2^31.
TEST_F(RecognizeTextTest, MoreEdges) {
  Check({
      {"1e400", itExp, dsDot, 1.7e308},
      {"-1e400", itExp, dsDot, -1.7e308},
      {"2147483648", itInt, dsDot, -2147483648.0}, // 32-bit wrap-around
      {"$$1", itHex, dsDot, 1},                    // one '$' dropped, the scanner passes over the other
      {"%%1", itBin, dsDot, no},                   // only hexadecimal passes over a second prefix
      {"&&1", itOct, dsDot, no},
      {"1e+", itExp, dsDot, 1},
      {"e+", itExp, dsDot, 0},
      {"-e", itExp, dsDot, 0},
      {"+", itExp, dsDot, 0},
      {"1e5", itDynamic, dsDot, 100000},
      {"-1e-", itDynamic, dsDot, -1}, // the trailing-exponent rule holds for itDynamic as well
      {"1e-5-", itExp, dsDot, no},
      {"\t1", itExp, dsDot, no}, // a tab is not a blank
      {"  1.5e3", itExp, dsDot, 1500},
  });
}

// dsBoth accepts either mark but still only one per number, so "1,5," and "1.5," are refused in
// all three modes.
TEST_F(RecognizeTextTest, SeparatorModes) {
  Check({
      {"1.5", itFloat, dsDot, 1.5},
      {"1.5", itFloat, dsBoth, 1.5},
      {"1.5", itFloat, dsComma, no},
      {"1,5", itFloat, dsComma, 1.5},
      {"1,5", itFloat, dsBoth, 1.5},
      {"1,5", itFloat, dsDot, no},
      {",", itFloat, dsComma, 0},
      {",", itFloat, dsBoth, 0},
      {",", itFloat, dsDot, no},
      {"1,5,", itFloat, dsDot, no},
      {"1,5,", itFloat, dsComma, no},
      {"1,5,", itFloat, dsBoth, no},
      {"1.5,", itFloat, dsDot, no},
      {"1.5,", itFloat, dsComma, no},
      {"1.5,", itFloat, dsBoth, no},
      {"1,5e-3", itExp, dsComma, 0.0015},
      {"1,5", itFixPoint, dsComma, 1.5},
      {"1,5", itDynamic, dsBoth, 1.5},
  });
}

TEST_F(RecognizeTextTest, SystemSeparatorIsReadOnEveryCall) {
  // The setting changes between the tables within one test, so a separator remembered from an
  // earlier call would fail the later rows.
  rtl::FormatSettings().DecimalSeparator = ',';
  Check({
      {"1,5", itFloat, dsSystem, 1.5},
      {"1.5", itFloat, dsSystem, no},
      {"1.5", itFloat, dsDot, 1.5}, // the other choices do not look at it
  });
  rtl::FormatSettings().DecimalSeparator = '.';
  Check({
      {"1.5", itFloat, dsSystem, 1.5},
      {"1,5", itFloat, dsSystem, no},
  });
  rtl::FormatSettings().DecimalSeparator = ';'; // anything but ',' means '.'
  Check({{"1.5", itExp, dsSystem, 1.5}});
}

TEST_F(RecognizeTextTest, EmptyTextLeavesXUntouched) {
  // Starting from 42 shows both effects: the refused empty text leaves it alone, and the accepted
  // blanks overwrite it with 0.
  double X = 42;
  EXPECT_FALSE(RecognizeText("", itExp, dsDot, X));
  EXPECT_EQ(X, 42);
  EXPECT_TRUE(RecognizeText("  ", itBin, dsDot, X));
  EXPECT_EQ(X, 0);
}

// Accepted texts of itExp written as a regular expression: blanks, then a
// number whose exponent may still be unfinished, or an unfinished exponent
// with no mantissa digits at all.
TEST_F(RecognizeTextTest, ExpFormatAcceptsExactlyTheGrammar) {
  // regex_match must cover the whole text. The outer group is optional, so blanks or a lone sign
  // match, and the comma is missing because the test runs in dot mode.
  const std::regex Grammar(R"( *[+-]?((\d+\.?\d*|\.\d*)([eE][+-]?\d*)?|[eE][+-]?)?)");
  std::vector<std::string> Texts{""};
  // The list grows while it is walked, so it is indexed rather than iterated: push_back may move
  // the elements. Every text shorter than five characters is extended by each of the eight
  // characters, which yields all 37449 texts of length 0 to 5.
  for (size_t Begin = 0; Begin < Texts.size(); ++Begin)
    if (Texts[Begin].size() < 5)
      for (char C : std::string("1 .,eE-+")) Texts.push_back(Texts[Begin] + C);
  for (const std::string& Text : Texts) {
    const bool Accepted = Recognize(Text, itExp, dsDot).has_value();
    // The pattern also matches the empty text, which recognition refuses, so that case is excluded
    // by hand.
    const bool Expected = !Text.empty() && std::regex_match(Text, Grammar);
    if (Accepted != Expected) ADD_FAILURE() << "'" << Text << "': recognised " << Accepted;
  }
}

} // namespace
