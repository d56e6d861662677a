#include "numtext/angles.h"

#include "numtext/realtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

using numtext::FormatAngle;

// The expected texts are written with a UTF-8 '°'; the routine writes the
// Windows-1252 byte 0xB0.
std::string Cp1252(std::string Text) {
  for (size_t P; (P = Text.find("\xC2\xB0")) != std::string::npos;) Text.replace(P, 2, "\xB0");
  return Text;
}

struct AngleRow {
  uint8_t Kind;
  int Decimals;
  double X;
  std::string Expected; // UTF-8
};

void CheckRows(const AngleRow* Begin, const AngleRow* End) {
  for (const AngleRow* R = Begin; R != End; ++R) {
    SCOPED_TRACE(testing::Message() << "kind " << int{R->Kind} << ", decimals " << R->Decimals << ", X "
                                    << R->X);
    EXPECT_EQ(FormatAngle(R->Kind, R->Decimals, R->X), Cp1252(R->Expected));
  }
}

TEST(FormatAngle, HeaderExamples) {
  const AngleRow Rows[] = {
      {0, 2, 12.5, "12.50°"},          // decimal degrees
      {0, 2, -0.001, "-0.00°"},        // rounds to zero, keeps its '-'
      {1, 0, 12.5, "12°  30'"},        // minutes in three characters
      {1, 1, -0.25 / 60, "-0°  0.2'"}, // 0.25 falls short of the half of the double nearest 0.1
      {2, 0, 12.5125, "12° 30'  45\""}, {4, 2, 12.5, ""}, // no such kind
  };
  CheckRows(std::begin(Rows), std::end(Rows));
}

TEST(FormatAngle, DecimalDegreesUseTheFixedForm) {
  const AngleRow Rows[] = {
      {0, 2, 12.5, "12.50°"},
      {0, 0, -0.4, "-0°"},
      {0, 2, -0.001, "-0.00°"},
      {0, 0, 0, "0°"},
      {0, 12, 1.0 / 3, "0.33333333°"}, // decimals limited to 8
      {0, -1, 2.5, "3°"},              // ... and to 0; halves away from zero
      {3, 2, 12.5, "12.50"},           // plain number: no sign
      {3, 0, -2.5, "-3"},
  };
  CheckRows(std::begin(Rows), std::end(Rows));
}

TEST(FormatAngle, DegreesAndMinutes) {
  const AngleRow Rows[] = {
      {1, 0, 12.5, "12°  30'"},
      {1, 2, 12.5, "12° 30.00'"},
      {1, 2, 12.0916666666666667, "12°  5.50'"},
      {1, 1, 12.51, "12° 30.6'"},
      {1, 1, 0.25 / 60, "0°  0.2'"},   // an exact binary tie falls short of the half of 0.1
      {1, 2, 0.125 / 60, "0°  0.12'"}, // ... and of 0.01
      {1, 1, -0.25 / 60, "-0°  0.2'"},
      {1, 0, 12.99999, "13°   0'"}, // the carry reaches the degrees
      {1, 0, 359.999, "360°   0'"},
      {1, 0, 1000.25, "1000°  15'"},
      {1, 0, -12.5, "-12°  30'"},
      {1, 0, -0.5, "-0°  30'"},
      {1, 0, -0.001, "0°   0'"}, // a negative angle that rounds to zero has no sign
      {1, 0, -0.0, "0°   0'"},
      {1, 0, 0, "0°   0'"},
      {1, -3, 12.5, "12°  30'"},         // decimals limited to 0
      {1, 12, 12.5, "12° 30.00000000'"}, // ... and to 8
      {1, 8, 1.0 / 3, "0° 20.00000000'"},
  };
  CheckRows(std::begin(Rows), std::end(Rows));
}

