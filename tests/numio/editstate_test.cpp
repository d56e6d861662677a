// The classification of whole texts (Acceptable / Intermediate / Invalid),
// its completion and the text of a value: worked cases, and every short text
// against a brute-force reference that types every continuation.
#include "numio/editstate.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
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

// Acceptable is a complete number of the format within the range, Intermediate a text that typing
// on at its end can still make one, and Invalid a text that no typing on can save. In itFloat with
// 5 to 50, "2" can become "20", while "200" can only grow.
TEST(EditState, ClassifiesWholeTexts) {
  const auto A = esAcceptable, M = esIntermediate, I = esInvalid;
  struct Row {
    TInFormat Format;
    // In itExp an exponent can still scale the digits. With 0.001 to 0.01, "5" is open because
    // "5e-3" is 0.005, but "5e3" is lost, as further digits only make the exponent larger.
    double Low, High;
    // Radix texts are read as signed 32-bit values. With itHex and -10 to -1, "f" can go on to
    // "fffffff6", which is -10, while "e" cannot: even "efffffff" lies far below -10.
    const char* Text;
    // A value within the range is not enough for Acceptable. In itFloat "3." has the value 3 but
    // still waits for a digit, so it is Intermediate; in itExp "1.e5" is complete.
    TEditState Expected;
  } const Rows[] = {
      {itFloat, 5, 50, "2", M},
      {itFloat, 5, 50, "20", A},
      {itFloat, 5, 50, "200", I},
      {itFloat, 5, 50, "0", M}, // "05"
      {itFloat, 5, 50, "-", I},
      {itFloat, 100, 200, "1", M},
      {itFloat, 100, 200, "15", M},
      {itFloat, 100, 200, "150", A},
      {itFloat, -30, 30, "31", I},
      {itFloat, -30, 30, "3.", M},
      {itFloat, -30, 30, "1e1", I},
      {itFloat, 0.12, 0.13, "0.1", M},
      {itFloat, 0.12, 0.13, "0.14", I},
      {itExp, -30, 30, "31", M}, // 31e-1
      {itExp, 32, 35, "31", M},  // 31.999999999999999 rounds onto 32
      {itExp, 33, 35, "31", I},  // the significant digits stay "31..."
      {itExp, 0.001, 0.01, "5", M},
      {itExp, 0.001, 0.01, "5e", M},
      {itExp, 0.001, 0.01, "5e-", M},
      {itExp, 0.001, 0.01, "5e-3", A},
      {itExp, 0.001, 0.01, "5e3", I},
      {itExp, 0.001, 0.01, "5e-4", I},
      {itExp, 0.001, 0.01, "5e-0", M}, // 5e-03
      {itExp, 0.1, 0.5, "1e-", M},     // 1e-1 rounds onto the bound 0.1
      {itExp, 0.1, 0.5, "1e-1", A},
      {itExp, -Max, Max, "-", M},
      {itExp, -Max, Max, ".", M},
      {itExp, -Max, Max, "1.", M},
      {itExp, -Max, Max, "1.e5", A},
      {itExp, -Max, Max, "e", I},
      {itExp, -Max, Max, ".e5", I},
      {itExp, -Max, Max, "1e5e", I},
      {itExp, -Max, Max, "1e309", I},
      {itExp, -Max, Max, "1.7e308", A},
      {itExp, -Max, Max, "1.8e308", I},
      {itExp, -Max, Max, "0e999999", A},
      {itExp, -Max, Max, " 12", A},
      {itExp, -Max, Max, "12 ", I},
      {itExp, -Max, Max, "1,5", I},
      {itExp, 1e-300, 1, "0.", M},
      {itExp, 2, 3, "0.0", M}, // 0.02e2
      {itFixPoint, -1000, 1000, "12.3", A},
      {itFixPoint, -1000, 1000, "12.34", A},
      {itFixPoint, -1000, 1000, "12.345", I},
      {itFixPoint, -1000, 1000, "-", M},
      {itFixPoint, 0.121, 0.124, "0.1", I}, // no value of two decimals in the range
      {itFixPoint, 0.121, 1, "0.12", I},
      {itFixPoint, 0.121, 1, "0.1", M},
      {itFixPoint, 0.121, 1, "0.13", A},
      {itInt, 0, 100, "42", A},
      {itInt, 0, 100, "420", I},
      {itInt, 0, 100, "4.2", I},
      {itInt, -Max, Max, "9007199254740991", A},
      {itInt, -Max, Max, "9007199254740992", I},
      {itInt, -Max, Max, "-0", A},
      {itInt, 2.5, 10, "2", I},
      {itInt, 2.5, 10, "3", A},
      {itInt, 10, 20, "-", I},
      {itInt, -20, -10, "-", M},
      {itHex, 0, 255, "ff", A},
      {itHex, 0, 255, "$FF", A},
      {itHex, 0, 255, "100", I},
      {itHex, 0, 255, "$", M},
      {itHex, 0, 255, "fg", I},
      {itHex, 0, 255, "$$1", I},
      {itHex, -Max, Max, "ffffffff", A},
      {itHex, -Max, Max, "100000000", I},
      {itHex, -10, -1, "f", M},
      {itHex, -10, -1, "fffffff6", A},
      {itHex, -10, -1, "e", I},
      {itOct, -Max, Max, "8", I},
      {itBin, -Max, Max, "%1012", I},
      {itBin, 4, 5, "1", M},
      {itDynamic, -Max, Max, "$1f", A},
      {itDynamic, -Max, Max, "%102", I},
      {itDynamic, -Max, Max, "&17", A},
      {itDynamic, 0, 10, "1e", M},
      {itDynamic, -Max, Max, "$", M},
      {itDynamic, -Max, Max, "%", M},
      {itDynamic, Max, Max, "$", I},
      {itDynamic, -Max, -Max, "&7", I}, // no 32-bit value there
      {itDynamic, 0, 10, "$", M},
  };
  for (const Row& R : Rows) {
    // The classifier takes its settings when it is made, so each row needs one of its own.
    const TEditClassifier C(Settings(R.Format, R.Low, R.High));
    EXPECT_STREQ(Name(C.Classify(R.Text).State), Name(R.Expected))
        << "format " << int{R.Format} << " [" << R.Low << ", " << R.High << "] \"" << R.Text << '"';
  }
}

