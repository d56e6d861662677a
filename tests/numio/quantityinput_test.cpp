// Quantities typed into a field: prefixes and units, angles, digit groups;
// their three states, completion and written texts.
#include "numio/quantityinput.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace numio;

// Close below the largest finite double, about 1.797e308, so a range of -Max to Max is practically
// open, yet a text such as "1e400" still falls outside it.
constexpr double Max = 1.7e308;
// The expected judgement of a text: Acceptable; Intermediate unfinished, out
// of the range, with a foreign unit or as no number; Invalid.
enum Judged { A, U, O, F, N, I };

// The table is indexed by the enumerator's value, so its order must follow that of Judged.
// Comparing these words instead of the enumerators makes a failed row print "Unfinished" and not a
// bare number.
const char* Name(Judged J) {
  static const char* const Names[] = {"Acceptable",  "Unfinished", "OutOfRange",
                                      "ForeignUnit", "NotANumber", "Invalid"};
  return Names[J];
}

Judged JudgedAs(const TTextState& S) {
  if (S.State == esAcceptable) return A;
  if (S.State == esInvalid) return I;
  switch (S.Problem) {
  case tpUnfinished:
    return U;
  case tpOutOfRange:
    return O;
  case tpForeignUnit:
    return F;
  case tpNotANumber:
    return N;
  default:
    return I;
  }
}

// Sets kind, unit, point and range and leaves the other settings at their defaults. Tests that
// need an input format, groups, an angle form or a strict range assign those to the result before
// they build a classifier from it.
TQuantitySettings Quantity(TQuantityKind Kind, double Low, double High, std::string Unit = "",
                           compbase::TDecPSep Sep = compbase::dsDot) {
  TQuantitySettings Q;
  Q.Kind = Kind;
  Q.Unit = std::move(Unit);
  Q.Edit.DecPlaceSep = Sep;
  Q.Edit.RangeLow = Low;
  Q.Edit.RangeHigh = High;
  return Q;
}

// Overload for the raw state, used in messages where the problem behind an intermediate text does
// not matter.
const char* Name(TEditState S) {
  return S == esAcceptable ? "Acceptable" : S == esIntermediate ? "Intermediate" : "Invalid";
}

struct Row {
  const char* Unit;
  double Low, High;
  const char* Text;
  Judged Expected;
  double Value; // of an Acceptable text
};

// Builds a fresh classifier for each row, since unit and range differ from row to row. Values are
// compared with EXPECT_EQ and not with a tolerance: "4.7k" has to give exactly the double 4700, so
// a reading that rounds twice on its way would show up here.
void ExpectRows(TQuantityKind Kind, const std::vector<Row>& Rows, compbase::TDecPSep Sep = compbase::dsDot) {
  for (const Row& R : Rows) {
    // The rows share the same source lines for their checks, so the trace is what tells which text
    // and unit failed.
    SCOPED_TRACE(std::string(R.Text) + " unit '" + R.Unit + "'");
    const TQuantityClassifier C(Quantity(Kind, R.Low, R.High, R.Unit, Sep));
    const TTextState S = C.Classify(R.Text);
    EXPECT_STREQ(Name(JudgedAs(S)), Name(R.Expected));
    if (R.Expected == A) {
      EXPECT_EQ(S.Value, R.Value);
    }
  }
}

// The verdict depends on what further typing could still reach. "5k" is unfinished in 5100 to 6000
// because "5k1" gives 5100, but out of range in 6100 to 7000 because digits after the k cannot
// lift it past 6000. Likewise "5m" in metres up to 0.01 is too large as 5 metres but can still
// become "5mm", which is 0.005.
TEST(QuantityInput, ReadsPrefixesAndUnits) {
  ExpectRows(qkEngineering, {
                                {"V", -1e6, 1e6, "4.7k", A, 4700},
                                {"V", -1e6, 1e6, "4k7", A, 4700},
                                {"V", -1e6, 1e6, "4k7 V", A, 4700},
                                {"V", -1e6, 1e6, "4.7 kV", A, 4700},
                                {"V", -1e6, 1e6, "4.7k V", A, 4700},
                                {"V", -1e6, 1e6, "4700 mV", A, 4.7},
                                {"V", -1e6, 1e6, "5n", A, 5e-9},
                                {"V", -1e6, 1e6, "1.5e3", A, 1500},
                                {"V", -1e6, 1e6, "1.5e3 V", A, 1500},
                                {"V", -1e6, 1e6, "1.5e3k", N, 0}, // an exponent and a prefix
                                {"V", -1e6, 1e6, "4.7 k", U, 0},  // a prefix after a blank waits for the unit
                                {"", -1e6, 1e6, "4.7 k", A, 4700}, // unless there is none
                                {"V", -1e6, 1e6, "4.7k ", U, 0},
                                {"V", -1e6, 1e6, "4.7 ", U, 0},
                                {"V", -1e6, 1e6, "4.7  V", N, 0}, // one blank at most
                                {"V", -1e6, 1e6, "4.7 q", F, 0},
                                {"V", -1e6, 1e6, "100 pF", F, 0},
                                {"V", -1e6, 1e6, "4.7 kVx", F, 0},
                                {"V", -1e6, 1e6, "4.7 k5", N, 0},
                                {"V", -1e6, 1e6, "4.7.", I, 0}, // a second point
                                {"V", 0, 1e6, "-4.7 q", I, 0},  // a sign the range never takes
                                {"V", -1e6, 1e6, "4.7k-", I, 0},
                                {"V", -1e6, 1e6, "4.7kX", F, 0},
                                {"V", -1e6, 1e6, "4.7K", A, 4700}, // K is kilo where it is not the unit
                                {"V", -1e6, 1e6, "4K7", A, 4700},
                                {"K", -1e6, 1e6, "4.7K", A, 4.7},
                                {"K", -1e6, 1e6, "4.7kK", A, 4700},
                                {"K", -1e6, 1e6, "4K7", A, 4700},
                                {"V", -1e6, 1e6, "4.k", I, 0},
                                {"V", -1e6, 1e6, "k", I, 0},
                                {"V", -1e6, 1e6, "4.7 V", A, 4.7},
                                {"V", -1e6, 1e6, "4.7V", A, 4.7},
                                {"A", -1, 1,
                                 "-12.5 \xC2\xB5"
                                 "A",
                                 A, -12.5e-6},
                                {"A", -1, 1, "-12.5 uA", A, -12.5e-6},
                                {"A", -1, 1,
                                 "-12.5 \xCE\xBC"
                                 "A",
                                 A, -12.5e-6}, // the Greek letter mu
                                {"Hz", 0, 1e9, "1.6MHz", A, 1.6e6},
                                {"Hz", 0, 1e9, "1.6MH", U, 0},
                                {"Hz", 0, 1e9, "1.6GHz", O, 0}, // out of the range
                                {"\xCE\xA9", 1, 10e6, "22M", O, 0},
                                {"", 1e-9, 1e-6, "4.7", U, 0}, // 4.7n
                                {"", 1e-9, 1e-6, "4.7n", A, 4.7e-9},
                                {"", 1e-9, 1e-6, "4.7m", O, 0},
                                {"", 1e-9, 1e-6, "4.7 ", U, 0}, // a prefix follows
                                {"", 0, 1e6, "4k", A, 4000},
                                {"", 5000, 6000, "5k", A, 5000},
                                {"", 5100, 6000, "5k", U, 0}, // 5k1
                                {"", 6100, 7000, "5k", O, 0},
                                {"", -Max, Max, "3.3P", A, 3.3e15},
                                {"", -Max, Max, "1a", A, 1e-18},
                                // The whole unit wins over a prefix.
                                {"m", -Max, Max, "5m", A, 5},
                                {"m", -Max, Max, "5mm", A, 0.005},
                                {"m", -Max, Max, "5 m", A, 5},
                                {"m", 0, 0.01, "5m", U, 0}, // on the way to "5mm"
                                {"m", 0, 0.01, "5mm", A, 0.005},
                                {"Pa", -Max, Max, "5P", A, 5e15},
                                {"Pa", -Max, Max, "5Pa", A, 5},
                                {"Pa", -Max, Max, "5PPa", A, 5e15},
                                {"Pa", 0, 10, "5P", U, 0}, // on the way to "5Pa"
                                {"T", -Max, Max, "5T", A, 5},
                                {"T", -Max, Max, "5TT", A, 5e12},
                                {"T", -Max, Max, "5mT", A, 0.005},
                                {"min", -Max, Max, "5m", A, 0.005},
                                {"min", -Max, Max, "5mi", U, 0},
                                {"min", -Max, Max, "5min", A, 5},
                                {"min", -Max, Max, "5mmin", A, 0.005},
                                {"psi", -Max, Max, "5p", A, 5e-12},
                                {"psi", -Max, Max, "5psi", A, 5},
                                {"eV", -Max, Max, "1e", U, 0}, // an exponent or the unit
                                {"eV", -Max, Max, "1eV", A, 1},
                                {"eV", -Max, Max, "1e3eV", A, 1000},
                                {"", 0.1, 0.1, "100m", A, 0.1}, // the double nearest to 100 x 10^-3
                                {"", 0, 1e300, "1000000000000P", A, 1e27},
                                {"", -Max, Max, "1e400", O, 0},
                            });
}