TEST(FormatAngle, DegreesMinutesAndSeconds) {
  const AngleRow Rows[] = {
      {2, 0, 12.5125, "12° 30'  45\""},
      {2, 1, 12.5125, "12° 30' 45.0\""},
      {2, 3, 48.8566667, "48° 51' 24.000\""},
      {2, 0, -12.5125, "-12° 30'  45\""},
      {2, 0, 0.9999999, "1°  0'   0\""}, // within half a second of the next degree
      {2, 2, 1.0 / 3, "0° 20'  0.00\""},
      {2, 0, 0, "0°  0'   0\""},
      {2, 0, -0.5 / 3600, "-0°  0'   1\""},            // halves go up, away from zero
      {2, 8, 1 - 1e-8 / 3600, "1°  0'  0.00000000\""}, // one unit below a whole degree snaps to it
      {2, 8, 1 + 1e-8 / 3600, "1°  0'  0.00000000\""}, // ... and one unit above
      {2, 8, 1 - 2e-8 / 3600, "0° 59' 59.99999998\""}, // two units do not
      {2, 8, -1e-8 / 3600, "0°  0'  0.00000000\""},    // the snap to zero leaves no sign
      {2, 7, 1 - 1e-7 / 3600, "0° 59' 59.9999999\""},
      {2, 0, 123456789.99999, "123456790°  0'   0\""},
  };
  CheckRows(std::begin(Rows), std::end(Rows));
}

// The documented steps done in doubles, literally: round |X| in minutes or
// seconds, take the fraction of the degrees times 60 for the minutes and the
// fraction of the minutes times 60 for the seconds. SixtySeconds tells when
// the smallest field (the minutes of kind 1, the seconds of kind 2) reads 60,
// the one fault of those steps.
std::string DoubleSteps(uint8_t Kind, int A, double X, bool& SixtySeconds) {
  static const double StepSizes[] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};
  const auto SnapWhole = [](double V) {
    const double W = std::nearbyint(V);
    return std::fabs(V - W) < 3e-12 ? W + 0.0 : V;
  };
  const double PerDegree = Kind == 1 ? 60 : 3600;
  const double F = StepSizes[A];
  const double R = X * PerDegree;
  const long double Q = std::fabs(R) / static_cast<long double>(F) + 0.5L;
  SixtySeconds = false;
  if (!(Q < 0x1p63L)) return {}; // the count of units does not fit 64 bits
  const auto Magnitude = static_cast<double>(std::trunc(Q) * F);
  const double Y = SnapWhole((Magnitude == 0 ? 0.0 : R < 0 ? -Magnitude : Magnitude) / PerDegree);
  const double D = std::trunc(Y);
  std::string Text = D == 0 && Y < 0 ? "-0" : numtext::RealToText(D, 1, 0);
  Text += "\xB0 ";
  double M = (std::fabs(Y) - std::trunc(std::fabs(Y))) * 60;
  SixtySeconds = false;
  if (Kind == 1) {
    const std::string Minutes = numtext::RealToText(M, A + 3, A);
    SixtySeconds = Minutes.find("60") == Minutes.find_first_not_of(' ');
    return Text + Minutes + "'";
  }
  M = SnapWhole(M);
  Text += numtext::RealToText(std::trunc(M), 2, 0) + "' ";
  const std::string Seconds = numtext::RealToText((M - std::trunc(M)) * 60, A + 3, A);
  SixtySeconds = Seconds.find("60") == Seconds.find_first_not_of(' ');
  return Text + Seconds + "\"";
}

TEST(FormatAngle, SecondsNeverReadSixty) {
  // Splitting the rounded angle in doubles gives 60 seconds for these: the
  // fraction of a large angle does not hold the last second exactly.
  const AngleRow Rows[] = {
      {2, 0, 903.4333333333333, "903° 26'   0\""},     // not 903° 25' 60"
      {2, 0, 665.68333333333328, "665° 41'   0\""},    // not 665° 40' 60"
      {2, 0, -800.68333333333328, "-800° 41'   0\""},  // negative angles alike
      {2, 1, -940.43333333333328, "-940° 26'  0.0\""}, // with decimals
      {2, 2, -810.68333472222218, "-810° 41'  0.00\""},
  };
  for (const AngleRow& R : Rows) {
    SCOPED_TRACE(R.X);
    bool SixtySeconds = false;
    DoubleSteps(R.Kind, R.Decimals, R.X, SixtySeconds);
    EXPECT_TRUE(SixtySeconds); // the row does meet the fault
  }
  CheckRows(std::begin(Rows), std::end(Rows));
}

TEST(FormatAngle, LargeAnglesKeepTheLastDigitsOfTheSteps) {
  // Near the edge of double precision the fraction of the degrees still
  // holds the last asked decimal; X x 60 or X x 3600 would not.
  const AngleRow Rows[] = {
      {1, 5, 2417121689.656445, "2417121689° 39.38670'"},     // 39.3867016'
      {2, 1, 4185464000553.88, "4185464000553° 52' 47.6\""}, // 47.578"
      {1, 9, -101384499.15193719, "-101384499°  9.11623120'"}, // 9.116231203'
  };
  CheckRows(std::begin(Rows), std::end(Rows));
}

