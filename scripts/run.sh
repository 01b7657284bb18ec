#!/usr/bin/env bash
# Builds KELVORAN and starts it; extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORAN_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target kelvoran
exec build/kelvoran "$@"
