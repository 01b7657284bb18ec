#!/usr/bin/env bash
# Runs the tests that need file permissions to bind (they skip as root) as
# an unprivileged user, and fails unless each really ran and passed.
# As root the test programs are copied where nobody may read them and run
# as nobody, with their output directory moved to a place nobody may write.
#   run_unprivileged.sh PROGRAM:FILTER...
set -euo pipefail
[ "$#" -gt 0 ] || { echo "usage: run_unprivileged.sh PROGRAM:FILTER..." >&2; exit 2; }
as_other=()
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$(id -u)" -eq 0 ]; then
  as_other=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chmod 755 "$work"
fi
mkdir "$work/output"
[ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$work/output"
status=0
for item in "$@"; do
  program=${item%%:*} filter=${item#*:}
  copy="$work/$(basename "$program")"
  [ -e "$copy" ] || install -m 755 "$program" "$copy"
  log="$work/$(basename "$program")-$filter.log"
  if ! (cd "$work/output" && "${as_other[@]}" env KELVORAN_TEST_OUTPUT_DIR="$work/output" \
          "$copy" --gtest_filter="$filter" --gtest_brief=0) >"$log" 2>&1; then
    echo "$filter: FAILED"; cat "$log"; status=1
  elif grep -q '\[  SKIPPED \]' "$log" || ! grep -q '\[  PASSED  \] 1 test' "$log"; then
    echo "$filter: did not run"; cat "$log"; status=1
  else
    echo "$filter: ran and passed as $("${as_other[@]}" id -un)"
  fi
done
exit "$status"
