#!/usr/bin/env bash
# Builds the program alone and starts it; the test command builds the tests and benchmarks in the same tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --parallel "$(nproc)" --target zoantic
program=build/release/zoantic
if [ ! -x "$program" ]; then
  echo "run.sh: the build ended without $program; the build output above says why." >&2
  exit 1
fi
exec "$program" "$@"