TEST(QuantityInput, ReadsAngles) {
  // The texts are split after a byte escape where a digit follows, because a hex escape takes in
  // as many hex digits as it finds: "\xB0" directly followed by 30 would become one oversized
  // escape.
  ExpectRows(qkAngle, {
                          {"", 0, 360, "12.5", A, 12.5},
                          {"", 0, 360, "12.5\xC2\xB0", A, 12.5},
                          {"", 0, 360,
                           "12\xC2\xB0"
                           "30'15.5\"",
                           A, 12.5 + 15.5 / 3600},
                          {"", 0, 360, "12\xC2\xB0 30\xE2\x80\xB2 15.5\xE2\x80\xB3", A, 12.5 + 15.5 / 3600},
                          {"", 0, 360, "12 30 15.5", A, 12.5 + 15.5 / 3600},
                          {"", 0, 360, "12:30:15.5", A, 12.5 + 15.5 / 3600},
                          {"", 0, 360, "12:20", A, 37.0 / 3},
                          {"", 0, 360, "12:6", A, 12.1},
                          {"", 0, 360, "12:59", A, 12 + 59.0 / 60},
                          {"", 0, 360, "12:60", I, 0},
                          {"", 0, 360, "12:59:60", I, 0},
                          {"", 0, 360, "12:59:59.999", A, 12 + 3599.999 / 3600},
                          {"", 0, 360, "12:5.5:1", I, 0}, // decimals end the angle
                          {"", 0, 360, "12:", U, 0},
                          {"", 0, 360, "12 ", U, 0},
                          {"", 0, 360, "12\xC2\xB0", A, 12},
                          {"", 0, 360,
                           "12\xC2\xB0"
                           "30",
                           A, 12.5},
                          {"", 0, 360,
                           "12\xC2\xB0"
                           "30'",
                           A, 12.5},
                          {"", 0, 360,
                           "12\xC2\xB0"
                           "30' ",
                           U, 0},
                          {"", 0, 360, "12:30'", I, 0}, // no mixed styles
                          {"", 0, 360, "12:300", I, 0}, // two digits of minutes
                          {"", -90, 90,
                           "-12\xC2\xB0"
                           "30'",
                           A, -12.5},
                          {"", -90, 90,
                           "-0\xC2\xB0"
                           "30'",
                           A, -0.5},
                          {"", -90, 90, "-0:30", A, -0.5},
                          {"", 0, 90, "-0:30", I, 0},
                          {"", 12.5, 13, "12:3", U, 0}, // 12:30
                          {"", 12.9, 13, "12:3", O, 0}, // 12:3x reaches 12.66
                          {"", 12.9, 13, "12:5", U, 0}, // 12:54
                          {"", 12.9, 13, "12:6", O, 0},
                          {"", 12.5, 12.5, "12:29:58", O, 0},
                          {"", 0, 360, "400\xC2\xB0", O, 0},
                          {"", 12.5, 12.5, "12:29:59.99", U, 0}, // 59.999999999999 s reads as 12.5
                          {"", 12.5, 12.5, "12:29:5", U, 0},     // 12:29:59.999...
                          {"", 0, 360, "12.5:30", I, 0},
                          {"", 0, 360, "\xC2\xB0", I, 0},
                          {"", 1, 360, "-", I, 0},
                          {"", -360, 360, "-", U, 0},
                      });
}

