#!/usr/bin/env bash
# Fails, naming the files, when any C++ source differs from .clang-format.
# The .def and .inc tables are data laid out by hand and are not checked.
# Usage: check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/install-deps.sh)" >&2; exit 2; }
if [ -e .git ]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
if [ "${1:-}" = --fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P"$(nproc)" -n50 clang-format -i
  exit 0
fi
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -P"$(nproc)" -n1 sh -c 'clang-format --dry-run -Werror "$0" >/dev/null 2>&1 || echo "$0"' | sort)
if [ -n "$bad" ]; then
  echo "Not formatted as .clang-format asks (bash scripts/check-format.sh --fix):" >&2
  echo "$bad" >&2
  exit 1
fi
echo "Format: ${#files[@]} files as .clang-format asks."
