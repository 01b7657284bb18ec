#!/usr/bin/env bash
# The extern check passes on the tree and fails on a planted declaration.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/check_externs.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'extern "C" int entry() { return 0; }\n// an extern in a comment\n' >"$tmp/fine.cpp"
printf '#include <string>\n  extern int shared_count;\n' >"$tmp/planted.cpp"
if out=$("$here/check_externs.sh" "$tmp"); then
  echo "the check missed an extern in a .cpp"
  exit 1
fi
grep -q "planted.cpp:2:" <<<"$out" || { echo "unexpected report: $out"; exit 1; }
if grep -q "fine.cpp" <<<"$out"; then echo "extern \"C\" or a comment reported: $out"; exit 1; fi
echo "planted extern caught: $out"