TEST(QuantityInput, CountsAGroupMarkOnlyBeforeThreeDigits) {
  // Gives a classifier with groups on and a range of plus or minus 1e12, wide enough for the rows
  // below, so that their verdicts come from the marks and digits and not from the bounds.
  const auto Grouped = [](TInFormat Format, compbase::TDecPSep Sep, TQuantityKind Kind = qkPlain) {
    TQuantitySettings Q = Quantity(Kind, -1e12, 1e12, "", Sep);
    Q.Edit.InputFormat = Format;
    Q.Groups = true;
    return TQuantityClassifier(Q);
  };
  // Carries its own format and point, because the same mark changes its role with them: "1,234" is
  // 1234 in a group with dsDot but 1.234 with dsBoth.
  struct GroupRow {
    TInFormat Format;
    compbase::TDecPSep Sep;
    const char* Text;
    Judged Expected;
    double Value;
  } const Rows[] = {
      {itFloat, compbase::dsDot, "1,234.5", A, 1234.5},
      {itFloat, compbase::dsDot, "1 234 567.5", A, 1234567.5},
      {itFloat, compbase::dsDot,
       "1\xE2\x80\x89"
       "234",
       A, 1234}, // a thin space
      {itFloat, compbase::dsDot, "1234,567", A, 1234567},
      {itFloat, compbase::dsDot, "1,5", N, 0}, // never 15: a group has three digits
      {itFloat, compbase::dsDot, "1,50", N, 0},
      {itFloat, compbase::dsDot, "1,500", A, 1500},
      {itFloat, compbase::dsDot, "1,5000", N, 0},
      {itFloat, compbase::dsDot, "12,34,5", N, 0},
      {itFloat, compbase::dsDot, "1,5.5", N, 0},
      {itFloat, compbase::dsDot, "1 5", N, 0},
      {itFloat, compbase::dsDot, "1,", N, 0},
      {itFloat, compbase::dsDot, "1 ", N, 0},
      {itFloat, compbase::dsDot, "1,,2", I, 0},
      {itFloat, compbase::dsDot, ",1", I, 0},
      {itFloat, compbase::dsDot, "1.2,3", I, 0}, // not in the decimals
      {itFloat, compbase::dsDot, "1.234,5", I, 0},
      {itFloat, compbase::dsDot, "1,5x", I, 0},
      {itFloat, compbase::dsComma, "1.234,5", A, 1234.5},
      {itFloat, compbase::dsComma, "1.5", N, 0},
      {itFloat, compbase::dsComma, "1 234,5", A, 1234.5},
      {itFloat, compbase::dsBoth, "1,234", A, 1.234}, // the point
      {itFloat, compbase::dsBoth, "1 234", A, 1234},
      {itInt, compbase::dsDot, "-1,000,000", A, -1e6},
      {itExp, compbase::dsDot, "1,500e3", A, 1.5e6},
      {itHex, compbase::dsDot, "1 0", I, 0}, // no groups in radix texts
  };
  // The classifier is built anew for each row from the row's format and separator.
  for (const GroupRow& R : Rows) {
    SCOPED_TRACE(R.Text);
    const TTextState S = Grouped(R.Format, R.Sep).Classify(R.Text);
    EXPECT_STREQ(Name(JudgedAs(S)), Name(R.Expected));
    if (R.Expected == A) {
      EXPECT_EQ(S.Value, R.Value);
    }
  }
  // A text that is no value completes to nothing and reads as no number.
  const TQuantityClassifier Dot = Grouped(itFloat, compbase::dsDot);
  // Completion must not guess: making "15" or "1.5" of "1,5" would silently change what was typed,
  // so the text comes back as it is and the lenient reading is empty too.
  EXPECT_EQ(Dot.Fixup("1,5"), "1,5");
  EXPECT_FALSE(Dot.LenientValue("1,5"));
  // Completing a whole number puts the marks in, counted from the right: 1234567 becomes 1, 234
  // and 567.
  EXPECT_EQ(Dot.Fixup("1234567"), "1,234,567");
  // Off, a group is no part of a number.
  TQuantitySettings Q = Quantity(qkPlain, 0, 15, "", compbase::dsDot);
  // The range of 0 to 15 would admit both 12 and 1.2, so the refusal of "1,2" can come from the
  // mark alone and not from the size of the number.
  Q.Edit.InputFormat = itFloat;
  EXPECT_EQ(TQuantityClassifier(Q).Classify("1,2").State, esInvalid);
}

// A prefix or unit closes the number and so settles what the mark means. "4,7" alone stays without
// a value since it may grow into "4,700", but in "4,7k" one digit after the mark cannot be a
// group, and in "4,7000k" four cannot either. Two marks, as in "1,234,5k", rule out the reading as
// a point.
TEST(QuantityInput, ReadsTheOtherMarkAsThePointWhereItCanBeNothingElse) {
  // Engineering with '.' as the point: "4,7k" is 4.7k, never 47k.
  for (const bool Groups : {false, true}) {
    SCOPED_TRACE(Groups ? "groups" : "no groups");
    const auto Rows = std::vector<Row>{
        {"\xCE\xA9", 1, 10e6, "4,7k", A, 4700},
        {"\xCE\xA9", 1, 10e6, "4,7 k\xCE\xA9", A, 4700},
        {"\xCE\xA9", 1, 10e6, "4,7\xCE\xA9", A, 4.7},
        {"\xCE\xA9", 1, 10e6, "4,7 \xCE\xA9", A, 4.7},
        {"\xCE\xA9", 1, 10e6, "4,7000k", A, 4700},
        {"\xCE\xA9", 1, 10e6, "4,7", N, 0}, // "4,700" may follow
        {"\xCE\xA9", 1, 10e6, "4,7e3", N, 0},
        {"\xCE\xA9", 1, 10e6, "4,7.5k", N, 0},
        {"\xCE\xA9", 1, 10e6, "1,234,5k", N, 0},
        {"\xCE\xA9", 1, 10e6, "4,", N, 0},
        {"\xCE\xA9", 1, 10e6, "4,,7k", I, 0},
    };
    for (const Row& R : Rows) {
      SCOPED_TRACE(R.Text);
      TQuantitySettings Q = Quantity(qkEngineering, R.Low, R.High, R.Unit);
      Q.Groups = Groups;
      const TTextState S = TQuantityClassifier(Q).Classify(R.Text);
      EXPECT_STREQ(Name(JudgedAs(S)), Name(R.Expected));
      if (R.Expected == A) {
        EXPECT_EQ(S.Value, R.Value);
      }
    }
    // Three digits: a group where groups are on, else no value.
    TQuantitySettings Q = Quantity(qkEngineering, 1, 10e6, "\xCE\xA9");
    Q.Groups = Groups;
    const TTextState S = TQuantityClassifier(Q).Classify("4,700k");
    // With groups "4,700k" is 4700 times 1000, or 4.7e6. Without them it could be meant as 4.7k or
    // as 4700k, so it has to stay without a value instead of being off by a factor of a thousand.
    if (Groups) {
      EXPECT_EQ(JudgedAs(S), A);
      EXPECT_EQ(S.Value, 4.7e6);
    } else {
      EXPECT_EQ(JudgedAs(S), N);
    }
  }
  // A comma point: the '.' in its place.
  ExpectRows(qkEngineering, {{"V", -1e6, 1e6, "4.7k", A, 4700}, {"V", -1e6, 1e6, "4,7k", A, 4700}},
             compbase::dsComma);
}

