// The classification of whole texts (Acceptable / Intermediate / Invalid),
// its completion and the text of a value: worked cases, and every short text
// against a brute-force reference that types every continuation.
#include "numio/editstate.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace numio;

// The widest bound used here. It lies a little below the largest double, so "1.7e308" is still a
// number in the range.
constexpr double Max = 1.7e308;

// Sets the point as separator, so that the results do not depend on the system's; a test of the
// comma changes the returned settings.
TEditSettings Settings(TInFormat Format, double Low, double High, int Decimals = 2) {
  TEditSettings S;
  S.InputFormat = Format;
  S.DecPlaceSep = compbase::dsDot;
  S.RangeLow = Low;
  S.RangeHigh = High;
  S.FixPointDecPlaces = Decimals;
  return S;
}

// Gives failure messages a word instead of a number. A state other than the first two comes out as
// "Invalid".
const char* Name(TEditState S) {
  return S == esAcceptable ? "Acceptable" : S == esIntermediate ? "Intermediate" : "Invalid";
}

// The expected judgement of a text: Acceptable, Intermediate unfinished or
// out of range, Invalid.
enum Judged { A, U, O, I };

const char* Name(Judged J) {
  return J == A ? "Acceptable" : J == U ? "Unfinished" : J == O ? "OutOfRange" : "Invalid";
}

Judged JudgedAs(const TTextState& S) {
  if (S.State == esAcceptable) return A;
  if (S.State == esInvalid) return I;
  return S.Problem == tpUnfinished ? U : S.Problem == tpOutOfRange ? O : I;
}

