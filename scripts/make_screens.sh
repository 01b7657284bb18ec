#!/usr/bin/env bash
# Makes the pictures of docs/screens/ again: each script in tools/screens/
# runs the headless program at one fixed moment, in a fresh working
# directory, and its `snap NAME` items become NAME.png. A script's leading
# comments may name `# settings: FILE` (copied in as DEFAULT.DTA, the person
# and place it starts with), `# banks: DIR` (each DIR/NAME.csv imported into
# the data bank NAME.dat first) and `# options: ...` (added to the command line).
# The title screen and the world map are drawn before any script item runs;
# their pictures come from the test that draws them (ShippedScreens).
#   scripts/make_screens.sh [BUILD_DIR [OUT_DIR]]   (build, docs/screens)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs/screens}
mkdir -p "$out"
out=$(cd "$out" && pwd)
clock=2026-12-23T12:00:00
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for script in "$root"/tools/screens/*.txt; do
  name=$(basename "$script" .txt)
  mkdir "$work/$name"
  settings=$(sed -n 's/^# settings: *//p' "$script")
  options=$(sed -n 's/^# options: *//p' "$script")
  banks=$(sed -n 's/^# banks: *//p' "$script")
  [ -z "$settings" ] || cp "$root/tools/screens/$settings" "$work/$name/DEFAULT.DTA"
  if [ -n "$banks" ]; then
    for csv in "$root/tools/screens/$banks"/*.csv; do
      (cd "$work/$name" && "$build/kelvoran" bank import "$csv" --into "$(basename "$csv" .csv).dat") \
        >>"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; exit 1; }
    done
  fi
  # shellcheck disable=SC2086  # the options are words
  if ! env -u DISPLAY KELVORAN_DATA_DIR="$root/data" "$build/kelvoran" --headless --script "$script" \
         --workdir "$work/$name" --snapshot-dir "$out" --clock "$clock" $options \
         >"$work/$name.log" 2>&1; then
    echo "make_screens.sh: $name failed:" >&2
    cat "$work/$name.log" >&2
    exit 1
  fi
done

KELVORAN_TEST_OUTPUT_DIR="$work/shipped" "$build/test_shell" --gtest_filter='ShippedScreens.*' \
  >"$work/shipped.log" 2>&1 || { cat "$work/shipped.log" >&2; exit 1; }
cp "$work/shipped/title-screen.png" "$work/shipped/world-map.png" "$out/"