// Runs the same rows for three spellings of the unit: the Greek capital omega, the separate
// Unicode ohm sign and the plain word. With a low end of 5, "4R7" cannot pass 4.8 and is out of
// range, whereas "4R" still waits, since a long run of nines after it rounds to 5.
TEST(QuantityInput, ReadsRAsThePointInOhms) {
  for (const char* Ohm : {"\xCE\xA9", "\xE2\x84\xA6", "ohm"}) {
    SCOPED_TRACE(Ohm);
    // A std::string copy of the unit for appending it to the texts below; the rows themselves keep
    // the plain pointer.
    const std::string Unit = Ohm;
    ExpectRows(qkEngineering, {
                                  {Ohm, 0, 10e6, "4R7", A, 4.7},
                                  {Ohm, 0, 10e6, "R47", A, 0.47},
                                  {Ohm, 0, 10e6, "-R47", I, 0}, // no negative value
                                  {Ohm, 0, 10e6, "47R", A, 47},
                                  {Ohm, 0, 10e6, "4R7 ", U, 0},
                                  {Ohm, 0, 10e6, "R", U, 0},
                                  {Ohm, 0, 10e6, "4k7", A, 4700},
                                  {Ohm, 0, 10e6, "2M2", A, 2.2e6},
                                  {Ohm, 0, 10e6, "4.7R", F, 0}, // 'R' stands only where the point would
                                  {Ohm, 5, 10e6, "4R7", O, 0},
                                  {Ohm, 5, 10e6, "4R", U, 0}, // 4R9
                              });
    const TQuantityClassifier C(Quantity(qkEngineering, 0, 10e6, Ohm));
    // The unit may follow the letter form with or without a blank, and neither changes the value.
    EXPECT_EQ(C.Classify("4R7 " + Unit).Value, 4.7);
    EXPECT_EQ(C.Classify("4R7" + Unit).Value, 4.7);
    // Refused for its sign, since the range starts at 0 and takes no negative value.
    EXPECT_EQ(C.Classify("-R47").State, esInvalid);
    EXPECT_EQ(C.LenientValue("4R"), 4);
  }
  // Elsewhere 'R' is a unit's letter.
  ExpectRows(qkEngineering, {{"V", -1e6, 1e6, "4R7", N, 0}, {"V", -1e6, 1e6, "47R", F, 0}});
}

// The flag goes with texts that are already acceptable: "4.7" is a value within the range, but a k
// typed next would multiply it by a thousand. A prefix, a unit or an exponent that is already
// there takes that possibility away.
TEST(QuantityInput, AwaitsAScaleWhileAPrefixOrExponentCouldFollow) {
  const TQuantityClassifier C(Quantity(qkEngineering, -1e6, 1e6, "V"));
  for (const auto& [Text, Awaits] : std::vector<std::pair<const char*, bool>>{{"4.7", true},
                                                                              {"12", true},
                                                                              {"4.7k", false},
                                                                              {"4.7 V", false},
                                                                              {"1.5e3", false},
                                                                              {"4k7", false}}) {
    const TTextState S = C.Classify(Text);
    EXPECT_EQ(S.State, esAcceptable) << Text;
    EXPECT_EQ(S.AwaitsScale, Awaits) << Text;
  }
  // An angle takes no prefix or exponent, so its texts are complete as they stand.
  EXPECT_FALSE(TQuantityClassifier(Quantity(qkAngle, 0, 360)).Classify("12.5").AwaitsScale);
}

// First the completion of typed texts, then the writing of values. In completion a blank before a
// prefix calls for a unit, so "5 P" in pascals becomes "5 Pa", while "5P" is already complete as
// 5e15 and must stay untouched.
TEST(QuantityInput, CompletesAndWritesTexts) {
  // Fixed is the text expected from Fixup; it equals Text where there is nothing to complete or
  // where the text is no beginning of a value.
  struct FixRow {
    TQuantityKind Kind;
    const char* Unit;
    bool Groups;
    const char* Text;
    const char* Fixed;
  } const Rows[] = {
      {qkEngineering, "V", false, "4.7 k", "4.7 kV"},
      {qkEngineering, "V", false, "4.7k", "4.7k"},
      {qkEngineering, "V", false, "4.7k ", "4.7k"},
      {qkEngineering, "V", false, " 4.", "4"},
      {qkEngineering, "V", false, "4.7 ", "4.7"},
      {qkEngineering, "V", false, "1e-", "1"},
      {qkEngineering, "Pa", false, "5 P", "5 Pa"},
      {qkEngineering, "Pa", false, "5P", "5P"}, // complete: 5e15
      {qkEngineering, "m", false, "5 m", "5 m"},
      {qkEngineering, "V", false, "4k7 ", "4k7"},
      {qkEngineering, "V", false, "4.7 q", "4.7 q"}, // no beginning of a quantity
      {qkEngineering, "V", true, "4700 mV", "4,700 mV"},
      {qkAngle, "", false, "12:", "12"},
      {qkAngle, "", false,
       "12\xC2\xB0"
       "30' ",
       "12\xC2\xB0"
       "30'"},
      {qkAngle, "", false, "12:30.", "12:30"},
      {qkPlain, "", true, "1234567.5", "1,234,567.5"},
      {qkPlain, "", true, "12345.", "12,345"},
      {qkPlain, "", true, "12,34,5.", "12,34,5."}, // no value: kept as typed
      {qkEngineering, "V", false, "4,7k", "4.7k"},
  };
  for (const FixRow& R : Rows) {
    SCOPED_TRACE(R.Text);
    // The range is practically open, so that no row is shaped by its bounds and the result depends
    // on the text, the unit and the groups.
    TQuantitySettings Q = Quantity(R.Kind, -Max, Max, R.Unit);
    Q.Edit.InputFormat = itExp;
    Q.Groups = R.Groups;
    EXPECT_EQ(TQuantityClassifier(Q).Fixup(R.Text), R.Fixed);
  }

  // X is the value to write and Text the expected result. Form and Decimals matter for the angle
  // rows; the engineering rows fill them with afDegrees and 0.
  struct TextRow {
    TQuantityKind Kind;
    const char* Unit;
    TAngleForm Form;
    int Decimals;
    double Low, High, X;
    const char* Text;
  } const Texts[] = {
      {qkEngineering, "V", afDegrees, 0, -Max, Max, 4700, "4.7 kV"},
      {qkEngineering, "\xCE\xA9", afDegrees, 0, -Max, Max, 12345, "12.345 k\xCE\xA9"},
      {qkEngineering, "A", afDegrees, 0, -Max, Max, -12.5e-6,
       "-12.5 \xC2\xB5"
       "A"},
      {qkEngineering, "V", afDegrees, 0, -Max, Max, 0, "0 V"},
      {qkEngineering, "V", afDegrees, 0, -Max, Max, 470, "470 V"},
      {qkEngineering, "", afDegrees, 0, -Max, Max, 4700, "4.7k"},
      {qkEngineering, "", afDegrees, 0, -Max, Max, 0.1, "100m"},
      {qkEngineering, "", afDegrees, 0, -Max, Max, 1.0 / 3, "333.3333333333333m"},
      {qkEngineering, "V", afDegrees, 0, -Max, Max, 1e30, "1e+30 V"},
      {qkEngineering, "V", afDegrees, 0, 0, 1e3, 5e3, "1 kV"}, // the range's nearest
      {qkAngle, "", afDegrees, 2, 0, 360, 12.5, "12.50\xC2\xB0"},
      {qkAngle, "", afDegMin, 0, 0, 360, 12.5,
       "12\xC2\xB0"
       "30\xE2\x80\xB2"},
      {qkAngle, "", afDegMinSec, 1, 0, 360, 12.5 + 15.5 / 3600,
       "12\xC2\xB0"
       "30\xE2\x80\xB2"
       "15.5\xE2\x80\xB3"},
      {qkAngle, "", afDegMin, 0, -90, 90, -0.001,
       "0\xC2\xB0"
       "00\xE2\x80\xB2"}, // minutes and seconds of two digits
      {qkAngle, "", afDegMinSec, 1, 0, 360, 12 + 5.0 / 60 + 3.5 / 3600,
       "12\xC2\xB0"
       "05\xE2\x80\xB2"
       "03.5\xE2\x80\xB3"},
      {qkAngle, "", afDegMin, 0, 0, 12.49, 12.49,
       "12\xC2\xB0"
       "29\xE2\x80\xB2"}, // 12°30′ is beyond
  };
  for (const TextRow& R : Texts) {
    SCOPED_TRACE(R.Text);
    TQuantitySettings Q = Quantity(R.Kind, R.Low, R.High, R.Unit);
    Q.AngleForm = R.Form;
    Q.AngleDecimals = R.Decimals;
    const TQuantityClassifier C(Q);
    // A value outside the range is written as the nearest one inside: 5e3 with a high end of 1e3
    // gives "1 kV". Rounding also drops a sign that no longer means anything, as -0.001 degrees is
    // -0.06 minutes and is written as zero without a minus.
    const auto Text = C.NearestText(R.X);
    // Has to be an ASSERT, because the next lines dereference the result and must not run when it
    // is empty.
    ASSERT_TRUE(Text);
    EXPECT_EQ(*Text, R.Text);
    // What is written has to be accepted under the same settings. This ties the writer to the
    // reader, so a change to the units, signs or rounding of one must be matched in the other.
    EXPECT_EQ(C.Classify(*Text).State, esAcceptable);
  }
}

