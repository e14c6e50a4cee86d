#!/usr/bin/env bash
# Fails when clang-format (the tree's .clang-format) would change a tracked
# C++ file, naming each one. Run from anywhere in the tree.
set -euo pipefail
cd "$(dirname "$0")/../.."
bad=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep -oE '^[^:]+:[0-9]+:[0-9]+: warning' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
  echo "clang-format would change these files (run: git ls-files '*.cpp' '*.h' | xargs clang-format -i):"
  echo "$bad"
  exit 1
fi
