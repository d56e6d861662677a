#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in their own build
# directory and runs them one at a time, each for SECONDS seconds (default
# 60) or until it has run RUNS inputs, on its seed corpus (fuzz/corpus/NAME,
# only read) and a working corpus in the build directory. Prints a line per
# target with its executions, and stops at the first finding: its input is
# kept in BUILD/artifacts/, its log in BUILD/logs/.
#
#   ./fuzz.sh                             every target, 60 s each
#   ./fuzz.sh --runs 10000000 600         10 minutes or 10 million inputs each
#   ./fuzz.sh 30 scanners formtext        two targets, 30 s each
#
# Options: --build-dir DIR (default build/fuzz), --runs N, --jobs N (build),
# --no-setup (do not run scripts/setup.sh). Exit status 77 when no clang is
# installed, so that the CTest entry reports a skip.
set -euo pipefail
cd "$(dirname "$0")"

build=build/fuzz
runs=-1
jobs=2
setup=1
seconds=60
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
  --build-dir) build="$2"; shift 2 ;;
  --runs) runs="$2"; shift 2 ;;
  --jobs) jobs="$2"; shift 2 ;;
  --no-setup) setup=0; shift ;;
  [0-9]*) seconds="$1"; shift ;;
  *) targets+=("$1"); shift ;;
  esac
done
if [ "$setup" = 1 ]; then ./scripts/setup.sh; fi

clang=""
for c in clang++-14 clang++; do
  if command -v "$c" >/dev/null 2>&1; then clang="$(command -v "$c")"; break; fi
done
if [ -z "$clang" ]; then
  echo "fuzz: no clang++ found, so the fuzz targets are not built (scripts/setup.sh installs clang-14)."
  exit 77
fi

mkdir -p "$build"
# A failed build stops here: stale targets from an earlier build must not run.
if ! { cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=Debug \
         -DNUMCOMP_BUILD_TESTS=OFF -DNUMCOMP_BUILD_DEMO=OFF -DNUMCOMP_BUILD_BENCH=OFF -DNUMCOMP_BUILD_FUZZERS=ON &&
       cmake --build "$build" --target fuzz_targets -j "$jobs"; } >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log"
  echo "fuzz: the build failed; the whole log is $build/build.log"
  exit 1
fi
if [ "${#targets[@]}" -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" _fuzz.cpp)"); done
fi

# The sanitizers' own settings, whatever the calling environment set.
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1"
# Leaks of Qt's own font code, which the component targets reach (see the file).
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp"
mkdir -p "$build/artifacts" "$build/logs"
printf '%-12s %14s %9s  %s\n' target executions seconds result
for t in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$t"
  [ -x "$exe" ] || { echo "fuzz: no target $t"; exit 2; }
  mkdir -p "$build/corpus/$t"
  args=(-max_total_time="$seconds" -runs="$runs" -max_len=4096 -timeout=20 -print_final_stats=1 -error_exitcode=1 -timeout_exitcode=1
        -artifact_prefix="$build/artifacts/$t-")
  if [ -f "fuzz/$t.dict" ]; then args+=(-dict="fuzz/$t.dict"); fi
  log="$build/logs/$t.log"
  start=$(date +%s)
  status=0
  "$exe" "${args[@]}" "$build/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  elapsed=$(( $(date +%s) - start ))
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  if [ "$status" -ne 0 ]; then
    printf '%-12s %14s %9s  %s\n' "$t" "${execs:-?}" "$elapsed" "FINDING (exit $status)"
    grep -E 'ERROR|property violated|runtime error|Test unit written' "$log" | head -n 20 || true
    echo "fuzz: the whole log is $log"
    exit 1
  fi
  printf '%-12s %14s %9s  %s\n' "$t" "${execs:-?}" "$elapsed" "no finding"
done
