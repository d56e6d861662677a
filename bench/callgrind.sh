#!/usr/bin/env bash
# Instructions per call of every benchmark, counted by valgrind's callgrind:
# repeatable on a busy shared machine, where times are not. Each benchmark
# runs twice under callgrind, with N and with 2N iterations; the difference
# divided by N is what one call costs, the set-up of the run cancelled out.
# Prints a Markdown table with the ratio ours / peer in instructions.
#   bench/callgrind.sh                     every benchmark (build/bench from bench.sh)
#   bench/callgrind.sh FormatRealField     those whose name contains the word
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/bench/bench/numcomp-bench
[ -x "$exe" ] || { echo "callgrind: build the benchmarks first (./bench.sh)"; exit 1; }
command -v valgrind >/dev/null || { echo "callgrind: valgrind is not installed (scripts/setup.sh)"; exit 1; }
n=2000

# Instructions of one run of benchmark $1 with $2 iterations.
count() {
  QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$exe" --benchmark_filter="^$(printf '%s' "$1" | sed 's/[][().*+?^$|\\]/\\&/g')(/iterations:[0-9]+)?\$" \
    --benchmark_repetitions=1 --iterations="$2" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

echo "| benchmark | instructions per call | ours / peer |"
echo "|---|---:|---:|"
declare -A ours
QT_QPA_PLATFORM=offscreen "$exe" --benchmark_list_tests=true | grep -F -- "${1:-}" | while read -r name; do
  a=$(count "$name" "$n")
  b=$(count "$name" $((2 * n)))
  per=$(( (b - a) / n ))
  case_name="${name%/*}"
  if [ "${name##*/}" = ours ]; then
    ours[$case_name]=$per
    echo "| $name | $per | |"
  else
    echo "| $name | $per | $(awk -v o="${ours[$case_name]:-0}" -v p="$per" 'BEGIN { printf "%.2f", o / p }') |"
  fi
done