TEST(EditState, ClassifiesWholeTexts) {
  struct Row {
    TInFormat Format;
    double Low, High;
    const char* Text;
    Judged Expected;
    int Decimals = 2;
  } const Rows[] = {
      {itFloat, 5, 50, "2", U},
      {itFloat, 5, 50, "20", A},
      {itFloat, 5, 50, "200", O}, // kept: a digit never changes the magnitude typed
      {itFloat, 5, 50, "0", U},   // "05"
      {itFloat, 5, 50, "-", I},   // no negative value
      {itFloat, 5, 50, "-5", I},
      {itFloat, 5, 50, "+", U},
      {itFloat, -50, -5, "+", I},
      {itFloat, 100, 200, "1", U},
      {itFloat, 100, 200, "15", U},
      {itFloat, 100, 200, "150", A},
      {itFloat, 100, 200, "12.34", O},
      {itFloat, 100, 200, "12.", O},
      {itFloat, -30, 30, "31", O},
      {itFloat, -30, 30, "3.", U},
      {itFloat, -30, 30, "1e1", I}, // no exponent in itFloat
      {itFloat, 0.12, 0.13, "0.1", U},
      {itFloat, 0.12, 0.13, "0.14", O},
      {itExp, -30, 30, "31", U}, // 31e-1
      {itExp, 32, 35, "31", U},  // 31.999999999999999 rounds onto 32
      {itExp, 33, 35, "31", O},  // the significant digits stay "31..."
      {itExp, 0.001, 0.01, "5", U},
      {itExp, 0.001, 0.01, "5e", U},
      {itExp, 0.001, 0.01, "5e-", U},
      {itExp, 0.001, 0.01, "5e-3", A},
      {itExp, 0.001, 0.01, "5e3", O},
      {itExp, 0.001, 0.01, "5e-4", O},
      {itExp, 0.001, 0.01, "5e-0", U}, // 5e-03
      {itExp, 0.001, 0.01, "-", I},
      {itExp, 0.1, 0.5, "1e-", U}, // 1e-1 rounds onto the bound 0.1
      {itExp, 0.1, 0.5, "1e-1", A},
      {itExp, -Max, Max, "-", U},
      {itExp, -Max, Max, ".", U},
      {itExp, -Max, Max, "1.", U},
      {itExp, -Max, Max, "1.e5", A},
      {itExp, -Max, Max, "e", I},
      {itExp, -Max, Max, ".e5", I},
      {itExp, -Max, Max, "1e5e", I},
      {itExp, -Max, Max, "1e309", O}, // beyond the format: out of every range, not refused
      {itExp, -Max, Max, "1.7e308", A},
      {itExp, -Max, Max, "1.8e308", O},
      {itExp, -Max, Max, "0e999999", A},
      {itExp, -Max, Max, " 12", A},
      {itExp, -Max, Max, "12 ", I},
      {itExp, -Max, Max, "1,5", I},
      {itExp, 1e-300, 1, "0.", U},
      {itExp, 2, 3, "0.0", U}, // 0.02e2
      {itFixPoint, -1000, 1000, "12.3", A},
      {itFixPoint, -1000, 1000, "12.34", A},
      {itFixPoint, -1000, 1000, "12.345", I},
      {itFixPoint, -1000, 1000, "-", U},
      {itFixPoint, 0.121, 0.124, "0.1", O}, // no value of two decimals in the range
      {itFixPoint, 0.121, 1, "0.12", O},
      {itFixPoint, 0.121, 1, "0.1", U},
      {itFixPoint, 0.121, 1, "0.13", A},
      {itFixPoint, -1000, 1000, "12", A, 0}, // no decimals, as QDoubleSpinBox takes them
      {itFixPoint, -1000, 1000, "12.", I, 0},
      {itInt, 0, 100, "42", A},
      {itInt, 0, 100, "420", O},
      {itInt, 0, 100, "4.2", I},
      {itInt, 0, 100, "4a", I},
      {itInt, 0, 100, "-", I},
      {itInt, 0, 100, "-0", I}, // as QIntValidator: no '-' over a range without negatives
      {itInt, -Max, Max, "9007199254740991", A},
      {itInt, -Max, Max, "9007199254740992", O}, // beyond the format's own limit: kept
      {itInt, -Max, Max, "-0", A},
      {itInt, 2.5, 10, "2", O},
      {itInt, 2.5, 10, "3", A},
      {itInt, 10, 20, "-", I},
      {itInt, -20, -10, "-", U},
      {itHex, 0, 255, "ff", A},
      {itHex, 0, 255, "$FF", A},
      {itHex, 0, 255, "100", O},
      {itHex, 0, 255, "$", U},
      {itHex, 0, 255, "fg", I},
      {itHex, 0, 255, "$$1", I},
      {itHex, -Max, Max, "ffffffff", A},
      {itHex, -Max, Max, "100000000", O}, // beyond 32 bits: kept
      {itHex, -10, -1, "f", U},
      {itHex, -10, -1, "fffffff6", A},
      {itHex, -10, -1, "e", O},
      {itOct, -Max, Max, "8", I},
      {itBin, -Max, Max, "%1012", I},
      {itBin, 4, 5, "1", U},
      {itDynamic, -Max, Max, "$1f", A},
      {itDynamic, -Max, Max, "%102", I},
      {itDynamic, -Max, Max, "&17", A},
      {itDynamic, 0, 10, "1e", U},
      {itDynamic, -Max, Max, "$", U},
      {itDynamic, -Max, Max, "%", U},
      {itDynamic, Max, Max, "$", O},
      {itDynamic, -Max, -Max, "&7", O}, // no 32-bit value there
      {itDynamic, 0, 10, "$", U},
      {itDynamic, -Max, Max, "0x1F", A},
      {itDynamic, -Max, Max, "0X", U},
      {itDynamic, -Max, Max, "0o17", A},
      {itDynamic, -Max, Max, "0o8", I},
      {itDynamic, -Max, Max, "0b101", A},
      {itDynamic, -Max, Max, "0b2", I},
      {itDynamic, 0, 10, "0x1F", O},
      {itHex, -Max, Max, "0x1F", I}, // only where the format is open
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << "format " << int{R.Format} << " [" << R.Low << ", " << R.High << "] \""
                                    << R.Text << '"');
    const TEditSettings S = Settings(R.Format, R.Low, R.High, R.Decimals);
    EXPECT_STREQ(Name(JudgedAs(TEditClassifier(S).Classify(R.Text))), Name(R.Expected));
    // The strict range refuses what no typing brings into the range, and
    // nothing else.
    const Judged Strict = JudgedAs(TEditClassifier(S, true).Classify(R.Text));
    EXPECT_STREQ(Name(Strict), Name(R.Expected == O ? I : R.Expected)) << "strict";
  }
}

