#include "numtext/scanners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

using numtext::MaxRealRange;
using numtext::ScanBinInt;
using numtext::ScanDecInt;
using numtext::ScanHexInt;
using numtext::ScanOctInt;
using numtext::ScanRealNumber;

using IntScanner = int32_t (*)(std::string_view, int32_t&);

const double Limit = 1.7e308;

// Before, then Count copies of C, then After: the long texts of the tables.
std::string Spell(std::string_view Before, size_t Count, char C, std::string_view After = "") {
  std::string S(Before);
  S.append(Count, C);
  S.append(After);
  return S;
}

struct IntRow {
  const char* Name;
  IntScanner Scan;
  std::string Text;
  int32_t Expected;
  int32_t CursorAfter;
};

void CheckIntRows(const std::vector<IntRow>& Rows) {
  for (const auto& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.Name << "('" << R.Text << "')");
    int32_t Cursor = 1;
    EXPECT_EQ(R.Scan(R.Text, Cursor), R.Expected);
    EXPECT_EQ(Cursor, R.CursorAfter);
  }
}

struct RealRow {
  std::string Text;
  bool ExponentAllowed;
  int Mode;
  double Expected;
  int32_t CursorAfter;
};

void CheckRealRows(const std::vector<RealRow>& Rows) {
  for (const auto& R : Rows) {
    SCOPED_TRACE(testing::Message() << "'" << R.Text.substr(0, 40) << "' exp " << R.ExponentAllowed
                                    << " mode " << R.Mode);
    int32_t Cursor = 1;
    EXPECT_EQ(ScanRealNumber(R.Text, R.ExponentAllowed, R.Mode, Cursor), R.Expected);
    EXPECT_EQ(Cursor, R.CursorAfter);
  }
}

TEST(Scanners, HeaderExamples) {
  CheckIntRows({
      {"ScanBinInt", ScanBinInt, "101", 5, 4},
      {"ScanBinInt", ScanBinInt, "  101x", 5, 6},
      {"ScanBinInt", ScanBinInt, "12", 1, 2},
      {"ScanBinInt", ScanBinInt, std::string(32, '1'), -1, 33},
      {"ScanBinInt", ScanBinInt, "   ", 0, 3},
      {"ScanOctInt", ScanOctInt, "777", 511, 4},
      {"ScanOctInt", ScanOctInt, "78", 7, 2},
      {"ScanOctInt", ScanOctInt, " 17", 15, 4},
      {"ScanHexInt", ScanHexInt, "$1F", 31, 4},
      {"ScanHexInt", ScanHexInt, "ff", 255, 3},
      {"ScanHexInt", ScanHexInt, "ffffffff", -1, 9},
      {"ScanHexInt", ScanHexInt, " $1F", 0, 2},
      {"ScanHexInt", ScanHexInt, "$$1", 0, 2},
      {"ScanDecInt", ScanDecInt, "  -12x", -12, 6},
      {"ScanDecInt", ScanDecInt, " +5", 5, 4},
      {"ScanDecInt", ScanDecInt, "-", 0, 2},
      {"ScanDecInt", ScanDecInt, "12 3", 12, 3},
      {"ScanDecInt", ScanDecInt, "2147483648", INT32_MIN, 11},
  });
  CheckRealRows({
      {"12.5", true, 1, 12.5, 5},
      {" -3.25E+2x", true, 1, -325, 10},
      {"1,5", false, 2, 1.5, 4},
      {"1,5", true, 1, 1, 2},
      {"1e", true, 1, 1, 3},
      {"-1e400", true, 1, -1.7e308, 7},
      {"1..5", true, 1, 0, 3},
  });
}