// Writing and reading back must return the same double, not a close one, or a value would drift
// when a field is shown and read again.
TEST(QuantityInput, WrittenEngineeringTextsReadBackExactly) {
  TQuantitySettings Q = Quantity(qkEngineering, -Max, Max, "V");
  const TQuantityClassifier C(Q);
  // The values sit on edges: 999.9999999999999 just below the step to k, 1e-18 and 9.99e-19 on
  // both sides of the smallest prefix in these tests, 4.9e-324 the smallest positive double, and
  // -0.1 - 0.2, which needs 17 digits to be told from -0.3.
  for (const double X : {1.0, 999.9999999999999, 1000.0, 1e-18, 9.99e-19, 123456789.0, -0.1 - 0.2, 4.9e-324,
                         1.7e308, 2.5e-7, 7e15, 1e18}) {
    const auto Text = C.NearestText(X);
    ASSERT_TRUE(Text) << X;
    const TTextState S = C.Classify(*Text);
    EXPECT_EQ(S.State, esAcceptable) << *Text;
    EXPECT_EQ(S.Value, X) << *Text;
    // The lenient reading has to give the same value as the strict one for a complete text.
    EXPECT_EQ(C.LenientValue(*Text), X) << *Text;
  }
}

// The typed digits and the scale have to be rounded together, once. Rounding the digits first and
// multiplying afterwards can land on the neighbouring double. The first row is 9007199254740993,
// exactly halfway between two doubles, and goes to the even ...992; a trace more in the second row
// tips it to ...994.
TEST(QuantityInput, LongTextsReadAsTheDoubleNearestToTheirQuantity) {
  const TQuantityClassifier E(Quantity(qkEngineering, -Max, Max));
  const TQuantityClassifier Angles(Quantity(qkAngle, -Max, Max));
  struct LongRow {
    // A reference, so both classifiers have to be declared before the rows and outlive them.
    const TQuantityClassifier& C;
    const char* Text;
    double Value;
  } const Rows[] = {
      {E, "9007199254740.993k", 9007199254740992.0},               // 2^53 + 1: the tie goes to even
      {E, "9007199254740.99300000000000001k", 9007199254740994.0}, // just beyond the tie
      {E, "-9007199254740.99300000000000001k", -9007199254740994.0},
      {E, "0.1000000000000000055511151231257827k", 100.0}, // the double 0.1 times 1000 is nearer 100
      {Angles, "0:0:36.000000000000000000001", 0.01},
      {Angles, "0:0:35.99999999999999999999", 0.01},
      {Angles, "1000000000000000:0:0.000000001", 1e15},
      {Angles, "0:1.0000000000000000000000", 1.0 / 60},
  };
  for (const LongRow& R : Rows) {
    SCOPED_TRACE(R.Text);
    const TTextState S = R.C.Classify(R.Text);
    EXPECT_EQ(S.State, esAcceptable);
    EXPECT_EQ(S.Value, R.Value);
  }
}

// The result is the length of the number at the start of the text, sign and exponent included, and
// the prefix as a power of a thousand. "4.7 kV" gives 3 characters and 1 for kilo, "-12 V" gives 3
// and 0, and "5mm" in metres gives 1 and -1.
TEST(QuantityInput, FindsTheNumberOfAnEngineeringTextToStepItsDigits) {
  using Number = std::optional<std::pair<size_t, int>>;
  const TQuantityClassifier V(Quantity(qkEngineering, -Max, Max, "V"));
  EXPECT_EQ(V.EngineeringNumber("4.7 kV"), Number({3, 1}));
  EXPECT_EQ(V.EngineeringNumber("-12 V"), Number({3, 0}));
  EXPECT_EQ(V.EngineeringNumber("1.5e3"), Number({5, 0}));
  // No result where the number and its scale cannot be told apart: here the unit is still missing,
  // and in "4k7" the digits lie on both sides of the prefix.
  EXPECT_EQ(V.EngineeringNumber("4.7 k"), Number()); // not whole
  EXPECT_EQ(V.EngineeringNumber("4k7"), Number());   // the prefix in place of the point
  const TQuantityClassifier Metre(Quantity(qkEngineering, -Max, Max, "m"));
  // A single m is taken as the metre and not as milli, hence the power 0.
  EXPECT_EQ(Metre.EngineeringNumber("5m"), Number({1, 0})); // the whole unit
  EXPECT_EQ(Metre.EngineeringNumber("5mm"), Number({1, -1}));
}