TEST(EditState, AwaitsAScaleOnlyWhereALetterCouldStillScaleTheNumber) {
  const struct {
    TInFormat Format;
    const char* Text;
    bool Awaits;
  } Rows[] = {
      {itExp, "1.5", true},    {itExp, "12", true},       {itExp, "1.5e3", false}, {itExp, "0", false},
      {itDynamic, "12", true}, {itDynamic, "$12", false}, {itFloat, "1.5", false}, {itFixPoint, "1.5", false},
      {itInt, "12", false},    {itHex, "12", false},
  };
  for (const auto& R : Rows) {
    const TTextState S = TEditClassifier(Settings(R.Format, -Max, Max)).Classify(R.Text);
    EXPECT_EQ(S.State, esAcceptable) << R.Text;
    EXPECT_EQ(S.AwaitsScale, R.Awaits) << int{R.Format} << ' ' << R.Text;
  }
  // A closed number (a prefix or unit follows) awaits nothing.
  const TEditClassifier Exp(Settings(itExp, -Max, Max));
  EXPECT_FALSE(Exp.ClassifyClosed("1.5").AwaitsScale);
  EXPECT_EQ(JudgedAs(TEditClassifier(Settings(itExp, 0, 10)).ClassifyClosed("22")), O);
  EXPECT_EQ(JudgedAs(TEditClassifier(Settings(itExp, 0, 10), true).ClassifyClosed("22")), I);
  EXPECT_EQ(JudgedAs(Exp.ClassifyClosed("1.")), I);
}

TEST(EditState, AcceptableTextsCarryTheirNumberWithoutNegativeZero) {
  const TEditClassifier Exp(Settings(itExp, -Max, Max));
  EXPECT_EQ(Exp.Classify("2.5E-3").Value, 0.0025);
  EXPECT_FALSE(std::signbit(Exp.Classify("-0.0").Value));
  EXPECT_EQ(TEditClassifier(Settings(itHex, -Max, Max)).Classify("FFFFFFFF").Value, -1);
  const TEditClassifier Dynamic(Settings(itDynamic, -Max, Max));
  EXPECT_EQ(Dynamic.Classify("0x1F").Value, 31);
  EXPECT_EQ(Dynamic.Classify("0o17").Value, 15);
  EXPECT_EQ(Dynamic.Classify("0B101").Value, 5);
  EXPECT_EQ(Dynamic.Classify("0xFFFFFFFF").Value, -1);
  EXPECT_EQ(TEditClassifier(Settings(itInt, -Max, Max)).Classify("-9007199254740991").Value,
            -9007199254740991.0);
  TEditSettings Comma = Settings(itFloat, -Max, Max);
  Comma.DecPlaceSep = compbase::dsComma;
  EXPECT_EQ(TEditClassifier(Comma).Classify("1,5").Value, 1.5);
  EXPECT_EQ(TEditClassifier(Comma).Classify("1.5").State, esInvalid);
}

TEST(EditState, FixupCompletesWhatCanBeCompleted) {
  struct Row {
    TInFormat Format;
    const char* Text;
    const char* Fixed;
  } const Rows[] = {
      {itExp, "1.", "1"},          {itExp, "1e-", "1"},           {itExp, "1.e", "1"},
      {itExp, " 12", "12"},        {itExp, "1.e5", "1.e5"},       {itExp, "-", "-"},
      {itExp, "abc", "abc"},       {itExp, ".5", ".5"},           {itFixPoint, "1", "1.00"},
      {itFixPoint, ".5", "0.50"},  {itFixPoint, "-1.5", "-1.50"}, {itFixPoint, "12.", "12.00"},
      {itFixPoint, "-0", "0.00"}, // no sign on zero
      {itFixPoint, "-.0", "0.00"}, {itFixPoint, "-", "-"},        {itHex, " $f", "$f"},
      {itHex, "$", "$"},
  };
  for (const Row& R : Rows) {
    const TEditClassifier C(Settings(R.Format, -Max, Max));
    EXPECT_EQ(C.Fixup(R.Text), R.Fixed) << R.Text;
  }
  EXPECT_EQ(TEditClassifier(Settings(itFixPoint, -Max, Max, 0)).Fixup("-0"), "0");
}

