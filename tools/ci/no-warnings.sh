#!/usr/bin/env bash
# Fails when a build log holds a compiler warning in the project's own code:
# the warning's file, or a file it was included or inlined from, is under
# src/, tests/, bench/ or tools/ of this tree. Usage: no-warnings.sh BUILD_LOG
set -euo pipefail
log=${1:?usage: no-warnings.sh BUILD_LOG}
root=$(cd "$(dirname "$0")/../.." && pwd)
awk -v root="$root" '
  # A diagnostic is the "In function", "In file included from", "inlined from"
  # and "from" lines before it, and its own line.
  function ours(text) { return index(text, root "/src/") || index(text, root "/tests/") ||
                               index(text, root "/bench/") || index(text, root "/tools/") }
  /: warning: / {
    if (ours(context $0)) { print; found++ }
    context = ""; next
  }
  /^In (member |static member |constructor |destructor )?function|^In file included from|^ +from |^ +inlined from|^In lambda/ {
    context = context "\n" $0; next
  }
  { context = "" }
  END { if (found) { printf "%d compiler warning(s) in project code\n", found; exit 1 } }
' "$log"
