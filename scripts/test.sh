#!/usr/bin/env bash
# Builds KELVORAN for the browser, then with its tests and benchmarks,
# warnings as errors, and runs every test (the browser's among them); then
# the core and the command line alone as on a machine without SDL2's
# development files; then the same suite under AddressSanitizer and
# UBSan (with the monkey), and each fuzz target for FUZZ_SECONDS (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# The web build first, so that the suite's browser tests find it.
BUILD_JOBS=$(nproc) scripts/web.sh --build-only
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORAN_TESTS=ON -DKELVORAN_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

# No pkg-config file is found, so neither is SDL2 (the Swiss Ephemeris and
# libpng are found without one).
PKG_CONFIG_LIBDIR=/nonexistent cmake -S . -B build-nosdl -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELVORAN_TESTS=OFF -DKELVORAN_WERROR=ON >/dev/null
cmake --build build-nosdl -j"$(nproc)"
! grep -q '^SDL2_FOUND:INTERNAL=1$' build-nosdl/CMakeCache.txt ||
  { echo "test.sh: build-nosdl found SDL2" >&2; exit 1; }
build-nosdl/kelvoran chart --date 1961-03-09 --time 12.00 --city Rome >/dev/null

# Any sanitizer report ends its test with a failure. The package check and
# the browser tests are the normal build's alone.
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORAN_TESTS=ON \
  -DKELVORAN_SANITIZE=ON -DKELVORAN_WERROR=ON >/dev/null
cmake --build build-san -j"$(nproc)"
ctest --test-dir build-san --output-on-failure -j"$(nproc)" -E '^(Package|Web)\.'

BUILD_JOBS=$(nproc) FUZZ_CMAKE_OPTIONS=-DKELVORAN_WERROR=ON scripts/fuzz.sh all "${FUZZ_SECONDS:-10}"
