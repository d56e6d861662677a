// Pairs of benchmarks: our routine and its peer, measured in the same run.
//
// A benchmark is registered under "<case>/<who>": who is "ours" for our
// routine and the peer's name otherwise. The ratio table that the program
// prints at the end divides the median CPU time of "<case>/ours" by that of
// every other "<case>/<who>" of the same case:
//   "FormatRealField(1,8)/ours" 80 ns, "FormatRealField(1,8)/snprintf" 160 ns -> 0.50
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

inline constexpr std::string_view Ours = "ours";

// Registers one side of a pair; Body runs the timed loop.
void Register(const std::string& Case, std::string_view Who, std::function<void(benchmark::State&)> Body);

// Stops the program with a message when a benchmark's self-check fails: a
// benchmark that measures the wrong work is worse than none.
void Check(bool Condition, const std::string& What);

// One call of Fn per iteration, on the inputs in turn, so that every side of
// a pair sees the same mix.
template <class Input, class Fn> void Cycle(benchmark::State& State, const std::vector<Input>& Inputs, Fn F) {
  size_t I = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(F(Inputs[I]));
    if (++I == Inputs.size()) I = 0;
  }
  State.SetItemsProcessed(State.iterations());
}

// The registration of each family, called by main in this order. A new
// family (one keystroke through an input field, one label value write...)
// adds its function here and a line in main.cpp.
void RegisterRealTextBenchmarks();
void RegisterScanBenchmarks();
void RegisterDisplayTextBenchmarks();
void RegisterDateTimeBenchmarks();
void RegisterComponentBenchmarks();
void RegisterQtFaceBenchmarks();
void RegisterScaleBenchmarks();

} // namespace bench
