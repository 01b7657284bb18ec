#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) and
# runs TARGET, or every fuzz target the build defines, for SECONDS each
# (default 10), starting from tests/fuzz/corpus/TARGET when there is one (a
# target without a corpus starts empty). What a run adds to the corpus stays in
# build-fuzz/corpus; a crash, hang or sanitizer report is kept in
# build-fuzz/findings and fails the run. FUZZ_JOBS targets run at once (4);
# FUZZ_RUNS, when set, ends a target after that many runs; FUZZ_BUILD is
# the build directory (build-fuzz); FUZZ_CMAKE_OPTIONS are added to its
# configuration (the test command gives -DKELVORAN_WERROR=ON). The targets' scratch files go under
# $TMPDIR, by default /dev/shm where it is writable (no cost for syncs).
#   scripts/fuzz.sh [TARGET|all] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-all}
seconds=${2:-10}
jobs=${FUZZ_JOBS:-4}
build=${FUZZ_BUILD:-$PWD/build-fuzz}
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELVORAN_FUZZ=ON -DKELVORAN_TESTS=OFF ${FUZZ_CMAKE_OPTIONS:-} >/dev/null
# The targets are the build's fuzz_* programs (Makefile "... fuzz_x" or Ninja "fuzz_x: phony").
known=$(cmake --build "$build" --target help | sed -nE 's/^(\.\.\. )?fuzz_([a-z0-9_]+)(: .*)?$/\2/p' | sort -u)
[ -n "$known" ] || { echo "fuzz.sh: the build in $build defines no fuzz target" >&2; exit 2; }
if [ "$target" = all ]; then
  targets=$known
else
  grep -qx -- "$target" <<<"$known" ||
    { echo "fuzz.sh: no target '$target' (known: $(echo $known))" >&2; exit 2; }
  targets=$target
fi

programs=()
for t in $targets; do programs+=("fuzz_$t"); done
cmake --build "$build" -j"${BUILD_JOBS:-6}" --target "${programs[@]}" >"$build/fuzz-build.log" 2>&1 ||
  { cat "$build/fuzz-build.log"; exit 1; }

mkdir -p "$build/findings" "$build/logs"
run_one() {
  local t=$1 build=$2 seconds=$3
  mkdir -p "$build/corpus/$t"
  local seeds=()
  [ -d "$PWD/tests/fuzz/corpus/$t" ] && seeds=("$PWD/tests/fuzz/corpus/$t")
  # Leaks are not looked for: the program keeps its state in globals for the run.
  ASAN_OPTIONS=detect_leaks=0 "$build/fuzz_$t" -max_total_time="$seconds" -timeout=20 ${FUZZ_RUNS:+-runs=$FUZZ_RUNS} \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
    "$build/corpus/$t" "${seeds[@]}" >"$build/logs/$t.log" 2>&1
}
export -f run_one
status=0
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one {} "$0" "$1"' "$build" "$seconds" || status=1

failed=0
for t in $targets; do
  log=$build/logs/$t.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  if grep -q -E 'ERROR: (AddressSanitizer|libFuzzer)|runtime error:|SUMMARY: |kelvoran fuzz: broken' "$log" ||
     [ -z "$runs" ]; then
    echo "fuzz $t: FAILED after ${runs:-?} runs (log $log)"
    grep -E 'ERROR:|runtime error:|broken:|Test unit written' "$log" | head -5
    failed=$((failed + 1))
  else
    echo "fuzz $t: $runs runs, coverage $cov edges, $ft features, no finding"
  fi
done
count=$(printf '%s\n' $targets | wc -l)
echo "fuzz: $((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$status" -eq 0 ]
