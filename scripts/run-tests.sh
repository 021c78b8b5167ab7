#!/usr/bin/env bash
# Installs what the project needs, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer with warnings as errors, and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# -O1 with line tables keeps the sanitizer build quick and its reports readable.
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  -DBM_SANITIZE=ON -DBM_WERROR=ON
cmake --build build/ci -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/ci --output-on-failure -j"$(nproc)"
