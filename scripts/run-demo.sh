#!/usr/bin/env bash
# Installs what the project needs, builds it and plays the runner's demonstration.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBM_TESTS=OFF -DBM_BENCH=OFF
cmake --build build/release -j"$(nproc)"
./build/release/tools/hostrun "$@"
