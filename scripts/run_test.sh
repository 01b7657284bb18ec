#!/usr/bin/env bash
# scripts/run.sh starts the program in build/work, never in the checkout,
# unless the arguments choose a directory or name a command-line command.
# Runs a copy of it in a scratch tree whose deps.sh, cmake and kelvoran only
# say how they were called.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/tree/scripts" "$tmp/tree/build" "$tmp/bin"
cp "$here/run.sh" "$tmp/tree/scripts/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$tmp/tree/scripts/deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/cmake"
printf '#!/bin/sh\necho "in $(pwd) args $*"\n' >"$tmp/tree/build/kelvoran"
chmod +x "$tmp/tree/scripts/"*.sh "$tmp/bin/cmake" "$tmp/tree/build/kelvoran"
tree=$(cd "$tmp/tree" && pwd)

fail=0
expect() {  # expect WHAT EXPECTED-OUTPUT ARGS...
  local what=$1 expected=$2
  shift 2
  local got
  got=$(cd "$tmp" && PATH="$tmp/bin:$PATH" "$tree/scripts/run.sh" "$@")
  if [[ "$got" != "$expected" ]]; then
    echo "$what: got '$got', expected '$expected'"
    fail=1
  fi
}
expect "a plain start" "in $tree args --workdir build/work"
expect "a scaled window" "in $tree args --workdir build/work --scale 3" --scale 3
expect "a headless run" "in $tree args --workdir build/work --headless --script s.txt" \
  --headless --script s.txt
expect "--user-dir" "in $tree args --user-dir" --user-dir
expect "--workdir" "in $tree args --scale 1 --workdir /tmp/x" --scale 1 --workdir /tmp/x
expect "a command" "in $tree args chart --date 2000-01-01" chart --date 2000-01-01
[[ -d "$tree/build/work" ]] || { echo "build/work was not made"; fail=1; }
[[ $fail == 0 ]] && echo "run.sh keeps the program's files in build/work"
exit $fail