TEST(IntegerScanners, StopOnTheFirstCharacterThatIsNoDigit) {
  CheckIntRows({
      {"ScanBinInt", ScanBinInt, "101", 5, 4},
      {"ScanBinInt", ScanBinInt, "  101x", 5, 6},
      {"ScanBinInt", ScanBinInt, "12", 1, 2},
      {"ScanBinInt", ScanBinInt, "\t1", 0, 1}, // a tab is not a blank
      {"ScanBinInt", ScanBinInt, " ", 0, 1},
      {"ScanBinInt", ScanBinInt, "   ", 0, 3}, // never past the last blank
      {"ScanBinInt", ScanBinInt, "", 0, 1},
      {"ScanOctInt", ScanOctInt, "777", 511, 4},
      {"ScanOctInt", ScanOctInt, "78", 7, 2},
      {"ScanOctInt", ScanOctInt, "$7", 0, 1}, // only hexadecimal passes over '$'
      {"ScanHexInt", ScanHexInt, "$1F", 31, 4},
      {"ScanHexInt", ScanHexInt, "ff", 255, 3},
      {"ScanHexInt", ScanHexInt, "aBcDeF", 0xABCDEF, 7},
      {"ScanHexInt", ScanHexInt, "fg", 15, 2},
      {"ScanHexInt", ScanHexInt, "$", 0, 2},
      {"ScanHexInt", ScanHexInt, " $1F", 0, 2}, // '$' at position 2 is no prefix
      {"ScanHexInt", ScanHexInt, "$$1", 0, 2},
      {"ScanHexInt", ScanHexInt, "1$", 1, 2},
      {"ScanDecInt", ScanDecInt, "  -12x", -12, 6},
      {"ScanDecInt", ScanDecInt, " +5", 5, 4},
      {"ScanDecInt", ScanDecInt, "-", 0, 2}, // the sign is taken without digits
      {"ScanDecInt", ScanDecInt, "+-1", 0, 2},
      {"ScanDecInt", ScanDecInt, "- 1", 0, 2},
      {"ScanDecInt", ScanDecInt, "12 3", 12, 3},
      {"ScanDecInt", ScanDecInt, "   ", 0, 3},
      {"ScanDecInt", ScanDecInt, "", 0, 1},
  });
}

TEST(IntegerScanners, WrapModulo2To32) {
  CheckIntRows({
      {"ScanBinInt", ScanBinInt, std::string(32, '1'), -1, 33},
      {"ScanBinInt", ScanBinInt, Spell("1", 32, '0'), 0, 34},
      {"ScanBinInt", ScanBinInt, Spell("1", 31, '0'), INT32_MIN, 33},
      {"ScanOctInt", ScanOctInt, "37777777777", -1, 12},
      {"ScanOctInt", ScanOctInt, "40000000001", 1, 12},
      {"ScanHexInt", ScanHexInt, "ffffffff", -1, 9},
      {"ScanHexInt", ScanHexInt, "7fffffff", INT32_MAX, 9},
      {"ScanHexInt", ScanHexInt, "123456789", 0x23456789, 10},
      {"ScanDecInt", ScanDecInt, "2147483647", INT32_MAX, 11},
      {"ScanDecInt", ScanDecInt, "2147483648", INT32_MIN, 11},
      {"ScanDecInt", ScanDecInt, "-2147483648", INT32_MIN, 12}, // negating INT32_MIN gives itself
      {"ScanDecInt", ScanDecInt, "-2147483649", INT32_MAX, 12},
      {"ScanDecInt", ScanDecInt, "4294967296", 0, 11},
      {"ScanDecInt", ScanDecInt, "-4294967295", 1, 12},
  });
}

TEST(IntegerScanners, LongDigitStringsKeepTheLow32Bits) {
  // 10^100 - 1 modulo 2^32, worked out by long division on the digit string.
  const std::string Nines(100, '9');
  uint64_t Mod = 0;
  for (char C : Nines) Mod = (Mod * 10 + static_cast<uint64_t>(C - '0')) % (uint64_t{1} << 32);
  int32_t Cursor = 1;
  EXPECT_EQ(ScanDecInt(Nines, Cursor), static_cast<int32_t>(static_cast<uint32_t>(Mod)));
  EXPECT_EQ(Cursor, 101);
}

