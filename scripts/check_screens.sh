#!/usr/bin/env bash
# Makes the pictures of docs/screens/ again (scripts/make_screens.sh) and
# fails unless they are the committed ones, byte for byte, and no committed
# picture is left that no script makes.
#   check_screens.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$root/scripts/make_screens.sh" "$1" "$fresh"
status=0
for made in "$fresh"/*.png; do
  name=$(basename "$made")
  if [ ! -e "$root/docs/screens/$name" ]; then
    echo "$name is made but not in docs/screens"; status=1
  elif ! cmp -s "$made" "$root/docs/screens/$name"; then
    echo "$name differs from docs/screens/$name (scripts/make_screens.sh makes it again)"; status=1
  fi
done
for kept in "$root"/docs/screens/*.png; do
  [ -e "$fresh/$(basename "$kept")" ] || { echo "docs/screens/$(basename "$kept") is made by no script"; status=1; }
done
[ "$status" -eq 0 ] && echo "$(ls "$fresh" | wc -l) pictures made again, none changed"
exit "$status"
