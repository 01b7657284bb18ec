#!/usr/bin/env bash
# Fails on an `extern` declaration in a .cpp file: global state is declared
# once, in its subsystem's header. `extern "C"` (the linkage of a function
# defined there, such as a fuzz entry point) is allowed.
# Usage: check_externs.sh [DIR...] (default: src tests tools bench)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "$#" -eq 0 ]; then set -- "$root/src" "$root/tests" "$root/tools" "$root/bench"; fi
if found=$(grep -rnE --include='*.cpp' '(^|[^[:alnum:]_])extern([^[:alnum:]_]|$)' "$@" |
           grep -vE ':[[:space:]]*(//|\*)' | grep -vE 'extern[[:space:]]+"C"'); then
  printf '%s\n' "$found" | sed 's/$/  <- extern in a .cpp: declare it in its header/'
  exit 1
fi