TEST(IntegerScanners, CursorBeyondTheEndStaysWithZero) {
  for (IntScanner Scan : {ScanBinInt, ScanOctInt, ScanHexInt, ScanDecInt}) {
    int32_t Cursor = 5;
    EXPECT_EQ(Scan("101", Cursor), 0);
    EXPECT_EQ(Cursor, 5);
  }
}

// Regression: ScanRealNumber stepped its cursor past INT32_MAX (undefined
// behaviour) when it started there; every scanner must leave it alone.
TEST(Scanners, CursorAtInt32MaxStaysWithoutOverflow) {
  const int32_t Max = std::numeric_limits<int32_t>::max();
  for (IntScanner Scan : {ScanBinInt, ScanOctInt, ScanHexInt, ScanDecInt}) {
    int32_t Cursor = Max;
    EXPECT_EQ(Scan("101", Cursor), 0);
    EXPECT_EQ(Cursor, Max);
  }
  for (const bool ExponentAllowed : {true, false}) {
    int32_t Cursor = Max;
    EXPECT_EQ(ScanRealNumber("1.5", ExponentAllowed, 1, Cursor), 0);
    EXPECT_EQ(Cursor, Max);
  }
}

TEST(IntegerScanners, StartAtTheCursor) {
  int32_t Cursor = 3;
  EXPECT_EQ(ScanHexInt("xx$ff", Cursor), 0); // '$' at position 3 is no prefix
  EXPECT_EQ(Cursor, 3);
  Cursor = 3;
  EXPECT_EQ(ScanDecInt("ab-17;", Cursor), -17);
  EXPECT_EQ(Cursor, 6);
}

TEST(ScanRealNumber, ReadsUpToTheEndOfTheNumber) {
  CheckRealRows({
      {"12.5", true, 1, 12.5, 5},     {" -3.25E+2x", true, 1, -325, 10},
      {"  7", true, 1, 7, 4},         {"2.5E-3", true, 1, 0.0025, 7},
      {"2.5e-3", true, 1, 0.0025, 7}, {"+.5", true, 1, 0.5, 4},
      {"1,5", true, 1, 1, 2},         {"1,5", false, 2, 1.5, 4},
      {"1.5", false, 2, 1, 2},        {"1.5", false, 3, 1.5, 4},
      {"1,5", false, 3, 1.5, 4},      {"1.5", true, 0, 1, 2}, // mode 0: no separator at all
      {"1e5", false, 1, 1, 2},        {"1e5e", true, 1, 100000, 4},
      {"1e5.", true, 1, 100000, 4}, // a separator ends the exponent
      {"1e5-", true, 1, 100000, 4},   {"1ex", true, 1, 1, 3},
      {"1-", true, 1, 1, 2},          {"1 ", true, 1, 1, 2},
      {"1\t", true, 1, 1, 2},         {"0x10", true, 1, 0, 2},
  });
}

TEST(ScanRealNumber, UnfinishedNumbersHaveAValue) {
  CheckRealRows({
      {".", true, 1, 0, 2},
      {",", true, 2, 0, 2},
      {"1.", true, 1, 1, 3},
      {"-.", true, 1, 0, 3},
      {".E5", true, 1, 0, 4}, // a mantissa without digits is 0
      {"1.E5", true, 1, 100000, 5},
      {"+", true, 1, 0, 2},
      {" -", true, 1, 0, 3},
      {"", true, 1, 0, 1},
      {"   ", true, 1, 0, 4},
      {"1e", true, 1, 1, 3},
      {"1.5E", true, 1, 1.5, 5},
      {"-1e+", true, 1, -1, 5},
      {"2e-", true, 1, 2, 4},
  });
}

TEST(ScanRealNumber, RejectsTextsThatAreNoNumber) {
  CheckRealRows({
      {"1..5", true, 1, 0, 3},
      {"1.5.", true, 1, 0, 4},
      {"1.5,", true, 3, 0, 4},
      {"E5", true, 1, 0, 1},
      {"x", true, 1, 0, 1},
      {"- 1", true, 1, 0, 2},
      {"--1", true, 1, 0, 2},
      {"-E", true, 1, 0, 2},
      {"1e 5", true, 1, 0, 3},
      {"1e.5", true, 1, 0, 3},
      {"1ee", true, 1, 0, 3},
      {"1e+-5", true, 1, 0, 4},
      {"1e+ ", true, 1, 0, 4},
      {"1e+e", true, 1, 0, 4},
  });
}