TEST(EditState, AcceptableTextsCarryTheirNumberWithoutNegativeZero) {
  const TEditClassifier Exp(Settings(itExp, -Max, Max));
  EXPECT_EQ(Exp.Classify("2.5E-3").Value, 0.0025);
  // The sign bit is looked at directly, because -0.0 == 0.0 holds and a comparison would not
  // notice a negative zero.
  EXPECT_FALSE(std::signbit(Exp.Classify("-0.0").Value));
  // All 32 bits set is -1 in two's complement.
  EXPECT_EQ(TEditClassifier(Settings(itHex, -Max, Max)).Classify("FFFFFFFF").Value, -1);
  // 2^53 - 1 is the largest magnitude that itInt takes; up to there a double holds each integer
  // exactly.
  EXPECT_EQ(TEditClassifier(Settings(itInt, -Max, Max)).Classify("-9007199254740991").Value,
            -9007199254740991.0);
  TEditSettings Comma = Settings(itFloat, -Max, Max);
  Comma.DecPlaceSep = compbase::dsComma;
  EXPECT_EQ(TEditClassifier(Comma).Classify("1,5").Value, 1.5);
  // Classifying is strict about the separator: in comma mode a point makes the text Invalid, not
  // merely incomplete.
  EXPECT_EQ(TEditClassifier(Comma).Classify("1.5").State, esInvalid);
}