TEST(QuantityInput, RefusesUnitsThatMakeTextsAmbiguous) {
  // Digits, blanks, signs and points would blend into the number before them. The last two are the
  // beginnings of multi-byte UTF-8 characters without their final byte.
  for (const char* Unit : {"m2", "k V", "+", "a.b", "\xC3", "\xE2\x80"})
    EXPECT_FALSE(ValidUnit(Unit)) << Unit;
  // The degree sign and the C are separate literals since C is a hex digit and would otherwise be
  // drawn into the escape before it.
  for (const char* Unit : {"V", "\xCE\xA9", "m/s", "eV",
                           "\xC2\xB0"
                           "C"})
    EXPECT_TRUE(ValidUnit(Unit)) << Unit;
  // An invalid unit is none.
  TQuantitySettings Q = Quantity(qkEngineering, -Max, Max, "m2");
  // With the unit dropped, "5m2" is read as a prefix in place of the point: 5.2 milli, or 0.0052.
  EXPECT_EQ(TQuantityClassifier(Q).Classify("5m2").Value, 0.0052);
}

// Every text of up to Length tokens.
void AllTexts(const std::vector<std::string>& Tokens, size_t Length, std::vector<std::string>& Out,
              const std::string& Prefix = "", size_t Depth = 0) {
  // The text is stored before the depth is tested, so the empty text and the shorter ones are
  // included, and a beginning always comes earlier in the list than its continuations. The grouped
  // test relies on that order. Length counts tokens, not bytes; 11 tokens up to length 4 make 1 +
  // 11 + 121 + 1331 + 14641 = 16105 texts.
  Out.push_back(Prefix);
  if (Depth == Length) return;
  for (const std::string& T : Tokens) AllTexts(Tokens, Length, Out, Prefix + T, Depth + 1);
}

// The nearest double of Digits (a decimal without sign) x 10^Exponent.
double Nearest(const std::string& Digits, int Exponent) {
  // Digits and exponent are joined into one decimal, "4.7" and 3 into "4.7e3", so that from_chars
  // rounds a single time. Multiplying a parsed 4.7 by 1000 would round twice and make the
  // reference itself inexact.
  const std::string T = Digits + "e" + std::to_string(Exponent);
  double X = 0;
  std::from_chars(T.data(), T.data() + T.size(), X);
  return X;
}

// The reference reading of a whole engineering text with the prefixes k and
// m: the whole unit first, then the prefix in place of the point, then the
// prefix before an optional unit.
class EngineeringReference {
public:
  // The raw strings that end in "(?: ?" leave a group open, which the ")?" after the unit closes.
  // The unit goes into the patterns unescaped, so it must hold no character with a meaning in a
  // regular expression; the units passed in, V, m and the omega, hold none.
  explicit EngineeringReference(const std::string& U)
      : Plain(" *" + Mantissa + "(?: ?" + U + ")?"),
        // An exponent completes "1.": "1.e3" is 1000.
        Exponent(R"( *([+-]?)(\d+\.?\d*|\.\d+)[eE]([+-]?\d+)(?: ?)" + U + ")?"),
        InPlaceOfPoint(R"( *([+-]?)(\d+)([kKm])(\d+)(?: ?)" + U + ")?"),
        Prefixed(" *" + Mantissa + "([kKm])(?: ?" + U + ")?"), Spaced(" *" + Mantissa + " ([kKm]) ?" + U),
        // In ohms 'R' is the point: "4R7", "R47", "47R".
        PointLetter(R"( *([+-]?)(\d*)R(\d*)(?: ?)" + U + ")?"), Ohm(U == "\xCE\xA9") {}

  // The order of the attempts is the rule being modelled. With the unit m, "5m" fits both the
  // plain and the prefixed pattern, and trying the plain one first makes it 5 metres and not
  // 0.005. Each pattern must match the text as a whole, leading blanks included.
  std::optional<double> operator()(const std::string& T) const {
    std::smatch Match;
    // Reads group 1 of whichever pattern matched last, so in all patterns the sign has to stay the
    // first group. A zero is returned without a sign.
    const auto Signed = [&](double X) { return Match[1] == "-" && X != 0 ? -X : X; };
    // The remaining letters, k and K, both mean a thousand.
    const auto Group = [](const std::string& P) { return P == "m" ? -3 : 3; };
    if (std::regex_match(T, Match, Plain)) return Signed(Nearest(Match[2], 0));
    // The exponent comes from texts of at most four tokens, so std::stoi cannot overflow here.
    if (std::regex_match(T, Match, Exponent)) return Signed(Nearest(Match[2], std::stoi(Match[3].str())));
    if (std::regex_match(T, Match, InPlaceOfPoint))
      return Signed(Nearest(Match[2].str() + "." + Match[4].str(), Group(Match[3])));
    // Both patterns have the number in group 2 and the prefix in group 3, so one line serves them.
    // The spaced form demands the unit, which is why "4 k" in volts has no value.
    if (std::regex_match(T, Match, Prefixed) || std::regex_match(T, Match, Spaced))
      return Signed(Nearest(Match[2], Group(Match[3])));
    // The pattern allows digits to be missing on either side of the R, so the length test is
    // needed to refuse a lone "R". A missing whole part becomes "0": "R47" is read from "0.47".
    if (Ohm && std::regex_match(T, Match, PointLetter) && Match[2].length() + Match[3].length() > 0)
      return Signed(Nearest((Match[2].length() > 0 ? Match[2].str() : "0") + "." + Match[3].str(), 0));
    return std::nullopt;
  }

private:
  // Must stay declared before the patterns. Members are initialised in the order of their
  // declaration, and the constructor builds Plain, Prefixed and Spaced from this string.
  const std::string Mantissa = R"(([+-]?)(\d+(?:\.\d+)?|\.\d+))";
  std::regex Plain, Exponent, InPlaceOfPoint, Prefixed, Spaced, PointLetter;
  bool Ohm;
};

