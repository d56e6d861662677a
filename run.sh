#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the demonstration
# program NumIO-Test. Arguments go to the program (e.g. --screenshot FILE.png;
# a relative file name counts from where run.sh was called).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
build="$root/build/release"
(
  cd "$root"
  ./scripts/setup.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUMCOMP_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build"
)

if [ ! -x "$build/demo/numio-test" ]; then
  echo "The demonstration program is not built yet; the libraries are in $build."
  exit 0
fi
exec "$build/demo/numio-test" "$@"
