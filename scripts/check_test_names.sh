#!/usr/bin/env bash
# Fails when a test program's listing shows a parameterised case as raw bytes
# ("24-byte object <EB-C5 ...>") instead of the words of its PrintTo, or when
# the program cannot list its tests at all.
# Usage: check_test_names.sh TEST_PROGRAM...
set -uo pipefail
status=0
for program in "$@"; do
  if ! listing=$("$program" --gtest_list_tests 2>&1); then
    echo "$program: cannot list its tests:"
    echo "$listing" | tail -n 5
    status=1
    continue
  fi
  suite=
  while IFS= read -r line; do
    case $line in
      " "*) ;;
      *) suite=$line; continue ;;
    esac
    if [[ $line == *"byte object"* ]]; then
      echo "$(basename "$program"): $suite${line#  } shows its case as bytes;" \
        "give the case a PrintTo"
      status=1
    fi
  done <<<"$listing"
done
exit $status
