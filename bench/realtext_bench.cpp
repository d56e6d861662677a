// FormatRealField with the widths and decimals that the input field uses,
// against snprintf and std::to_chars at the same precision.
#include "pairs.h"

#include "numtext/realtext.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {
namespace {

// Values as an input field holds them: typed numbers, range limits, results
// of arithmetic; all below 2^120, where the fixed form is written.
const std::vector<double> FixedValues = {
    23.777, 20000, -20000, 0.1,   1234.5678, -0.001,      3.141592653589793, 1e-5,
    42,     0,     99.995, 2.675, 0.125,     123456789.5, -2.0 / 3,          1e10,
};

// The exponent form also takes the extremes.
const std::vector<double> ExponentValues = {
    23.777, 20000, -20000,  0.1,    1234.5678, -0.001,  3.141592653589793, 1e-5,
    42,     0,     6.02e23, 2.5e-7, 1.7e308,   -1e-100, 123456789.5,       -2.0 / 3,
};

// Values outside about 1e-10 .. 1e18, of both signs: the exponent form
// beyond the reach of the approximation's 64-bit integer path. Those whose
// exponent needs three digits are written as '*'.
const std::vector<double> WideValues = {
    6.02e23, 1.7e308,   -1e-100,  2.5e-300, 9.99e99, -3.3e45,
    1e-300,  -6.67e-11, 1.234e20, -4.2e-15, 5e-324,  -2.2250738585072014e-308,
    1.8e19,  -7.77e77,  3.14e-50, -9.5e150,
};

std::string Snprintf(const char* Pattern, int Width, int Precision, double X) {
  char Buf[512];
  const int N = std::snprintf(Buf, sizeof Buf, Pattern, Width, Precision, X);
  return std::string(Buf, static_cast<size_t>(N));
}

std::string ToChars(std::chars_format Form, int Precision, double X) {
  char Buf[512];
  const auto Res = std::to_chars(Buf, Buf + sizeof Buf, X, Form, Precision);
  return std::string(Buf, Res.ptr);
}

void RegisterFixed(int Width, int Decimals) {
  const std::string Case = "FormatRealField(" + std::to_string(Width) + "," + std::to_string(Decimals) + ")";
  Check(numtext::FormatRealField(Width, Decimals, 23.777) == Snprintf("%*.*f", Width, Decimals, 23.777),
        Case + " and snprintf write 23.777 alike");
  Register(Case, Ours, [=](benchmark::State& S) {
    Cycle(S, FixedValues, [=](double X) { return numtext::FormatRealField(Width, Decimals, X); });
  });
  Register(Case, "snprintf", [=](benchmark::State& S) {
    Cycle(S, FixedValues, [=](double X) { return Snprintf("%*.*f", Width, Decimals, X); });
  });
  Register(Case, "to_chars", [=](benchmark::State& S) {
    Cycle(S, FixedValues, [=](double X) { return ToChars(std::chars_format::fixed, Decimals, X); });
  });
}

// Width 12, decimals -2: sign or blank, six significant digits, two exponent
// digits. The peers write the same with "%12.5E" and five decimals.
void RegisterExponent() {
  const std::string Case = "FormatRealField(12,-2)";
  Check(numtext::FormatRealField(12, -2, 23.777) == Snprintf("%*.*E", 12, 5, 23.777),
        Case + " and snprintf write 23.777 alike");
  Register(Case, Ours, [](benchmark::State& S) {
    Cycle(S, ExponentValues, [](double X) { return numtext::FormatRealField(12, -2, X); });
  });
  Register(Case, "snprintf", [](benchmark::State& S) {
    Cycle(S, ExponentValues, [](double X) { return Snprintf("%*.*E", 12, 5, X); });
  });
  Register(Case, "to_chars", [](benchmark::State& S) {
    Cycle(S, ExponentValues, [](double X) { return ToChars(std::chars_format::scientific, 5, X); });
  });
}

// The same form on the wide values.
void RegisterExponentWide() {
  const std::string Case = "FormatRealField(12,-2) wide";
  Check(numtext::FormatRealField(12, -2, 6.02e23) == Snprintf("%*.*E", 12, 5, 6.02e23),
        Case + " and snprintf write 6.02e23 alike");
  Register(Case, Ours, [](benchmark::State& S) {
    Cycle(S, WideValues, [](double X) { return numtext::FormatRealField(12, -2, X); });
  });
  Register(Case, "snprintf", [](benchmark::State& S) {
    Cycle(S, WideValues, [](double X) { return Snprintf("%*.*E", 12, 5, X); });
  });
  Register(Case, "to_chars", [](benchmark::State& S) {
    Cycle(S, WideValues, [](double X) { return ToChars(std::chars_format::scientific, 5, X); });
  });
}

} // namespace

void RegisterRealTextBenchmarks() {
  RegisterFixed(1, 8);    // itFloat
  RegisterFixed(1, 2);    // itFixPoint with two decimals
  RegisterFixed(1, 0);    // itInt
  RegisterExponent();     // itExp and itDynamic
  RegisterExponentWide(); // the same beyond 1e-10 .. 1e18
}

} // namespace bench
