// ScanRealNumber and RecognizeText on typical typed texts, against
// std::from_chars and against QDoubleValidator::validate + QString::toDouble,
// the way a Qt program checks and reads a typed number.
#include "pairs.h"

#include "numio/editstate.h"
#include "numio/numio.h"
#include "numio/quantityinput.h"
#include "numtext/scanners.h"

#include <QDoubleValidator>
#include <QLocale>
#include <QString>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench {
namespace {

// Texts as they stand in an input field while a number is typed, and whole
// numbers as they are typed or pasted. Every one is a complete number for
// all sides.
const std::vector<std::string> TypedTexts = {
    "2",     "23",     "23.7",     "23.77",   "23.777", "23.7775", "-1234.5678",       "1.5e-3",
    "20000", "-20000", "0.000123", "6.02e23", "1e10",   "-0.5",    "3.14159265358979", "99.995",
};

// Texts that the scanner's fast path (at most 15 digits, a small exponent)
// does not take: doubles written in full with 17 digits, long exponents,
// values near the range limit, below the normal doubles, and more than 19
// digits.
const std::vector<std::string> HardTexts = {
    "0.1000000000000000055511151231257827",
    "3.141592653589793116",
    "2.2250738585072014e-308",
    "1.2345678901234567e308",
    "6.02214076e23",
    "1.6999999999999999e308",
    "4.9406564584124654e-324",
    "-9.8765432109876543e-100",
    "123456789012345678901234567890",
    "1e300",
    "-2.718281828459045e-250",
    "0.000000000000000000000000001234",
};

// Texts typed into a field of the range [1, 100] that are not yet, or no
// longer, a number of it: the classification must look at what typing on
// can still reach (the exponent, the significant digits, the range's exact
// bounds).
const std::vector<std::string> UnfinishedTexts = {
    "1e", "5e-", "150", "0.0", "-", "1000e", "0.5", "12.", "7e3", "0.001", "100.0000000000001", "3e-",
};

// The classes of texts that the scanner cannot decide from its first 19
// digits and a 128-bit product, and that need the exact comparison with
// the point halfway between two doubles. Each is made from doubles of every
// magnitude, so that the texts are exact and stay short in the source.
const std::vector<double> HalfwayBases = {
    1.3e-300, 2.5e-100, 1.6e-20, 1.4791e-5, 0.85,     1.79, 5.4e5, 9007199254740992.0,
    1.5e20,   1.2e50,   1.0e100, 1.37e300,  3.3e-310, 1.0,  0.1,   6.02e23,
};

// The point halfway between X and the next double up, written in full:
// "d.ddd...e-300", up to 767 significant digits. A long double holds it
// exactly, and printf writes its exact expansion.
std::string HalfwayText(double X) {
  const long double Next = std::nextafter(X, HUGE_VAL);
  const long double Half = (static_cast<long double>(X) + Next) / 2;
  std::vector<char> Buf(900);
  std::snprintf(Buf.data(), Buf.size(), "%.800Le", Half);
  std::string T = Buf.data();
  const size_t E = T.find('e');
  size_t End = E;
  while (T[End - 1] == '0') --End;
  if (T[End - 1] == '.') --End;
  return T.substr(0, End) + T.substr(E);
}

std::vector<std::string> Halfway() {
  std::vector<std::string> Texts;
  for (const double X : HalfwayBases) Texts.push_back(HalfwayText(X));
  return Texts;
}

// Beside the halfway points: the last digit one lower, a digit 1 appended
// (both still in full), and the first 19 and 20 significant digits, which
// lie within 10^-18 of them.
std::vector<std::string> NearHalfway() {
  std::vector<std::string> Texts;
  for (size_t I = 0; I < HalfwayBases.size(); ++I) {
    std::string T = HalfwayText(HalfwayBases[I]);
    const size_t E = T.find('e');
    switch (I % 4) {
    case 0:
      --T[E - 1]; // the last digit of a halfway point is 5
      break;
    case 1:
      T.insert(E, T.find('.') == std::string::npos ? ".1" : "1");
      break;
    default:
      T = T.substr(0, std::min(E, I % 4 == 2 ? size_t{20} : size_t{21})) + T.substr(E);
    }
    Texts.push_back(T);
  }
  return Texts;
}

// Doubles written with 17 significant digits ("%.16e"), as a program that
// stores them writes them.
std::vector<std::string> Written17(const std::vector<double>& Values) {
  std::vector<std::string> Texts;
  for (const double X : Values) {
    char Buf[40];
    std::snprintf(Buf, sizeof Buf, "%.16e", X);
    Texts.push_back(Buf);
  }
  return Texts;
}

// Below the normal doubles: 17 digits, and short texts.
std::vector<std::string> Subnormals() {
  std::vector<std::string> Texts =
      Written17({4.9406564584124654e-324, 2.2250738585072009e-308, 1.23456789e-315, 3.3e-310, 7.1e-320,
                 1.5e-323, 8.8e-312, 1.1e-308});
  for (const char* T :
       {"1e-310", "5e-324", "2.5e-320", "1.23e-315", "9.9e-309", "4e-323", "6.1e-311", "3e-320"})
    Texts.push_back(T);
  return Texts;
}

const std::vector<std::string> SeventeenDigits =
    Written17({0.1, 3.141592653589793, -2.718281828459045e-250, 6.02214076e23, 8.98846567431158e307,
               2.2250738585072014e-308, 1.0 / 3, -123456.789, 9.87654321e-100, 1e300, 0.3, 299792458.0,
               -1.602176634e-19, 6.62607015e-34, 1e22 + 1e7, 4.35e-7});

// The smallest text of 17 digits above half the smallest subnormal (2^-1075
// is 2.4703282292062327208...e-324): it reads as that subnormal.
const std::vector<std::string> HalfSubnormal = {"2.4703282292062327e-324", "2.4703282292062328e-324"};

numio::TEditSettings ExpRange(double Low, double High) {
  numio::TEditSettings S;
  S.InputFormat = numio::itExp;
  S.DecPlaceSep = compbase::dsDot;
  S.RangeLow = Low;
  S.RangeHigh = High;
  return S;
}

struct TQtReader {
  QDoubleValidator Validator;
  TQtReader() : Validator(-1.7e308, 1.7e308, 1000) {
    Validator.setNotation(QDoubleValidator::ScientificNotation);
    Validator.setLocale(QLocale::c());
  }
  // validate() may fix up its argument, so it gets its own copy, as the text
  // of a QLineEdit would be.
  double Read(const QString& Text) {
    QString Copy = Text;
    int Pos = static_cast<int>(Copy.size());
    if (Validator.validate(Copy, Pos) != QValidator::Acceptable) return 0;
    return Copy.toDouble();
  }
};

double FromChars(const std::string& Text) {
  double X = 0;
  std::from_chars(Text.data(), Text.data() + Text.size(), X);
  return X;
}

double Scan(const std::string& Text) {
  int32_t Cursor = 1;
  return numtext::ScanRealNumber(Text, true, 1, Cursor);
}

double Recognize(const std::string& Text) {
  double X = 0;
  numio::RecognizeText(Text, numio::itExp, compbase::dsDot, X);
  return X;
}

} // namespace

