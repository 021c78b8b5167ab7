#!/usr/bin/env bash
# Installs the Debian packages the project builds against, and unpacks the
# header-only CGAL into build/deps (its -dev package pulls Boost 1.74, which
# conflicts with the Boost 1.81 we need for Boost.JSON).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
deps="$here/build/deps"

sudo_if() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

packages=(
  g++ cmake make ninja-build pkg-config
  libboost1.81-all-dev libboost-json1.81-dev
  libgmp-dev libmpfr-dev
  libssl-dev openssl
  libzip-dev zlib1g-dev
  libtinyxml2-dev libexpat1-dev
  libicu-dev
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  unicode-data unzip python3 clang-format
  libcairo2-dev fonts-wqy-microhei poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  sudo_if apt-get update -qq
  sudo_if apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$deps/cgal/usr/lib/x86_64-linux-gnu/cmake/CGAL/CGALConfig.cmake" ] && \
   [ ! -f "$deps/cgal/.unpacked" ]; then
  mkdir -p "$deps/cgal"
  tmp=$(mktemp -d)
  ( cd "$tmp" && apt-get download libcgal-dev >/dev/null 2>&1 || { sudo_if apt-get update -qq && apt-get download libcgal-dev; } )
  dpkg-deb -x "$tmp"/libcgal-dev_*.deb "$deps/cgal"
  rm -rf "$tmp"
  touch "$deps/cgal/.unpacked"
fi
