#!/usr/bin/env bash
# Builds KELVORAN and starts it; extra arguments go to the program. The
# program's own files (DEFAULT.DTA, data banks, pictures) go to build/work,
# never into the checkout, unless the arguments name --workdir or --user-dir;
# the command-line commands (chart, render, ...) run as given.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORAN_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target kelvoran
own_directory=no
for arg in "$@"; do
    case "$arg" in
        --workdir | --user-dir) own_directory=yes ;;
    esac
done
if [[ $# -gt 0 && "$1" != -* ]] || [[ $own_directory == yes ]]; then
    exec build/kelvoran "$@"
fi
mkdir -p build/work
exec build/kelvoran --workdir build/work "$@"
