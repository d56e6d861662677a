// The display label's texts of values in its three real forms with digits,
// against QString::number with the same value and the same digits: what a
// Qt program writes into a label or returns from a model's data().
#include "pairs.h"

#include "numlab/displaytext.h"

#include <QString>

#include <string>
#include <vector>

namespace bench {
namespace {

// Readings as a panel shows them, of every size and sign, with ties of the
// rounding (0.125, 99.995, 2.675) and values that need many digits.
const std::vector<double> Readings = {
    23.777,     -1234.5678, 0.125, 4700,     2.675, -0.001, 3.141592653589793, 1e-5, 99.995,
    123456.789, 6.02e23,    42,    -2.0 / 3, 0.047, 1.5e-9, 299792458,
};

struct TForm {
  const char* Case; // the case's name in the table
  numlab::TDisplay Type;
  int Precision;
  char QtFormat;      // QString::number's format
  int QtDigits;       // and its precision, for the same digits
  const char* Sample; // the text of 23.777 in both
};

// dtFixP: Precision decimals, 'f' the same; dtExp: Precision significant
// digits, 'e' one less after the point; dtEEng: Precision significant
// digits, 'g' the same.
const TForm Forms[] = {
    {"DisplayTextOf(dtFixP,3)", numlab::dtFixP, 3, 'f', 3, "23.777"},
    {"DisplayTextOf(dtExp,4)", numlab::dtExp, 4, 'e', 3, nullptr},
    {"DisplayTextOf(dtEEng,4)", numlab::dtEEng, 4, 'g', 4, nullptr},
};

} // namespace

void RegisterDisplayTextBenchmarks() {
  for (const TForm& F : Forms) {
    numlab::TDisplaySettings Settings;
    Settings.DisplayType = F.Type;
    Settings.Precision = F.Precision;
    Check(F.Sample == nullptr || (numlab::DisplayTextOf(Settings, 23.777) == F.Sample &&
                                  QString::number(23.777, F.QtFormat, F.QtDigits) == QLatin1String(F.Sample)),
          std::string(F.Case) + " and QString::number write 23.777 alike");
    Register(F.Case, Ours, [Settings](benchmark::State& S) {
      Cycle(S, Readings, [&Settings](double X) { return numlab::DisplayTextOf(Settings, X); });
    });
    Register(F.Case, "QString::number", [F](benchmark::State& S) {
      Cycle(S, Readings, [&F](double X) { return QString::number(X, F.QtFormat, F.QtDigits); });
    });
  }
}

} // namespace bench