// The reference reading of a whole angle text (one-digit degrees, '.' point).
std::optional<double> AngleReference(const std::string& T) {
  static const std::regex Decimal(R"( *([+-]?)(\d+(?:\.\d+)?|\.\d+)(?:\xC2\xB0)?)");
  std::smatch Match;
  const auto Signed = [&](double X) { return Match[1] == "-" && X != 0 ? -X : X; };
  // A plain decimal is settled first; what remains has at least degrees and minutes.
  if (std::regex_match(T, Match, Decimal)) return Signed(Nearest(Match[2], 0));
  // Degrees, minutes, seconds: the count of the smallest unit over its units a degree.
  static const std::regex Forms[] = {
      std::regex(R"( *([+-]?)(\d+)(?:\xC2\xB0|\xC2\xB0 | |:)([0-5]?\d)(\.\d+)?'?)"),
      std::regex(R"( *([+-]?)(\d+)\xC2\xB0 ?([0-5]?\d)' ?([0-5]?\d)(\.\d+)?"?)"),
      std::regex(R"( *([+-]?)(\d+)( |:)([0-5]?\d)\3([0-5]?\d)(\.\d+)?)"),
  };
  // The three forms are degrees with minutes, the marked form with seconds, and the form whose two
  // separators must be the same, which the back reference \3 enforces. The first form that fits
  // decides.
  for (int F = 0; F < 3; ++F) {
    if (!std::regex_match(T, Match, Forms[F])) continue;
    // The minute mark goes with the degree sign, not with a colon, so "5:5'" has no value; the
    // next line refuses it after a blank as well.
    if (F == 0 && Match[0].str().back() == '\'' && Match[0].str().find(':') != std::string::npos) return {};
    if (F == 0 && T.find('\'') != std::string::npos && T.find("\xC2\xB0") == std::string::npos) return {};
    const int Fields = F == 0 ? 2 : 3;
    // In the last form the separator is a captured group of its own, which moves the minutes from
    // group 3 to group 4.
    const size_t First = F == 2 ? 4 : 3;
    long long Count = std::stoll(Match[2]);
    // Counts in the smallest unit given: "5:55" becomes 5 * 60 + 55 = 355 minutes.
    for (int K = 1; K < Fields; ++K) Count = Count * 60 + std::stoll(Match[First + K - 1]);
    // The fraction without its point, or empty when there was none.
    const std::string Fraction =
        Match[First + Fields - 1].matched ? Match[First + Fields - 1].str().substr(1) : "";
    // Decimals are taken into the integer: for "5:5.5" the count of 305 minutes becomes 3055 and
    // the scale 10, which later gives 3055 / 600.
    long long Scale = 1;
    for (const char C : Fraction) {
      Count = Count * 10 + (C - '0');
      Scale *= 10;
    }
    // A single division of two integers that short texts keep exactly representable, so the
    // quotient is the double nearest to the angle. Adding up degrees, minutes / 60 and seconds /
    // 3600 would round several times.
    return Signed(static_cast<double>(Count) / (static_cast<double>(Scale) * (Fields == 2 ? 60 : 3600)));
  }
  return std::nullopt;
}

// Whole texts agree with the reference; every beginning of an Acceptable
// text is Intermediate or Acceptable.
void ExpectAgreement(const TQuantitySettings& Settings, const std::vector<std::string>& Texts,
                     const std::function<std::optional<double>(const std::string&)>& Reference) {
  const TQuantityClassifier C(Settings);
  TQuantitySettings StrictSettings = Settings;
  // The second classifier differs in this one setting, so a difference between the two verdicts
  // can come from nothing else.
  StrictSettings.StrictRange = true;
  const TQuantityClassifier Strict(StrictSettings);
  // The bounds are asked from the classifier, so that the reference is held against the range
  // actually in force.
  const double Low = C.Plain().Lowest(), High = C.Plain().Highest();
  // Reached collects the beginnings of accepted texts and Refused the texts judged Invalid. The
  // loops further down need both sets complete, which is why they do not run inside this one.
  std::unordered_set<std::string> Reached;
  std::unordered_set<std::string> Refused;
  for (const std::string& T : Texts) {
    const auto X = Reference(T);
    // No '-' over a range without negative values ("-0" included).
    const size_t First = T.find_first_not_of(' ');
    // A text of blanks alone has no first character and counts as having no minus.
    const bool Sign = Low < 0 || First == std::string::npos || T[First] != '-';
    const bool Ok = X && Low <= *X && *X <= High && Sign;
    const TTextState Got = C.Classify(T);
    // Ends the function at the first disagreement, so the later loops do not run on half-filled
    // sets.
    ASSERT_EQ(Got.State == esAcceptable, Ok) << '"' << T << "\" " << Name(Got.State);
    // The strict range refuses what is out of the range, and nothing else.
    const Judged Lenient = JudgedAs(Got);
    // Out of range turns into Invalid under the strict setting; unfinished, foreign and no-number
    // texts have to keep their verdict, or a value could no longer be typed character by
    // character.
    ASSERT_EQ(JudgedAs(Strict.Classify(T)), Lenient == O ? I : Lenient) << '"' << T << '"';
    if (Got.State == esInvalid) Refused.insert(T);
    if (Ok) {
      EXPECT_EQ(Got.Value, *X) << T;
      // Cuts the text before each of its characters, from the empty text up to the last character.
      // A byte of the form 10xxxxxx continues a character, so no cut is made in front of it and an
      // omega is never halved.
      for (size_t L = 0; L < T.size(); ++L)
        if ((static_cast<unsigned char>(T[L]) & 0xC0) != 0x80)
          Reached.insert(T.substr(0, L)); // whole characters
    }
  }
  // The empty text is left out. The others have to be unfinished or acceptable, as a field that
  // refused one of them would block the way to a valid value.
  for (const std::string& T : Reached)
    if (!T.empty() && JudgedAs(C.Classify(T)) != U && C.Classify(T).State != esAcceptable)
      ADD_FAILURE() << '"' << T << "\" is not unfinished";
  // What is refused stays refused whatever follows, and a digit after a
  // number is never refused for the magnitude it gives.
  for (const std::string& T : Texts) {
    if (T.empty()) continue;
    // Drops the last byte, not the last character. The checks that follow therefore apply to texts
    // that end in a one-byte character, where what remains is a whole text from the list.
    const std::string Before = T.substr(0, T.size() - 1);
    if (Refused.count(Before) != 0 && Refused.count(T) == 0 && (static_cast<unsigned char>(T.back()) < 0x80))
      ADD_FAILURE() << '"' << T << "\" is kept after a refused \"" << Before << '"';
    // (Minutes and seconds of an angle take two digits below 60.)
    if (Settings.Kind == qkEngineering && T.back() >= '0' && T.back() <= '9' &&
        C.Classify(Before).State == esAcceptable && Refused.count(T) != 0)
      ADD_FAILURE() << '"' << T << "\" refuses a digit after a value";
  }
}