TEST(ScanRealNumber, LimitsToMaxRealRange) {
  const std::string Huge = Spell("1", 5000, '0'); // beyond long double too
  CheckRealRows({
      {"1e400", true, 1, Limit, 6},
      {"-1e400", true, 1, -Limit, 7},
      {"1.7e308", true, 1, Limit, 8},
      {"1.70000000000000000001e308", true, 1, Limit, 27},
      {"1.7976931348623157e308", true, 1, Limit, 23}, // the largest double
      {"1.6999999999999999e308", true, 1, 1.6999999999999999e308, 23},
      {"1E4200", true, 1, Limit, 7},
      {Huge, false, 1, Limit, 5002},
      {Spell("-1", 5000, '0'), false, 1, -Limit, 5003},
      {Spell("1", 400, '0', "E-100"), true, 1, 1e300, 407}, // long, but in range
  });
  EXPECT_EQ(static_cast<double>(MaxRealRange), Limit);
}

TEST(ScanRealNumber, ExponentsAbove4200AreCutToTheirLeadingDigits) {
  CheckRealRows({
      {"1E5000", true, 1, Limit, 7},                          // read as 1E500
      {"1E-5000", true, 1, 0, 8},                             // read as 1E-500
      {Spell("1", 300, '0', "E-4200"), true, 1, 0, 308},      // exponent 4200 is kept
      {Spell("1", 300, '0', "E-4201"), true, 1, 1e-120, 308}, // read as 1E300 x 1E-420
      {Spell("1", 300, '0', "E-42010"), true, 1, 1e-120, 309},
      {"1E0000000005", true, 1, 1e5, 13}, // leading zeros are no digits of value
      {Spell("1E", 100000, '9'), true, 1, Limit, 100003},
      {Spell("1E-", 100000, '9'), true, 1, 0, 100004},
  });
}

// The points halfway between the double nearest to 1.7e308 and its
// neighbours, written in full, and texts just beside them: the limit is
// decided on the correctly rounded double, which the ties round to the even
// 1.7e308 (and above it, to the limit).
TEST(ScanRealNumber, LimitsAtTheHalfwayPointsAroundIt) {
  const auto Integer = [](long double X) {
    char Buf[400];
    std::snprintf(Buf, sizeof Buf, "%.0Lf", X);
    return std::string(Buf);
  };
  const std::string Below = Integer(static_cast<long double>(Limit) - 0x1p970L);
  const std::string Above = Integer(static_cast<long double>(Limit) + 0x1p970L);
  std::string JustBelow = Below;
  JustBelow.back() = static_cast<char>(JustBelow.back() - 1); // the last digit is even, not 0
  const auto End = [](const std::string& T) { return static_cast<int32_t>(T.size()) + 1; };
  CheckRealRows({
      {Below, true, 1, Limit, End(Below)},
      {JustBelow, true, 1, std::nextafter(Limit, 0.0), End(JustBelow)},
      {Below + ".5", true, 1, Limit, End(Below) + 2},
      {"-" + JustBelow + ".9e0", true, 1, -std::nextafter(Limit, 0.0), End(JustBelow) + 5},
      {Above, true, 1, Limit, End(Above)},
      {Above + ",01", false, 2, Limit, End(Above) + 3},
  });
}

