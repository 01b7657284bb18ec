#!/usr/bin/env bash
# The layer check passes on the tree and fails on a planted upward include.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/check_layers.sh" "$here/../src"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src/screen" "$tmp/src/shell"
printf '#include "screen/screen.h"\n' >"$tmp/src/shell/fine.cpp"
printf '#include "platform/platform.h"\n#include "shell/menu.h"\n' >"$tmp/src/screen/planted.cpp"
if out=$("$here/check_layers.sh" "$tmp/src"); then
  echo "the check missed an include of shell/ from screen/"
  exit 1
fi
grep -q "screen/planted.cpp:2: screen includes shell" <<<"$out" || { echo "unexpected report: $out"; exit 1; }
echo "planted include caught: $out"
