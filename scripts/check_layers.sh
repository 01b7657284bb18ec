#!/usr/bin/env bash
# Fails on an #include that points up the layers of src/:
#   platform <- screen <- engine, persons <- tables <- charts <- analyses, cycles, export <- shell
# Directories on one level may include each other. Usage: check_layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
cd "$src"
grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' . |
  awk '
    BEGIN {
      split("platform:0 screen:1 engine:2 persons:2 tables:3 charts:4 analyses:5 cycles:5 export:5 shell:6", pairs, " ")
      for (i in pairs) { split(pairs[i], kv, ":"); rank[kv[1]] = kv[2] }
      bad = 0
    }
    {
      # ./dir/file.cpp:LINE:#include "target/..."
      path = $0; sub(/:.*/, "", path); sub(/^\.\//, "", path)
      rest = substr($0, length(path) + 4); line = rest; sub(/:.*/, "", line)
      own = path; sub(/\/.*/, "", own)
      target = $0; sub(/^[^"]*"/, "", target); sub(/\/.*/, "", target)
      if ((own in rank) && (target in rank) && rank[target] > rank[own]) {
        printf "%s:%s: %s includes %s, which is above it\n", path, line, own, target
        bad = 1
      }
    }
    END { exit bad }'
