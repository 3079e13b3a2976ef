#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them; arguments go to every benchmark executable.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --parallel "$(nproc)"
for bench in build/release/bench_*; do
  echo "== ${bench##*/}"
  "$bench" "$@"
done
