#!/usr/bin/env bash
# Builds KELVORAN for the browser in build-web/ (Debian's emscripten, no
# network) and serves it on http://127.0.0.1:PORT/ for a quick look.
#   scripts/web.sh [--build-only] [PORT]   (default port 8031)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
if [ "${1:-}" = "--build-only" ]; then
  serve=0
  shift
fi
port=${1:-8031}
scripts/deps.sh
# emcc's JavaScript optimizer needs Debian's node-acorn, which a Node.js
# from elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DKELVORAN_WERROR=ON >/dev/null
cmake --build build-web -j"${BUILD_JOBS:-$(nproc)}"
[ "$serve" -eq 1 ] || exit 0
echo "KELVORAN on http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory build-web "$port"