TEST(EditState, NearestTextIsAnAcceptableTextOfTheRange) {
  struct Row {
    TInFormat Format;
    double Low, High, X;
    const char* Text; // nullptr: the range holds no value of the format
  } const Rows[] = {
      {itFixPoint, 0.125, 1, 0.125, "0.13"}, // 0.125 rounds to 0.12, below the range
      {itFixPoint, 0, 0.999, 0.999, "0.99"}, // 1.00 lies above,
      {itFixPoint, -1, 1, -0.001, "0.00"},   // no "-0.00"
      {itFixPoint, -1, -0.125, -0.125, "-0.13"},
      {itFixPoint, -Max, Max, 0.125, "0.13"}, // ties away from zero, as the Qt face rounds
      {itFixPoint, -Max, Max, -0.125, "-0.13"},
      {itFixPoint, -Max, Max, -0.001, "0.00"},
      {itFixPoint, 0, 0.124, 0.125, "0.12"},
      {itInt, -Max, Max, 2.5, "3"},
      {itInt, -Max, Max, -2.5, "-3"},
      {itInt, -Max, Max, 0.5, "1"},
      {itFixPoint, 0.121, 0.124, 0.122, nullptr},
      {itInt, 2.5, 10, 2.5, "3"},
      {itInt, -Max, Max, -1e-300, "0"},
      {itInt, -Max, Max, 1e12, "1000000000000"},
      {itInt, 0.2, 0.8, 0.5, nullptr},
      {itHex, 2.5, 300, 2.5, "3"},
      {itHex, -Max, Max, -1, "FFFFFFFF"},
      {itExp, -Max, Max, 1.5e-7, "1.5e-07"},
      {itExp, 0, 10, 50, "10"},
      {itExp, -Max, Max, -5e-324, "-5e-324"},
      {itFloat, -Max, Max, 0.1, "0.1"},
  };
  for (const Row& R : Rows) {
    const TEditClassifier C(Settings(R.Format, R.Low, R.High));
    SCOPED_TRACE(testing::Message() << "format " << int{R.Format} << " [" << R.Low << ", " << R.High << "]");
    const auto Text = C.NearestText(R.X);
    if (R.Text == nullptr) {
      EXPECT_FALSE(Text) << R.X;
    } else {
      ASSERT_TRUE(Text) << R.X;
      EXPECT_EQ(*Text, R.Text);
      EXPECT_EQ(C.Classify(*Text).State, esAcceptable) << *Text;
    }
  }
  EXPECT_FALSE(TEditClassifier(Settings(itExp, -Max, Max)).NearestText(std::nan("")));
  const TEditClassifier Whole(Settings(itFixPoint, -Max, Max, 0));
  EXPECT_EQ(Whole.NearestText(2.5), "3");
  EXPECT_EQ(Whole.NearestText(-0.4), "0");
}

// --- The brute-force reference

// A complete text of the format, read independently of the classifier:
// regular expressions for the grammar, from_chars for the number.
struct Reference {
  TEditSettings S;
  std::regex Grammar;

