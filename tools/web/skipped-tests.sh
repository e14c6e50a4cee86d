#!/usr/bin/env bash
# The tests the browser build does not run under node, with the reason for
# each (tests/web/skipped.txt). With --regex: one ctest -E pattern.
set -euo pipefail
list=$(dirname "$0")/../../tests/web/skipped.txt
if [ "${1:-}" = --regex ]; then
  grep -v '^#' "$list" | awk -F'  +' 'NF { printf "%s%s", sep, $1; sep = "|" }'
else
  echo "Not run under node:"
  grep -v '^#' "$list" | awk -F'  +' 'NF { printf "  %s: %s\n", $1, $2 }'
fi