TEST(FormatAngle, OtherKindsGiveTheEmptyText) {
  for (int Kind : {4, 5, 255}) {
    SCOPED_TRACE(Kind);
    EXPECT_EQ(FormatAngle(static_cast<uint8_t>(Kind), 2, 12.5), "");
  }
}

TEST(FormatAngle, AnglesBeyondTheRoundingRangeGiveTheEmptyText) {
  const double Inf = std::numeric_limits<double>::infinity();
  const AngleRow Rows[] = {
      {1, 0, 1e17, "100000000000000000°   0'"},
      {1, 0, 1.6e17, ""}, // 1.6E17 x 60 passes 2^63
      {1, 8, 1.5e9, "1500000000°  0.00000000'"},
      {1, 8, 1.6e9, ""},
      {2, 0, 2.5e15, "2500000000000000°  0'   0\""},
      {2, 0, 2.6e15, ""},
      {2, 8, 2.6e7, ""},
      {1, 0, -1.6e17, ""},
      {0, 2, Inf, ""},
      {1, 2, Inf, ""},
      {2, 2, -Inf, ""},
      {3, 2, -Inf, ""},
  };
  CheckRows(std::begin(Rows), std::end(Rows));
}

TEST(FormatAngle, LargestRoundableAnglesGiveTheirDegreesOrNothing) {
  // Around the 2^63 limit of every kind and number of decimals: either the
  // empty text or whole degrees that match the angle; nothing converted out
  // of range on the way.
  for (uint8_t Kind : {uint8_t{1}, uint8_t{2}}) {
    for (int A = 0; A <= 8; ++A) {
      const double Limit = std::ldexp(1.0, 63) / ((Kind == 1 ? 60 : 3600) * std::pow(10.0, A));
      for (double X = Limit * (1 - 1e-14); X <= Limit * (1 + 1e-14); X = std::nextafter(X, 2 * X)) {
        SCOPED_TRACE(testing::Message() << "kind " << int{Kind} << ", decimals " << A << ", X " << X);
        for (double Signed : {X, -X}) {
          const std::string Text = FormatAngle(Kind, A, Signed);
          if (Text.empty()) continue;
          const size_t Mark = Text.find('\xB0');
          ASSERT_NE(Mark, std::string::npos);
          // Whole degrees, from X x 60 or X x 3600 rounded to a double.
          EXPECT_NEAR(std::stod(Text.substr(0, Mark)), Signed, 1 + std::fabs(Signed) * 1e-15);
        }
      }
    }
  }
}

TEST(FormatAngle, FollowsTheStepsInDoublesWhereNoFieldReadsSixty) {
  // Random angles (small ones and large ones up to 1E13 degrees), ones on the
  // grid of the smallest unit, halfway between, and a few units off a whole
  // degree: the text is the literal steps' text wherever no field of it
  // reads 60, and differs only where one does.
  std::mt19937_64 Random(20240601);
  const auto Uniform = [&Random](double Max) {
    return (static_cast<double>(Random() >> 11) * 0x1p-53 * 2 - 1) * Max;
  };
  for (int I = 0; I < 12000; ++I) {
    const auto Kind = static_cast<uint8_t>(1 + I % 2);
    const int A = I / 2 % 9;
    const double Unit = std::pow(10.0, -A) / (Kind == 1 ? 60 : 3600);
    // Every fifth angle a large one, up to the edge of double precision.
    double X = I % 5 == 4 ? Uniform(1.0) * std::pow(10.0, 3 + I % 11) : Uniform(I % 3 == 0 ? 1000 : 100);
    switch (I / 18 % 4) {
    case 1:
      X = std::nearbyint(X / Unit) * Unit;
      break;
    case 2:
      X = (std::nearbyint(X / Unit) + 0.5) * Unit;
      break;
    case 3:
      X = std::nearbyint(X) + static_cast<double>(I % 7 - 3) * Unit;
      break;
    default:
      break;
    }
    bool SixtySeconds = false;
    const std::string Expected = DoubleSteps(Kind, A, X, SixtySeconds);
    SCOPED_TRACE(testing::Message() << "kind " << int{Kind} << ", decimals " << A << ", X " << X);
    if (!SixtySeconds)
      EXPECT_EQ(FormatAngle(Kind, A, X), Expected);
    else
      EXPECT_NE(FormatAngle(Kind, A, X), Expected);
  }
}

} // namespace
