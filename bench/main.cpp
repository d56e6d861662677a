// The benchmark program: Google Benchmark's usual report, then the table of
// ratios ours / peer (see pairs.h), as a Markdown table.
#include "pairs.h"

#include "rtl/formatsettings.h"
#include "toolkit/forms.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>

namespace bench {
namespace {

// The cases in the order of their registration: the order of the table.
std::vector<std::string>& CaseOrder() {
  static std::vector<std::string> Order;
  return Order;
}

// --iterations=N: every benchmark runs exactly N iterations (for counting
// instructions under callgrind, see callgrind.sh); 0 lets the library decide.
int64_t FixedIterations = 0;

} // namespace

void Register(const std::string& Case, std::string_view Who, std::function<void(benchmark::State&)> Body) {
  benchmark::internal::Benchmark* B = benchmark::RegisterBenchmark(
      (Case + "/" + std::string(Who)).c_str(), [Body](benchmark::State& State) { Body(State); });
  if (FixedIterations > 0) B->Iterations(FixedIterations);
  auto& Order = CaseOrder();
  if (std::find(Order.begin(), Order.end(), Case) == Order.end()) Order.push_back(Case);
}

void Check(bool Condition, const std::string& What) {
  if (Condition) return;
  std::cerr << "benchmark self-check failed: " << What << "\n";
  std::exit(1);
}

namespace {

// The console report, plus the CPU times of every repetition, kept by name.
class TPairReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& Reports) override {
    ConsoleReporter::ReportRuns(Reports);
    for (const Run& R : Reports) {
      if (R.run_type != Run::RT_Iteration || R.error_occurred) continue;
      const std::string& Name = R.run_name.function_name;
      const size_t Slash = Name.rfind('/');
      if (Slash == std::string::npos) continue;
      Times[Name.substr(0, Slash)][Name.substr(Slash + 1)].push_back(R.GetAdjustedCPUTime());
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& Out = GetOutputStream();
    Out << "\nRatios ours / peer (median CPU time per call over the repetitions):\n\n"
        << "| case | peer | ours ns | peer ns | ours / peer |\n"
        << "|---|---|---:|---:|---:|\n";
    char Line[256];
    for (const std::string& Case : CaseOrder()) {
      auto& Sides = Times[Case];
      const auto OursIt = Sides.find(std::string(Ours));
      if (OursIt == Sides.end()) continue;
      const double OursTime = Median(OursIt->second);
      for (auto& [Who, Samples] : Sides) {
        if (Who == Ours) continue;
        const double PeerTime = Median(Samples);
        std::snprintf(Line, sizeof Line, "| %s | %s | %.1f | %.1f | %.2f |\n", Case.c_str(), Who.c_str(),
                      OursTime, PeerTime, OursTime / PeerTime);
        Out << Line;
      }
    }
  }

private:
  static double Median(std::vector<double> V) {
    std::sort(V.begin(), V.end());
    const size_t N = V.size();
    return N % 2 == 1 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
  }

  std::map<std::string, std::map<std::string, std::vector<double>>> Times;
};

} // namespace
} // namespace bench

int main(int argc, char** argv) {
  // Our own option, taken out before the library reads the others.
  for (int I = 1; I < argc; ++I) {
    if (std::string_view(argv[I]).substr(0, 13) != "--iterations=") continue;
    bench::FixedIterations = std::atoll(argv[I] + 13);
    for (int J = I; J + 1 < argc; ++J) argv[J] = argv[J + 1];
    --argc;
    break;
  }
  // The application object of the component benchmarks (components_bench.cpp),
  // made before any widget and destroyed before Qt's own static objects.
  toolkit::TApplication App(argc, argv);
  // Qt has set the C library's locale from the environment; the peers run in
  // the C locale, as the program did before it had an application object.
  std::setlocale(LC_ALL, "C");
  // The peers run in the C locale; ours get the same English names and '.'.
  rtl::FormatSettings() = rtl::TFormatSettings{};
  bench::RegisterRealTextBenchmarks();
  bench::RegisterScanBenchmarks();
  bench::RegisterDisplayTextBenchmarks();
  bench::RegisterDateTimeBenchmarks();
  bench::RegisterComponentBenchmarks();
  bench::RegisterQtFaceBenchmarks();
  bench::RegisterScaleBenchmarks();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::TPairReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}