  // Builds the expression for a complete text of the format. It covers the spelling only; size and
  // range are left to Acceptable.
  explicit Reference(const TEditSettings& Settings) : S(Settings) {
    const std::string Sep = "\\.";
    // With two decimals this is "{0,2}", the number of digits allowed behind the point.
    const std::string Fix = "{0," + std::to_string(S.FixPointDecPlaces) + "}";
    // Two alternatives, so that at least one digit is required: digits with an optional fraction,
    // or a point followed by digits. A lone "." or "-" does not match.
    const std::string Real = "[+-]?([0-9]+(" + Sep + "[0-9]*)?|" + Sep + "[0-9]+)";
    // With a radix format the prefix may be left out; the last alternative serves itBin.
    const char* Radix = S.InputFormat == itHex   ? "\\$?[0-9a-fA-F]+"
                        : S.InputFormat == itOct ? "&?[0-7]+"
                                                 : "%?[01]+";
    std::string G;
    switch (S.InputFormat) {
    case itExp:
      G = Real + "([eE][+-]?[0-9]+)?";
      break;
    case itFloat:
      G = Real;
      break;
    case itFixPoint:
      G = "[+-]?([0-9]+(" + Sep + "[0-9]" + Fix + ")?|" + Sep + "[0-9]" + Fix + ")";
      break;
    case itInt:
      G = "[+-]?[0-9]+";
      break;
    case itDynamic:
      // In itDynamic the prefix is required, since it alone tells the radix: "11" is eleven, "%11"
      // is three.
      G = Real + "([eE][+-]?[0-9]+)?|\\$[0-9a-fA-F]+|&[0-7]+|%[01]+";
      break;
    default:
      G = Radix;
    }
    // Blanks are allowed in front but not behind. The brackets around G make the blanks apply to
    // each of its alternatives, not just to the first.
    Grammar = std::regex(" *(" + G + ")");
  }

  // A number of the format whatever its magnitude (the sign aside).
  bool Grammatical(const std::string& T) const {
    if (T.empty() || !std::regex_match(T, Grammar)) return false;
    const std::string Body = T.substr(T.find_first_not_of(' '));
    const bool Radix = S.InputFormat == itHex || S.InputFormat == itOct || S.InputFormat == itBin ||
                       (S.InputFormat == itDynamic && (Body[0] == '$' || Body[0] == '&' || Body[0] == '%'));
    if (Radix) return std::isxdigit(static_cast<unsigned char>(T.back())) != 0;
    return std::isdigit(static_cast<unsigned char>(T.back())) &&
           Body.find_first_of("0123456789") < Body.find_first_of("eE");
  }

  // A sign the range can take: '-' needs a negative bound, '+' a bound >= 0.
  bool SignTaken(const std::string& T) const {
    const size_t First = T.find_first_not_of(' ');
    if (First == std::string::npos) return true;
    return T[First] == '-' ? S.RangeLow < 0 : T[First] == '+' ? S.RangeHigh >= 0 : true;
  }

  bool Acceptable(const std::string& T, double& X) const {
    if (!SignTaken(T)) return false;
    if (T.empty() || !(std::isdigit(static_cast<unsigned char>(T.back())) ||
                       std::isxdigit(static_cast<unsigned char>(T.back()))))
      return false;
    if (!std::regex_match(T, Grammar)) return false;
    std::string Body = T.substr(T.find_first_not_of(' '));
    const char First = Body[0];
    const bool Dyn = S.InputFormat == itDynamic;
    const int Radix = S.InputFormat == itHex || (Dyn && First == '$')   ? 16
                      : S.InputFormat == itOct || (Dyn && First == '&') ? 8
                      : S.InputFormat == itBin || (Dyn && First == '%') ? 2
                                                                        : 10;
    if (Radix != 10) {
      if (First == '$' || First == '&' || First == '%') Body.erase(0, 1);
      uint64_t N = 0;
      const auto R = std::from_chars(Body.data(), Body.data() + Body.size(), N, Radix);
      if (R.ec != std::errc() || N > 0xFFFFFFFFu) return false;
      X = static_cast<int32_t>(static_cast<uint32_t>(N));
    } else {
      if (!std::isdigit(static_cast<unsigned char>(T.back()))) return false;
      if (Body[0] == '+') Body.erase(0, 1);
      if (Body.find_first_of("0123456789") > Body.find_first_of("eE")) return false; // no mantissa digit
      const auto R = std::from_chars(Body.data(), Body.data() + Body.size(), X);
      if (R.ec == std::errc::result_out_of_range) {
        if (Body.find("e-") == std::string::npos && Body.find("E-") == std::string::npos) return false;
        X = 0; // below the smallest double
      }
      if (S.InputFormat == itInt && std::fabs(X) > 9007199254740991.0) return false;
      if (std::fabs(X) > Max) return false;
      X += 0.0;
    }
    return S.RangeLow <= X && X <= S.RangeHigh;
  }
};

