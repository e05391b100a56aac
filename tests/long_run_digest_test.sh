#!/usr/bin/env bash
# Runs the long-run tool of each build given on the same script and checks
# that all print the same digest of the game state.
#   long_run_digest_test.sh DATA_FOLDER LONG_RUN...
# A build that is missing skips the test, except under CI, where scripts/test
# has made every one of them.
set -euo pipefail
data="$1"
shift
script=(--minutes 10 --seed 20261215 --report-minutes 0 --data "$data")

for tool in "$@"; do
  if [ ! -x "$tool" ]; then
    echo "missing build: $tool"
    [ "${CI:-}" = true ] && exit 1
    exit 77
  fi
done

first=""
for tool in "$@"; do
  digest="$("$tool" "${script[@]}" | grep '^digest ')"
  echo "$tool: $digest"
  if [ -z "$first" ]; then
    first="$digest"
  elif [ "$digest" != "$first" ]; then
    echo "the digests differ"
    exit 1
  fi
done
