#!/usr/bin/env bash
# Builds the Debian package of KELVORAN and installs it (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORAN_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/kelvoran_*_amd64.deb)
if [ "$(id -u)" -eq 0 ]; then
  apt-get install -y "./$deb"
else
  sudo apt-get install -y "./$deb"
fi
