#!/usr/bin/env bash
# kelvoran batch split by GNU parallel into four jobs gives, in order, the
# same bytes as one process: CSV with its header on every block, and JSON lines.
set -euo pipefail
kelvoran=$1
command -v parallel >/dev/null || { echo "GNU parallel is not installed (scripts/deps.sh)"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# 20,000 varied births: centuries, both hemispheres, every hour and zone.
awk 'BEGIN {
  srand(30); print "name,date,time,zone,latitude,longitude" > "'"$tmp"'/births.csv"
  for (k = 0; k < 20000; k++) {
    date = sprintf("%04d-%02d-%02d", 1800 + int(rand() * 300), 1 + int(rand() * 12), 1 + int(rand() * 28))
    time = sprintf("%d.%02d", int(rand() * 24), int(rand() * 60))
    zone = sprintf("%.2f", int(rand() * 25) - 12)
    lat = sprintf("%d%s%02d", int(rand() * 89), rand() < 0.5 ? "N" : "S", int(rand() * 60))
    lon = sprintf("%d%s%02d", int(rand() * 180), rand() < 0.5 ? "W" : "E", int(rand() * 60))
    print "P" k "," date "," time "," zone "," lat "," lon > "'"$tmp"'/births.csv"
    printf "{\"name\": \"P%d\", \"date\": \"%s\", \"time\": \"%s\", \"zone\": \"%s\", \"latitude\": \"%s\", \"longitude\": \"%s\"}\n", k, date, time, zone, lat, lon > "'"$tmp"'/births.jsonl"
  }
}'

fail=0
check() {  # check WHAT FORMAT PARALLEL-OPTIONS...
  local what=$1 format=$2
  shift 2
  local input=$tmp/births.$format
  "$kelvoran" batch --format "$format" --threads 2 <"$input" >"$tmp/one.out"
  parallel --will-cite --pipe --keep-order -j4 --block 256k "$@" \
    "$kelvoran" batch --format "$format" --threads 1 <"$input" >"$tmp/four.out"
  if [[ $(wc -l <"$tmp/one.out") -ne 20000 ]]; then
    echo "$what: one process wrote $(wc -l <"$tmp/one.out") lines, not 20000"
    fail=1
  elif ! cmp "$tmp/one.out" "$tmp/four.out"; then
    echo "$what: four jobs under GNU parallel differ from one process"
    fail=1
  fi
}
check "CSV" csv --header 1
check "JSON lines" jsonl
exit $fail
