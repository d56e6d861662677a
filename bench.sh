#!/usr/bin/env bash
# Builds the benchmarks in Release (build/bench) and runs every pair of ours
# and its peer in the same run, repetitions interleaved at random, then prints
# the table of ratios ours / peer. Arguments go to the benchmark program, e.g.
#   ./bench.sh --benchmark_filter=FormatRealField
# The whole report is kept in build/bench/bench-report.txt.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUMCOMP_BUILD_TESTS=OFF \
  -DNUMCOMP_BUILD_DEMO=OFF -DNUMCOMP_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target numcomp-bench

echo "== machine"
echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores available"
echo "compiler: $(c++ --version | head -n1)"

report="$build/bench-report.txt"
QT_QPA_PLATFORM=offscreen "$build/bench/numcomp-bench" \
  --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.05 "$@" >"$report"
sed -n '/^Ratios ours/,$p' "$report"
