#!/usr/bin/env bash
# Fails on an #include that points up the layers of src/:
#   platform <- screen <- engine, persons <- tables <- charts <- analyses, cycles, export <- shell
# Directories on one level may include each other. Usage: check_layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
rank() {
  case $1 in
    platform) echo 0 ;; screen) echo 1 ;; engine|persons) echo 2 ;; tables) echo 3 ;;
    charts) echo 4 ;; analyses|cycles|export) echo 5 ;; shell) echo 6 ;; *) echo -1 ;;
  esac
}
status=0
while IFS= read -r -d '' file; do
  own=$(basename "$(dirname "$file")")
  own_rank=$(rank "$own")
  [ "$own_rank" -ge 0 ] || continue
  while IFS= read -r line; do
    number=${line%%:*}
    target=$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z_]+)\/.*/\1/' <<<"$line")
    target_rank=$(rank "$target")
    if [ "$target_rank" -gt "$own_rank" ]; then
      echo "${file#"$src"/}:$number: $own includes $target, which is above it"
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$file" || true)
done < <(find "$src" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
exit $status