// Fixup drops leading blanks and a dangling point or exponent, so "1e-" becomes "1", and in
// itFixPoint it fills up the decimals, so ".5" becomes "0.50". A text without a number to
// complete, such as "-", "$" or "abc", comes back unchanged.
TEST(EditState, FixupCompletesWhatCanBeCompleted) {
  struct Row {
    TInFormat Format;
    const char* Text;
    const char* Fixed;
  } const Rows[] = {
      {itExp, "1.", "1"},
      {itExp, "1e-", "1"},
      {itExp, "1.e", "1"},
      {itExp, " 12", "12"},
      {itExp, "1.e5", "1.e5"},
      {itExp, "-", "-"},
      {itExp, "abc", "abc"},
      {itExp, ".5", ".5"},
      {itFixPoint, "1", "1.00"},
      {itFixPoint, ".5", "0.50"},
      {itFixPoint, "-1.5", "-1.50"},
      {itFixPoint, "12.", "12.00"},
      {itHex, " $f", "$f"},
      {itHex, "$", "$"},
  };
  for (const Row& R : Rows) {
    const TEditClassifier C(Settings(R.Format, -Max, Max));
    EXPECT_EQ(C.Fixup(R.Text), R.Fixed) << R.Text;
  }
}

// The value is first brought into the range and then written in the format, and the written number
// has to lie in the range too. With 0 to 0.999 and two decimals, 0.999 would round to 1.00, above
// the range, so the result is "0.99". In itExp with 0 to 10, 50 gives "10".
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
    const auto Text = C.NearestText(R.X);
    if (R.Text == nullptr) {
      // No text is the right answer here: between 0.2 and 0.8 there is no integer, and between
      // 0.121 and 0.124 no number of two decimals.
      EXPECT_FALSE(Text) << R.X;
    } else {
      // Stops the test if there is no text, as the next lines dereference it.
      ASSERT_TRUE(Text) << R.X;
      EXPECT_EQ(*Text, R.Text);
      // Ties the two methods together: what NearestText writes, Classify has to accept under the
      // same settings.
      EXPECT_EQ(C.Classify(*Text).State, esAcceptable) << *Text;
    }
  }
  // Nothing is nearest to NaN, even in the widest range.
  EXPECT_FALSE(TEditClassifier(Settings(itExp, -Max, Max)).NearestText(std::nan("")));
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

  // Tells whether T is a complete number of the range and puts its value into X. X means something
  // only when the result is true: a number outside the range is stored before it is refused.
  bool Acceptable(const std::string& T, double& X) const {
    // The last character has to be a digit of some radix, which rules out "5." and "$" even where
    // the grammar lets them through. The casts matter because these functions must not be given a
    // negative char.
    if (T.empty() || !(std::isdigit(static_cast<unsigned char>(T.back())) ||
                       std::isxdigit(static_cast<unsigned char>(T.back()))))
      return false;
    if (!std::regex_match(T, Grammar)) return false;
    // The grammar has matched, so a character other than a blank exists and the position found is
    // valid.
    std::string Body = T.substr(T.find_first_not_of(' '));
    const char First = Body[0];
    const bool Dyn = S.InputFormat == itDynamic;
    const int Radix = S.InputFormat == itHex || (Dyn && First == '$')   ? 16
                      : S.InputFormat == itOct || (Dyn && First == '&') ? 8
                      : S.InputFormat == itBin || (Dyn && First == '%') ? 2
                                                                        : 10;
    if (Radix != 10) {
      // from_chars knows no radix prefix and would stop at it.
      if (First == '$' || First == '&' || First == '%') Body.erase(0, 1);
      uint64_t N = 0;
      const auto R = std::from_chars(Body.data(), Body.data() + Body.size(), N, Radix);
      // Reading into 64 bits lets nine or more hex digits be seen as too large instead of being
      // cut to 32 bits.
      if (R.ec != std::errc() || N > 0xFFFFFFFFu) return false;
      // The upper half of the 32 bits is negative: fffffff1 becomes -15.
      X = static_cast<int32_t>(static_cast<uint32_t>(N));
    } else {
      if (!std::isdigit(static_cast<unsigned char>(T.back()))) return false;
      // from_chars takes a leading minus but no plus.
      if (Body[0] == '+') Body.erase(0, 1);
      if (Body.find_first_of("0123456789") > Body.find_first_of("eE")) return false; // no mantissa digit
      const auto R = std::from_chars(Body.data(), Body.data() + Body.size(), X);
      if (R.ec == std::errc::result_out_of_range) {
        // from_chars reports too large and too small with the same error, so the sign of the
        // exponent decides: "9e999" is refused, "1e-999" becomes 0.
        if (Body.find("e-") == std::string::npos && Body.find("E-") == std::string::npos) return false;
        X = 0; // below the smallest double
      }
      if (S.InputFormat == itInt && std::fabs(X) > 9007199254740991.0) return false;
      if (std::fabs(X) > Max) return false;
      // Turns -0.0 into 0.0 and leaves other values as they are.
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

// Two passes over the same texts. The first compares Acceptable and the value with the reference
// and notes each prefix of an Acceptable text. The second uses these prefixes to tell Intermediate
// from Invalid, without asking the classifier how it decided.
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
      {itFloat, 5, 50, 2},
      {itFloat, 0.105, 0.15, 2},
      {itFloat, -19.5, -1.5, 2},
      {itFloat, -0.5, 0.5, 2},
      {itFixPoint, 0.15, 9.5, 1},
      {itFixPoint, -1.05, -0.5, 2},
      {itFixPoint, 0.101, 0.109, 2},
      {itInt, 15, 50, 2},
      {itInt, -105, -9, 2},
      {itInt, 0.5, 0.9, 2},
      {itHex, 16, 31, 2},
      {itHex, -256, -15, 2, false},
      {itBin, 5, 9, 2},
      {itOct, -9, 100, 2},
      {itDynamic, 0.5, 15, 2},
  };
  for (const Case& K : Cases) {
    const TEditSettings S = Settings(K.Format, K.Low, K.High, K.Decimals);
    SCOPED_TRACE(testing::Message() << "format " << int{K.Format} << " [" << K.Low << ", " << K.High << "]");
    // A few characters per format keep the number of texts bearable; they include digits near the
    // bounds and the signs, points or prefixes that the format knows.
    const std::string Alphabet = K.Format == itHex                        ? "01af$"
                                 : K.Format == itOct || K.Format == itBin ? "01579&%"
                                 : K.Format == itDynamic                  ? "01f5.e-$"
                                 : K.Format == itInt                      ? "01593-+"
                                                                          : "01595.e-";
    std::vector<std::string> Texts;
    // With eight characters this gives 299593 texts, the empty one included; with the five of
    // itHex, 19531.
    AllTexts(Alphabet, 6, Texts);
    const Reference Ref(S);
    const TEditClassifier C(S);
    std::unordered_set<std::string> Reached; // every prefix of an Acceptable text
    for (const std::string& T : Texts) {
      double X = 0;
      const bool Ok = Ref.Acceptable(T, X);
      const TTextState Got = C.Classify(T);
      // Fatal on purpose: the first disagreement ends the test instead of being followed by
      // thousands of others.
      ASSERT_EQ(Got.State == esAcceptable, Ok) << '"' << T << "\" " << Name(Got.State);
      if (Ok) {
        EXPECT_EQ(Got.Value, X) << T;
        // From "15" this notes "", "1" and "15", so that "1" is known to lead somewhere.
        for (size_t L = 0; L <= T.size(); ++L) Reached.insert(T.substr(0, L));
      }
    }
    // Needs a loop of its own: "1" comes before "15" in Texts, so its fate is known only after the
    // first loop is through.
    for (const std::string& T : Texts) {
      // Texts of at most three characters leave room for three more, enough for many completions
      // to have been seen.
      if (T.size() > 3 || T.empty()) continue;
      const TEditState Got = C.Classify(T).State;
      if (Got == esAcceptable) continue;
      // Without an exponent, every value of these ranges can be typed in six
      // characters of the alphabet, so a text of up to two that no typing
      // completes has no completion at all. (An exponent may need a digit
      // that the alphabet lacks, a negative radix value eight digits, and a
      // bound that a text's interval ends on is reached by seventeen nines:
      // "-.99999999999999999" reads as -1.)
      if (Reached.count(T) != 0) {
        // A completion was found, so Invalid would block a user who is on the way to it. With
        // itInt and 15 to 50, "1" leads to "15".
        EXPECT_EQ(Got, esIntermediate) << '"' << T << '"';
      } else if (T.size() <= 2 && K.Short && K.Format != itExp && K.Format != itDynamic) {
        EXPECT_EQ(Got, esInvalid) << '"' << T << '"';
      }
    }
  }
}

} // namespace
