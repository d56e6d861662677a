// The same value reads the same everywhere in the Qt face: a field's text
// (NumValidator::textFromValue, which NumEdit and NumSpinBox show) and a
// label's text agree digit for digit wherever both write the same form.
#include "numwidgets/numlabel.h"
#include "numwidgets/numvalidator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

using numwidgets::NumLabel;
using numwidgets::NumValidator;

// One row sets a field and a label up to write the same form. Angle is applied only when Format is
// Angle, so the other rows just fill it with Degrees.
struct Pair {
  NumValidator::Format Format;
  NumValidator::AngleForm Angle;
  NumLabel::Display Display;
  int Digits; // the field's decimals (or angle decimals), the label's precision
};

// Values of every magnitude, ties of every digit count among them, and both signs.
std::vector<double> Values() {
  std::vector<double> V = {0,      -0.0,    0.125, -0.125, 2.5,    -2.5,  0.5,    1.005, 2.675,
                           -0.001, 12.5,    359.999999, 0.0001, 9.995, 99.5, 1e15,   -1e-9};
  // The fixed seed gives the same values on each run, so a mismatch can be reproduced.
  std::mt19937_64 Random(20270103);
  for (int I = 0; I < 4000; ++I) {
    const int Decade = static_cast<int>(Random() % 16) - 6;
    // The top 53 random bits, scaled by 2^-53, give an exact double in [0, 1). With Decade from -6
    // to 9, magnitudes stay below 1e9.
    double X = std::ldexp(static_cast<double>(Random() >> 11), -53) * std::pow(10.0, Decade);
    // Rounds to a multiple of 1/64, which a double holds exactly: 0.015625 is a true tie at five
    // decimals, 0.125 at two. Values below 1/128 become 0, and the sign flip after this can make
    // them -0.0.
    if (I % 3 == 0) X = std::ldexp(std::round(std::ldexp(X, 6)), -6); // binary ties at the low digits
    if (Random() & 1) X = -X;
    V.push_back(X);
  }
  return V;
}

TEST(FieldAndLabel, WriteTheSameDigitsForTheSameValue) {
  const Pair Pairs[] = {
      {NumValidator::FixPoint, NumValidator::Degrees, NumLabel::FixPoint, 0},
      {NumValidator::FixPoint, NumValidator::Degrees, NumLabel::FixPoint, 2},
      {NumValidator::FixPoint, NumValidator::Degrees, NumLabel::FixPoint, 5},
      {NumValidator::Int, NumValidator::Degrees, NumLabel::Int, 0},
      {NumValidator::Angle, NumValidator::Degrees, NumLabel::Deg, 2},
      {NumValidator::Angle, NumValidator::DegMin, NumLabel::DegMin, 0},
      {NumValidator::Angle, NumValidator::DegMin, NumLabel::DegMin, 1},
      {NumValidator::Angle, NumValidator::DegMinSec, NumLabel::DegMinSec, 1},
      {NumValidator::Angle, NumValidator::DegMinSec, NumLabel::DegMinSec, 3},
  };
  const std::vector<double> All = Values();
  for (const Pair& P : Pairs) {
    // The range has to hold the largest listed value, 1e15.
    NumValidator Field(P.Format, -1e16, 1e16);
    Field.setDecimalSeparator(NumValidator::Dot);
    if (P.Format == NumValidator::Angle) {
      Field.setAngleForm(P.Angle);
      Field.setAngleDecimals(P.Digits);
    } else if (P.Format == NumValidator::FixPoint) {
      Field.setDecimals(P.Digits);
    }
    NumLabel Label;
    Label.setDisplay(P.Display);
    Label.setPrecision(P.Digits);
    Label.setDecimalMark(NumLabel::DotMark);
    int Differ = 0;
    for (const double X : All) {
      // Angle rows skip the large magnitudes, so 1e15 is compared only in the FixPoint and Int
      // rows.
      if (P.Format == NumValidator::Angle && std::fabs(X) > 1e6) continue;
      Label.setValue(X);
      const QString Written = Field.textFromValue(X);
      // Differ rises only on a mismatch. The first five are printed, and the rest still count
      // towards the total checked after the loop.
      if (Written != Label.text() && ++Differ <= 5)
        ADD_FAILURE() << "format " << P.Format << " display " << P.Display << " digits " << P.Digits << ": "
                      << X << " is " << Written.toStdString() << " in the field, "
                      << Label.text().toStdString() << " in the label";
    }
    EXPECT_EQ(Differ, 0);
  }
}

TEST(FieldAndLabel, AgreeOnTiesAndZeros) {
  // The field's decimals are not set here, so the two-digit texts below also depend on the
  // validator's default.
  NumValidator Field(NumValidator::FixPoint, -100, 100);
  Field.setDecimalSeparator(NumValidator::Dot);
  NumLabel Label;
  Label.setDisplay(NumLabel::FixPoint);
  Label.setPrecision(2);
  Label.setDecimalMark(NumLabel::DotMark);
  // 0.125 is an exact tie and rounds away from zero, while 1.005 is stored slightly below its
  // decimal value and rounds down. -0.001 loses its sign along with its digits.
  for (const auto& [X, Text] : {std::pair{0.125, "0.13"}, {-0.125, "-0.13"}, {-0.001, "0.00"}, {1.005, "1.00"}}) {
    Label.setValue(X);
    EXPECT_EQ(Field.textFromValue(X), Text) << X;
    EXPECT_EQ(Label.text(), Text) << X;
  }
  // 2.5 tells the tie rules apart: rounding half to even would give 2.
  Field.setFormat(NumValidator::Int);
  Label.setDisplay(NumLabel::Int);
  Label.setValue(2.5);
  EXPECT_EQ(Field.textFromValue(2.5), "3");
  EXPECT_EQ(Label.text(), "3");
}

} // namespace