void RegisterScanBenchmarks() {
  std::vector<QString> QtTexts;
  for (const std::string& T : TypedTexts) QtTexts.push_back(QString::fromLatin1(T.data(), T.size()));
  {
    TQtReader Qt;
    for (size_t I = 0; I < TypedTexts.size(); ++I) {
      const double X = FromChars(TypedTexts[I]);
      Check(Scan(TypedTexts[I]) == X && Recognize(TypedTexts[I]) == X && Qt.Read(QtTexts[I]) == X,
            "every side reads '" + TypedTexts[I] + "' as the same number");
    }
  }

  const auto Peers = [&](const std::string& Case) {
    Register(Case, "from_chars", [](benchmark::State& S) { Cycle(S, TypedTexts, FromChars); });
    Register(Case, "QDoubleValidator", [QtTexts](benchmark::State& S) {
      TQtReader Qt;
      Cycle(S, QtTexts, [&Qt](const QString& T) { return Qt.Read(T); });
    });
  };
  Register("ScanRealNumber", Ours, [](benchmark::State& S) { Cycle(S, TypedTexts, Scan); });
  Peers("ScanRealNumber");
  Register("RecognizeText(itExp)", Ours, [](benchmark::State& S) { Cycle(S, TypedTexts, Recognize); });
  Peers("RecognizeText(itExp)");

  // Judging a whole text as the Qt face does, against reading it.
  Register("Classify(itExp)", Ours, [](benchmark::State& S) {
    const numio::TEditClassifier C(ExpRange(-1.7e308, 1.7e308));
    Cycle(S, TypedTexts, [&C](const std::string& T) { return C.Classify(T).Value; });
  });
  Register("Classify(itExp)", "RecognizeText", [](benchmark::State& S) { Cycle(S, TypedTexts, Recognize); });
  {
    const numio::TEditClassifier C(ExpRange(1, 100));
    for (const std::string& T : UnfinishedTexts)
      Check(C.Classify(T).State != numio::esAcceptable, "'" + T + "' is no number of [1, 100] yet");
  }
  // A quantity with a prefix and a unit, against the core reading its bare
  // mantissa; and the texts on the way to them, a blank last among them
  // (every prefix may follow), against typing the bare numbers.
  {
    const std::vector<std::string> Quantities = {
        "4.7 kV",      "4k7 V",   "-12.5 \xC2\xB5V", "1.6MV", "4700 mV", "23.777 mV",
        "0.000123 MV", "1.5e3 V", "999.995 nV",      "20 V",  "-0.5 mV", "3.14159265358979 kV"};
    const std::vector<std::string> Bare = {"4.7",      "4.7",   "-12.5",   "1.6", "4700", "23.777",
                                           "0.000123", "1.5e3", "999.995", "20",  "-0.5", "3.14159265358979"};
    const std::vector<std::string> Typed = {"4",      "4.", "4.7", "4.7 ", "4.7 k",
                                            "4.7 kV", "1",  "1.",  "1.6",  "1.6M"};
    const std::vector<std::string> TypedBare = {"4",     "4.", "4.7", "4.7e", "4.7e3",
                                                "4.7e3", "1",  "1.",  "1.6",  "1.6e"};
    const auto Engineering = [] {
      numio::TQuantitySettings Q;
      Q.Kind = numio::qkEngineering;
      Q.Unit = "V";
      Q.Edit.DecPlaceSep = compbase::dsDot;
      Q.Edit.RangeLow = -1e7;
      Q.Edit.RangeHigh = 1e7;
      return numio::TQuantityClassifier(Q);
    };
    {
      const numio::TQuantityClassifier C = Engineering();
      const numio::TEditClassifier Plain(ExpRange(-1e7, 1e7));
      for (size_t I = 0; I < Quantities.size(); ++I)
        Check(C.Classify(Quantities[I]).State == numio::esAcceptable &&
                  Plain.Classify(Bare[I]).State == numio::esAcceptable,
              "'" + Quantities[I] + "' and '" + Bare[I] + "' are numbers of the range");
      for (const std::string& T : Typed)
        Check(C.Classify(T).State != numio::esInvalid, "'" + T + "' is on the way to a quantity");
    }
    Register("Classify(quantity)", Ours, [Engineering, Quantities](benchmark::State& S) {
      const numio::TQuantityClassifier C = Engineering();
      Cycle(S, Quantities, [&C](const std::string& T) { return C.Classify(T).Value; });
    });
    Register("Classify(quantity)", "bare number", [Bare](benchmark::State& S) {
      const numio::TEditClassifier C(ExpRange(-1e7, 1e7));
      Cycle(S, Bare, [&C](const std::string& T) { return C.Classify(T).Value; });
    });
    Register("Classify(quantity)", "RecognizeText bare number",
             [Bare](benchmark::State& S) { Cycle(S, Bare, Recognize); });
    Register("Classify(quantity typed)", Ours, [Engineering, Typed](benchmark::State& S) {
      const numio::TQuantityClassifier C = Engineering();
      Cycle(S, Typed, [&C](const std::string& T) { return C.Classify(T).State; });
    });
    Register("Classify(quantity typed)", "bare number", [TypedBare](benchmark::State& S) {
      const numio::TEditClassifier C(ExpRange(-1e7, 1e7));
      Cycle(S, TypedBare, [&C](const std::string& T) { return C.Classify(T).State; });
    });
  }
  Register("Classify(unfinished)", Ours, [](benchmark::State& S) {
    const numio::TEditClassifier C(ExpRange(1, 100));
    Cycle(S, UnfinishedTexts, [&C](const std::string& T) { return C.Classify(T).State; });
  });
  Register("Classify(unfinished)", "RecognizeText",
           [](benchmark::State& S) { Cycle(S, UnfinishedTexts, Recognize); });
  Register("Classify(unfinished)", "QDoubleValidator", [](benchmark::State& S) {
    QDoubleValidator V(1, 100, 1000);
    V.setNotation(QDoubleValidator::ScientificNotation);
    V.setLocale(QLocale::c());
    std::vector<QString> Texts;
    for (const std::string& T : UnfinishedTexts) Texts.push_back(QString::fromLatin1(T.data(), T.size()));
    Cycle(S, Texts, [&V](const QString& T) {
      QString Copy = T;
      int Pos = static_cast<int>(Copy.size());
      return V.validate(Copy, Pos);
    });
  });

  const auto Hard = [](const std::string& Case, const std::vector<std::string>& Texts) {
    for (const std::string& T : Texts)
      Check(Scan(T) == FromChars(T), Case + ": ScanRealNumber and from_chars read '" + T + "' alike");
    Register(Case, Ours, [Texts](benchmark::State& S) { Cycle(S, Texts, Scan); });
    Register(Case, "from_chars", [Texts](benchmark::State& S) { Cycle(S, Texts, FromChars); });
  };
  Hard("ScanRealNumber(hard)", HardTexts);
  Hard("ScanRealNumber(halfway)", Halfway());
  Hard("ScanRealNumber(near halfway)", NearHalfway());
  Hard("ScanRealNumber(subnormal)", Subnormals());
  Hard("ScanRealNumber(17 digits)", SeventeenDigits);
  Hard("ScanRealNumber(half subnormal)", HalfSubnormal);
}

} // namespace bench