// Texts of more than 19 digits against std::from_chars, which rounds
// correctly: leading zeros, the separator anywhere (also ','), exponents
// over the whole range and beyond it. A value beyond the limit is the limit,
// one below the smallest subnormal zero.
TEST(ScanRealNumber, LongMantissasRoundCorrectly) {
  std::mt19937_64 Rng(17);
  const auto Digits = [&](size_t N) {
    std::string S;
    for (size_t I = 0; I < N; ++I) S += static_cast<char>('0' + Rng() % 10);
    return S;
  };
  for (int I = 0; I < 20000; ++I) {
    std::string Mantissa = std::string(Rng() % 3 == 0 ? Rng() % 30 : 0, '0') + Digits(20 + Rng() % 100);
    if (I % 5 == 0) Mantissa.replace(Rng() % 10 + 5, 20 + Rng() % 40, Rng() % 2 ? "" : Spell("", 30, '0'));
    Mantissa.insert(Rng() % (Mantissa.size() + 1), ".");
    const std::string Exponent = "e" + std::to_string(static_cast<int>(Rng() % 700) - 370);
    const std::string Plain = (I % 2 ? "-" : "") + Mantissa + Exponent;
    double Expected = 0;
    const auto Read = std::from_chars(Plain.data(), Plain.data() + Plain.size(), Expected);
    const bool Negative = I % 2 != 0;
    if (Read.ec == std::errc::result_out_of_range) { // overflow or underflow: long double tells which
      long double Wide = 0;
      std::from_chars(Plain.data(), Plain.data() + Plain.size(), Wide);
      Expected = std::fabs(Wide) > 1 ? Limit : 0.0;
    } else {
      Expected = std::min(std::fabs(Expected), Limit);
    }
    if (Negative) Expected = -Expected;
    SCOPED_TRACE(Plain);
    for (const int Mode : {1, 2}) {
      std::string Text = Plain;
      if (Mode == 2) Text[Text.find('.')] = ',';
      int32_t Cursor = 1;
      const double X = ScanRealNumber(Text, true, Mode, Cursor);
      ASSERT_EQ(std::memcmp(&X, &Expected, sizeof X), 0) << X << " against " << Expected;
      ASSERT_EQ(Cursor, static_cast<int32_t>(Text.size()) + 1);
    }
  }
}

// A run of digits ends at the first character that is none, also where it
// lies next to the digits in the character set or would carry when digits
// are tested eight at a time.
TEST(ScanRealNumber, DigitRunsEndAtTheFirstOtherCharacter) {
  const std::string Digits = "1234567890123456789012";
  for (size_t N = 1; N <= Digits.size(); ++N) {
    for (const char Other : {'/', ':', 'x', ' ', '\xFA', '\xFF', '\x80'}) {
      const std::string Text = Digits.substr(0, N) + Other + "99999999999";
      SCOPED_TRACE(testing::Message()
                   << N << " digits, then " << static_cast<int>(static_cast<unsigned char>(Other)));
      int32_t Cursor = 1;
      const double X = ScanRealNumber(Text, true, 1, Cursor);
      EXPECT_EQ(X, std::stod(Digits.substr(0, N)));
      EXPECT_EQ(Cursor, static_cast<int32_t>(N) + 1);
      Cursor = 1;
      EXPECT_EQ(ScanRealNumber("0." + Text, true, 1, Cursor), std::stod("0." + Digits.substr(0, N)));
      EXPECT_EQ(Cursor, static_cast<int32_t>(N) + 3);
    }
  }
}

