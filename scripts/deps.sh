#!/usr/bin/env bash
# Installs the Debian packages KELVORAN needs, or says which ones are missing.
set -euo pipefail
packages=(cmake g++ clang libclang-rt-14-dev make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev tzdata dpkg-dev file desktop-file-utils man-db libswe-dev swe-data python3-pil libcctz-dev parallel emscripten chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "KELVORAN needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
