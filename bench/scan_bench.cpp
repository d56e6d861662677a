// ScanRealNumber and RecognizeText on typical typed texts, against
// std::from_chars and against QDoubleValidator::validate + QString::toDouble,
// the way a Qt program checks and reads a typed number.
#include "pairs.h"

#include "numio/editstate.h"
#include "numio/numio.h"
#include "numtext/scanners.h"

#include <QDoubleValidator>
#include <QLocale>
#include <QString>

#include <charconv>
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
    "0.1000000000000000055511151231257827", "3.141592653589793116",  "2.2250738585072014e-308",
    "1.2345678901234567e308",               "6.02214076e23",         "1.6999999999999999e308",
    "4.9406564584124654e-324",              "-9.8765432109876543e-100", "123456789012345678901234567890",
    "1e300",                                "-2.718281828459045e-250",  "0.000000000000000000000000001234",
};

// Texts typed into a field of the range [1, 100] that are not yet, or no
// longer, a number of it: the classification must look at what typing on
// can still reach (the exponent, the significant digits, the range's exact
// bounds).
const std::vector<std::string> UnfinishedTexts = {
    "1e", "5e-", "150", "0.0", "-", "1000e", "0.5", "12.", "7e3", "0.001", "100.0000000000001", "3e-",
};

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
  Register("Classify(unfinished)", Ours, [](benchmark::State& S) {
    const numio::TEditClassifier C(ExpRange(1, 100));
    Cycle(S, UnfinishedTexts, [&C](const std::string& T) { return C.Classify(T).State; });
  });
  Register("Classify(unfinished)", "RecognizeText", [](benchmark::State& S) { Cycle(S, UnfinishedTexts, Recognize); });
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

  for (const std::string& T : HardTexts)
    Check(Scan(T) == FromChars(T), "ScanRealNumber and from_chars read '" + T + "' alike");
  Register("ScanRealNumber(hard)", Ours, [](benchmark::State& S) { Cycle(S, HardTexts, Scan); });
  Register("ScanRealNumber(hard)", "from_chars", [](benchmark::State& S) { Cycle(S, HardTexts, FromChars); });
}

} // namespace bench
