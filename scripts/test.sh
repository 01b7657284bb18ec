#!/usr/bin/env bash
# Builds KELVORAN with its tests and benchmarks, and runs every test; then the
# same suite under AddressSanitizer and UBSan (with the monkey), and each fuzz
# target for FUZZ_SECONDS (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORAN_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

# Any sanitizer report ends its test with a failure. The package check is
# the normal build's alone.
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORAN_TESTS=ON \
  -DKELVORAN_SANITIZE=ON >/dev/null
cmake --build build-san -j"$(nproc)"
ctest --test-dir build-san --output-on-failure -j"$(nproc)" -E '^Package\.'

BUILD_JOBS=$(nproc) scripts/fuzz.sh all "${FUZZ_SECONDS:-10}"
