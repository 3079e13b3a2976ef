#!/usr/bin/env bash
# Builds Zoantic and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --parallel "$(nproc)"
if [ -x build/release/zoantic ]; then
  exec build/release/zoantic "$@"
fi
echo "Built the simulation model and its tests; the window is not built yet, so there is nothing to start."
