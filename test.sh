#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole suite twice: once as the
# environment has it, once under a comma-decimal locale.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNUMCOMP_SANITIZE=ON -DNUMCOMP_BUILD_BENCH=ON >/dev/null
cmake --build "$build"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

cd "$build"
echo "== test suite"
ctest --output-on-failure -j "$(nproc)"
echo "== test suite under LC_ALL=de_DE.UTF-8"
LC_ALL=de_DE.UTF-8 ctest --output-on-failure -j "$(nproc)"