TEST(QuantityInput, ShortTextsAgreeWithAReference) {
  // The bounds are values that short texts hit exactly: "5k" is 5000 volts, "5m5" is 0.0055 volts,
  // and in metres "4m5" is 0.0045 and "5m" is 5. This puts the comparison at the ends of a range
  // to the test. In the metre cases the same letter is both prefix and unit.
  struct Case {
    const char* Unit;
    double Low, High;
  } const Cases[] = {{"V", -5000, 5000}, {"V", 0.004, 0.0055}, {"m", 0.0045, 5}, {"m", -Max, Max}};
  for (const Case& K : Cases) {
    SCOPED_TRACE(testing::Message() << "unit " << K.Unit << " [" << K.Low << ", " << K.High << "]");
    std::vector<std::string> Texts;
    AllTexts({"0", "4", "5", ".", "k", "K", "m", "V", " ", "-", "e"}, 4, Texts);
    ExpectAgreement(Quantity(qkEngineering, K.Low, K.High, K.Unit), Texts, EngineeringReference(K.Unit));
  }
  // The second range takes negative values and ends at 4.5, between "4R4" and "4R7", so the letter
  // form is tried on both sides of a bound.
  for (const auto& [Low, High] : {std::pair{0.0, 10e6}, std::pair{-50.0, 4.5}}) {
    SCOPED_TRACE(testing::Message() << "ohms [" << Low << ", " << High << "]");
    std::vector<std::string> Texts;
    AllTexts({"0", "4", "7", ".", "k", "R", "\xCE\xA9", " ", "-"}, 4, Texts);
    ExpectAgreement(Quantity(qkEngineering, Low, High, "\xCE\xA9"), Texts, EngineeringReference("\xCE\xA9"));
  }
  // The second range admits a minus sign, and the third lies between two whole degrees, so "5"
  // cannot be a value by itself but leads to "5.5".
  for (const auto& [Low, High] : {std::pair{0.0, 360.0}, std::pair{-1.0, 0.6}, std::pair{5.4, 5.7}}) {
    SCOPED_TRACE(testing::Message() << "angle [" << Low << ", " << High << "]");
    std::vector<std::string> Texts;
    AllTexts({"0", "5", "9", ".", ":", " ", "\xC2\xB0", "'", "-"}, 4, Texts);
    ExpectAgreement(Quantity(qkAngle, Low, High), Texts, AngleReference);
  }
}

// Counterpart of ExpectRows for plain numbers in the float format with groups switched on, again
// with a classifier for each row.
void ExpectGrouped(const std::vector<Row>& Rows) {
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Text);
    TQuantitySettings Q = Quantity(qkPlain, R.Low, R.High);
    Q.Edit.InputFormat = itFloat;
    Q.Groups = true;
    const TTextState S = TQuantityClassifier(Q).Classify(R.Text);
    EXPECT_STREQ(Name(JudgedAs(S)), Name(R.Expected));
    if (R.Expected == A) {
      EXPECT_EQ(S.Value, R.Value);
    }
  }
}

TEST(QuantityInput, GroupedTextsAgreeWithAReference) {
  // A '.' point, ',' or blank groups of three after a first group of any length.
  static const std::regex Grouped(R"( *[+-]?(\d+([, ]\d{3})*(\.\d+)?|\.\d+))");
  // Whole groups so far.
  static const std::regex Begun(R"( *[+-]?(\d+([, ]\d{3})*(\.\d*)?|\.\d*)? ?)");
  std::vector<std::string> Texts;
  // Six tokens are enough for a whole group with something after it, such as "1,500" or "1,500.".
  // Seven tokens up to that length make 137257 texts.
  AllTexts({"0", "1", "5", ",", ".", "-", " "}, 6, Texts);
  // The middle range needs four digits before a value fits. The last would hide a dropped mark in
  // "1,5" if the verdict were not checked, as 15 lies within it.
  for (const auto& [Low, High] : {std::pair{-Max, Max}, std::pair{1000.0, 2000.0}, std::pair{0.0, 15.0}}) {
    SCOPED_TRACE(testing::Message() << "[" << Low << ", " << High << "]");
    TQuantitySettings Q = Quantity(qkPlain, Low, High);
    Q.Edit.InputFormat = itFloat;
    Q.Groups = true;
    const TQuantityClassifier C(Q);
    std::unordered_set<std::string> Refused, Reached;
    for (const std::string& T : Texts) {
      std::optional<double> X;
      const size_t First = T.find_first_not_of(' ');
      const bool Sign = Low < 0 || First == std::string::npos || T[First] != '-';
      if (std::regex_match(T, Grouped) && Sign) {
        // The pattern has already proved the marks to be well placed, so they can be removed along
        // with leading blanks. At least one digit is left, so looking at the first character is
        // valid.
        std::string Plain;
        for (const char Ch : T)
          if (Ch != ',' && Ch != ' ') Plain += Ch;
        double V = 0;
        // Steps over a plus sign, which from_chars does not accept; a minus is part of what it
        // reads.
        std::from_chars(Plain.data() + (Plain[0] == '+'), Plain.data() + Plain.size(), V);
        // Adding 0.0 turns a negative zero into a positive one.
        if (Low <= V && V <= High) X = V + 0.0;
      }
      const TTextState Got = C.Classify(T);
      ASSERT_EQ(Got.State == esAcceptable, X.has_value()) << '"' << T << "\" " << Name(JudgedAs(Got));
      if (X) {
        EXPECT_EQ(Got.Value, *X) << T;
        // The tokens are one byte each, so a cut at any byte falls between characters.
        for (size_t L = 0; L < T.size(); ++L) Reached.insert(T.substr(0, L));
      }
      // Entered as the texts are visited, which is enough for the check below because the list
      // holds a beginning before its continuations. Looking back one character then covers a whole
      // chain of continuations.
      if (Got.State == esInvalid) Refused.insert(T);
      // What is refused stays refused whatever follows.
      if (!T.empty() && Refused.count(T.substr(0, T.size() - 1)) != 0) {
        EXPECT_EQ(Got.State, esInvalid) << '"' << T << '"';
      }
      // A mark that is no group yet is never read as one.
      if (Got.State == esIntermediate && !std::regex_match(T, Begun)) {
        // For example "1,5": the mark has one digit after it, so a lenient value of 15 or 1.5
        // would be a guess.
        EXPECT_FALSE(C.LenientValue(T)) << '"' << T << '"';
      }
    }
    // A beginning of a value is unfinished (or no value yet, where a mark
    // still waits for its three digits); every value of these ranges is
    // typed in four characters after two, so a text of two that no typing
    // completes is not unfinished.
    for (const std::string& T : Texts) {
      if (T.empty()) continue;
      // Judged in a second loop because Reached is filled by longer texts, which stand later in
      // the list than the beginnings they prove reachable.
      const Judged J = JudgedAs(C.Classify(T));
      if (J == U && T.size() <= 2) {
        // Limited to two characters, since completing a longer text may take more than the six
        // characters tried here, and its absence from Reached would then prove nothing.
        EXPECT_EQ(Reached.count(T), 1u) << '"' << T << '"';
      }
      if (Reached.count(T) != 0) {
        EXPECT_TRUE(J == U || J == N || J == A) << '"' << T << "\" " << Name(J);
      }
    }
  }
  // After a whole group more digits come three at a time.
  ExpectGrouped({{"", 15000, 15009, "1,500", O, 0},
                 {"", 15000, 15009, "15,00", N, 0},
                 {"", 15000, 15009, "15,005", A, 15005},
                 {"", 1500000, 1500999, "1,500", U, 0},
                 {"", 1500, 1501, "1,500", A, 1500},
                 {"", 1500.5, 1501, "1,500", U, 0}});
}

} // namespace