// Rows whose expected value is the compiler's own reading of the literal.
#define LITERAL_ROW(lit)                                                                                     \
  { #lit, true, 1, lit, static_cast < int32_t>(sizeof(#lit)) }

TEST(ScanRealNumber, RoundsCorrectlyToDouble) {
  CheckRealRows({
      LITERAL_ROW(0.1),
      LITERAL_ROW(123456789012345678901234567890.0),
      LITERAL_ROW(9007199254740993.0), // halfway: to the even neighbour
      LITERAL_ROW(9007199254740993.00000000000000000000000001),
      // Just above the halfway point between 1 and the next double; reading
      // through long double first would land on the halfway point and round
      // down to 1.
      LITERAL_ROW(1.00000000000000011102230246251565404236316680908203125000001),
      LITERAL_ROW(2.2250738585072011e-308),
      LITERAL_ROW(2.2250738585072012e-308),
  });
}

TEST(ScanRealNumber, TinyValuesBecomeSubnormalsOrZero) {
  const double Smallest = std::numeric_limits<double>::denorm_min();
  CheckRealRows({
      {"1e-320", true, 1, 1e-320, 7},
      {"4.9e-324", true, 1, Smallest, 9},
      {"3e-324", true, 1, Smallest, 7},
      {"2.5e-324", true, 1, Smallest, 9}, // above half the smallest subnormal
      {"2.4e-324", true, 1, 0, 9},
      {"1e-400", true, 1, 0, 7},
      {Spell("0.", 5000, '0', "1"), false, 1, 0, 5004}, // below long double too
  });
}

// Half the smallest subnormal, 2^-1075 = 2.4703282292062327208...e-324, is a
// tie between 0 and the smallest subnormal, which rounds to the even 0; any
// value above it rounds up.
TEST(ScanRealNumber, HalfTheSmallestSubnormalRoundsToZero) {
  const double Smallest = std::numeric_limits<double>::denorm_min();
  char Buf[1200];
  std::snprintf(Buf, sizeof Buf, "%.760Le", 0x1p-1075L); // exact, with trailing zeros
  const std::string Half = Buf;
  std::string AboveHalf = Half;
  AboveHalf.insert(AboveHalf.find('e'), "1");
  const auto End = [](const std::string& T) { return static_cast<int32_t>(T.size()) + 1; };
  CheckRealRows({
      {"2.4703282292062327e-324", true, 1, 0, 24},
      {"2.4703282292062328e-324", true, 1, Smallest, 24},
      {"-2.4703282292062328e-324", true, 1, -Smallest, 25},
      {"2.47032822920623272e-324", true, 1, 0, 25},
      {"2.47032822920623273e-324", true, 1, Smallest, 25},
      {"1.2351641146031163e-324", true, 1, 0, 24}, // a quarter of it
      {Half, true, 1, 0, End(Half)},
      {AboveHalf, true, 1, Smallest, End(AboveHalf)},
  });
}

// Points halfway between two doubles written in full, of every magnitude
// from the subnormals to the limit, and texts beside them, against
// std::from_chars (held at the limit): a tie goes to the even neighbour, a
// last digit one lower or a further digit decides the side, also after more
// digits than any halfway point has.
TEST(ScanRealNumber, HalfwayPointsAndTheirNeighboursRoundCorrectly) {
  std::mt19937_64 Rng(21);
  std::vector<char> Buf(1200);
  for (int I = 0; I < 3000; ++I) {
    uint64_t Bits = Rng() & ~(uint64_t{1} << 63);
    if (I % 3 == 0) Bits &= ~(uint64_t{0x7FF} << 52); // a subnormal
    if (I % 3 == 1) Bits = (Bits & ((uint64_t{1} << 52) - 1)) | uint64_t(Rng() % 2046 + 1) << 52;
    double X;
    std::memcpy(&X, &Bits, sizeof X);
    if (!(X < std::numeric_limits<double>::max())) continue; // no halfway point above it
    const long double Half = (static_cast<long double>(X) + std::nextafter(X, HUGE_VAL)) / 2; // exact
    std::snprintf(Buf.data(), Buf.size(), "%.780Le", Half);
    std::string Text = Buf.data();
    const size_t E = Text.find('e');
    size_t Last = E - 1;
    while (Text[Last] == '0') --Last; // the last significant digit
    switch (I % 4) {
    case 0: // the tie
      Text.erase(Last + 1, E - Last - 1);
      break;
    case 1: // just below it
      --Text[Last];
      break;
    case 2: // above it, after 780 digits
      Text.insert(E, "1");
      break;
    default: // its first 17 to 37 digits
      Text = Text.substr(0, std::min(E, static_cast<size_t>(19 + I % 20))) + Text.substr(E);
    }
    double Expected = 0;
    std::from_chars(Text.data(), Text.data() + Text.size(), Expected); // 0 below the subnormals
    Expected = std::min(Expected, Limit);
    // The same with zeros in front and the separator ',' (mode 2).
    std::string Comma = "00" + Text;
    Comma[3] = ',';
    SCOPED_TRACE(Text.substr(0, 40) + "..." + Text.substr(Text.size() - 16));
    for (const auto& [T, Mode] : {std::pair{Text, 1}, std::pair{Comma, 2}}) {
      int32_t Cursor = 1;
      const double Read = ScanRealNumber(T, true, Mode, Cursor);
      ASSERT_EQ(std::memcmp(&Read, &Expected, sizeof Read), 0) << Read << " against " << Expected;
      ASSERT_EQ(Cursor, static_cast<int32_t>(T.size()) + 1);
    }
  }
}

TEST(ScanRealNumber, ZeroKeepsTheSignOfTheText) {
  const struct {
    const char* Text;
    bool Negative;
  } Rows[] = {{"0", false},     {"-0", true},      {"-0.0", true},
              {"-.", true},     {"-1e-400", true}, {"-", false}, // rejected: the value stays 0
              {"1e-400", false}};
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.Text);
    int32_t Cursor = 1;
    const double X = ScanRealNumber(R.Text, true, 1, Cursor);
    EXPECT_EQ(X, 0.0);
    EXPECT_EQ(std::signbit(X), R.Negative);
  }
}