// Every text of up to Length characters of Alphabet.
void AllTexts(const std::string& Alphabet, size_t Length, std::vector<std::string>& Out,
              std::string Prefix = "") {
  Out.push_back(Prefix);
  // The empty text and the shorter ones are already in Out, so the recursion ends here with the
  // texts of full length.
  if (Prefix.size() == Length) return;
  for (const char C : Alphabet) AllTexts(Alphabet, Length, Out, Prefix + C);
}

TEST(EditState, ShortTextsAgreeWithTypingEveryContinuation) {
  struct Case {
    TInFormat Format;
    double Low, High;
    int Decimals;
    bool Short = true; // every value of the range takes at most six characters
  } const Cases[] = {
      {itExp, 5, 50, 2},
      {itExp, 0.01, 0.15, 2},
      {itExp, -0.5, -0.001, 2},
      {itExp, -15, 1.5, 2},
      {itExp, 0, 1.5, 2},
      {itFloat, 5, 50, 2},
      {itFloat, 0.105, 0.15, 2},
      {itFloat, -19.5, -1.5, 2},
      {itFloat, -0.5, 0.5, 2},
      {itFixPoint, 0.15, 9.5, 1},
      {itFixPoint, -1.05, -0.5, 2},
      {itFixPoint, 0.101, 0.109, 2},
      {itFixPoint, -15, 50, 0},
      {itInt, 15, 50, 2},
      {itInt, -105, -9, 2},
      {itInt, 0.5, 0.9, 2},
      {itInt, 0, 50, 2},
      {itHex, 16, 31, 2},
      {itHex, -256, -15, 2, false},
      {itBin, 5, 9, 2},
      {itOct, -9, 100, 2},
      {itDynamic, 0.5, 15, 2},
  };
  for (const Case& K : Cases) {
    const TEditSettings S = Settings(K.Format, K.Low, K.High, K.Decimals);
    const std::string Alphabet = K.Format == itHex                        ? "01af$"
                                 : K.Format == itOct || K.Format == itBin ? "01579&%"
                                 : K.Format == itDynamic                  ? "01f5.e-$"
                                 : K.Format == itInt                      ? "01593-+"
                                                                          : "01595.e-";
    std::vector<std::string> Texts;
    AllTexts(Alphabet, 6, Texts);
    const Reference Ref(S);
    std::vector<std::optional<double>> Values(Texts.size());
    std::unordered_set<std::string> Reached; // every beginning of an Acceptable text
    std::unordered_set<std::string> Begun;   // every beginning of a number of the format, the range aside
    for (size_t N = 0; N < Texts.size(); ++N) {
      const std::string& T = Texts[N];
      double X = 0;
      if (Ref.Acceptable(T, X)) {
        Values[N] = X;
        for (size_t L = 0; L <= T.size(); ++L) Reached.insert(T.substr(0, L));
      }
      if (Ref.Grammatical(T) && Ref.SignTaken(T))
        for (size_t L = 0; L <= T.size(); ++L) Begun.insert(T.substr(0, L));
    }
    for (const bool Strict : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << int{K.Format} << " [" << K.Low << ", " << K.High << "]"
                                      << (Strict ? " strict" : ""));
      const TEditClassifier C(S, Strict), Lenient(S);
      for (size_t N = 0; N < Texts.size(); ++N) {
        const TTextState Got = C.Classify(Texts[N]);
        if (Strict) { // the strict range refuses what is out of the range, and nothing else
          const Judged L = JudgedAs(Lenient.Classify(Texts[N]));
          ASSERT_EQ(JudgedAs(Got), L == O ? I : L) << '"' << Texts[N] << '"';
        }
        ASSERT_EQ(Got.State == esAcceptable, Values[N].has_value())
            << '"' << Texts[N] << "\" " << Name(Got.State);
        if (Values[N]) {
          EXPECT_EQ(Got.Value, *Values[N]) << Texts[N];
        }
      }
      for (const std::string& T : Texts) {
        if (T.size() > 5 || T.empty()) continue;
        const TTextState Got = C.Classify(T);
        if (Got.State == esAcceptable) continue;
        // Every beginning of a number can be finished with one more
        // character of the alphabet, so up to five characters Begun holds
        // every text that is no Invalid one by the grammar and the signs.
        if (!Strict) {
          ASSERT_EQ(Got.State == esInvalid, Begun.count(T) == 0) << '"' << T << "\" " << Name(Got.State);
        } else if (Begun.count(T) == 0) {
          EXPECT_EQ(Got.State, esInvalid) << '"' << T << '"';
        }
        if (Reached.count(T) != 0) {
          EXPECT_EQ(Got.State, esIntermediate) << '"' << T << '"';
          EXPECT_EQ(Got.Problem, tpUnfinished) << '"' << T << '"';
        } else if (T.size() <= 2 && K.Short && K.Format != itExp && K.Format != itDynamic) {
          // Without an exponent, every value of these ranges can be typed in
          // six characters of the alphabet, so a text of up to two that no
          // typing completes has no completion at all. (An exponent may need
          // a digit that the alphabet lacks, a negative radix value eight
          // digits, and a bound that a text's interval ends on is reached by
          // seventeen nines: "-.99999999999999999" reads as -1.)
          if (Strict) {
            EXPECT_EQ(Got.State, esInvalid) << '"' << T << '"';
          } else if (Got.State == esIntermediate) {
            EXPECT_EQ(Got.Problem, tpOutOfRange) << '"' << T << '"';
          }
        }
      }
    }
  }
}

// A mark that is not the format's point, typed after digits, keeps the
// text as no number: the digits after it never join the number before it.
TEST(EditState, AForeignMarkAfterDigitsIsKeptAsNoNumber) {
  const struct {
    TInFormat Format;
    compbase::TDecPSep Sep;
    int Decimals;
    const char* Text;
    TEditState State;
  } Rows[] = {
      {itFloat, compbase::dsDot, 2, "1,5", esIntermediate},  {itFloat, compbase::dsComma, 2, "1.5", esIntermediate},
      {itFloat, compbase::dsBoth, 2, "1,5", esAcceptable},   {itFloat, compbase::dsDot, 2, "1.5.", esInvalid},
      {itFloat, compbase::dsDot, 2, "1.5,", esIntermediate}, {itInt, compbase::dsDot, 2, "4.2", esIntermediate},
      {itInt, compbase::dsDot, 2, "4,2", esIntermediate},    {itInt, compbase::dsDot, 2, ".2", esInvalid},
      {itInt, compbase::dsDot, 2, "4.x", esInvalid},         {itHex, compbase::dsDot, 2, "F.F", esIntermediate},
      {itFixPoint, compbase::dsDot, 0, "1.5", esIntermediate}, {itFixPoint, compbase::dsDot, 2, "1.555", esInvalid},
      {itExp, compbase::dsDot, 2, "1e,", esInvalid},
  };
  for (const auto& R : Rows) {
    TEditSettings S = Settings(R.Format, -1e9, 1e9, R.Decimals);
    S.DecPlaceSep = R.Sep;
    const TTextState State = TEditClassifier(S).ClassifyWhole(R.Text);
    EXPECT_EQ(Name(State.State), Name(R.State)) << R.Text;
    if (R.State == esIntermediate && R.Sep != compbase::dsBoth) EXPECT_EQ(State.Problem, tpNotANumber) << R.Text;
  }
}

} // namespace