TEST(ScanRealNumber, StartsAtTheCursor) {
  int32_t Cursor = 4;
  EXPECT_EQ(ScanRealNumber("ab;-2.5;", true, 1, Cursor), -2.5);
  EXPECT_EQ(Cursor, 8);
  Cursor = 9;
  EXPECT_EQ(ScanRealNumber("ab;-2.5;", true, 1, Cursor), 0);
  EXPECT_EQ(Cursor, 9);
}

TEST(ScanRealNumber, IgnoresTheProcessLocale) {
  const std::string Saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no comma-decimal locale here";
  int32_t Cursor = 1;
  const double Dot = ScanRealNumber("1.25", false, 1, Cursor);
  Cursor = 1;
  const double Comma = ScanRealNumber("1,25", false, 2, Cursor);
  std::setlocale(LC_ALL, Saved.c_str());
  EXPECT_EQ(Dot, 1.25);
  EXPECT_EQ(Comma, 1.25);
}

// Every text over a small alphabet, up to a length, in shortlex order.
std::vector<std::string> AllTexts(const std::string& Alphabet, size_t MaxLength) {
  std::vector<std::string> Texts{""};
  for (size_t Begin = 0; Begin < Texts.size(); ++Begin)
    if (Texts[Begin].size() < MaxLength)
      for (char C : Alphabet) Texts.push_back(Texts[Begin] + C);
  return Texts;
}

// The scanner takes the whole text exactly when the text matches the grammar
// of a number (or holds only blanks and a sign), written here as a regular
// expression.
TEST(ScanRealNumber, TakesTheWholeTextExactlyWhenItMatchesTheGrammar) {
  const struct {
    bool ExponentAllowed;
    int Mode;
    std::regex Grammar;
  } Configs[] = {
      {true, 1, std::regex(R"( *[+-]?((\d+\.?\d*|\.\d*)([eE][+-]?\d*)?)?)")},
      {false, 3, std::regex(R"( *[+-]?(\d+[.,]?\d*|[.,]\d*)?)")},
  };
  for (const auto& C : Configs) {
    for (const std::string& Text : AllTexts("0 .,eE-+", 5)) {
      int32_t Cursor = 1;
      ScanRealNumber(Text, C.ExponentAllowed, C.Mode, Cursor);
      const bool TookAll = Cursor == static_cast<int32_t>(Text.size()) + 1;
      if (TookAll != std::regex_match(Text, C.Grammar)) {
        ADD_FAILURE() << "'" << Text << "' exp " << C.ExponentAllowed << " mode " << C.Mode << ": cursor "
                      << Cursor;
      }
    }
  }
}

} // namespace
