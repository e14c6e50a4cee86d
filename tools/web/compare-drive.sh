#!/usr/bin/env bash
# Drives 30 s with the bot in the desktop build and under node in the browser
# build, and compares the tractor's position and rotation bits frame by frame.
set -euo pipefail
desktop=${1:?usage: compare-drive.sh DESKTOP_BUILD WEB_CMAKE_BUILD}
web=${2:?}
cmake --build "$desktop" --target drive_trace > /dev/null
NODE_PATH=/usr/share/nodejs cmake --build "$web" --target drive_trace > /dev/null
"$desktop/tests/web/drive_trace" > "$web/drive-desktop.txt"
node --no-experimental-fetch --experimental-wasm-return-call "$web/tests/web/drive_trace.js" > "$web/drive-web.txt"
frames=$(wc -l < "$web/drive-desktop.txt")
if cmp -s "$web/drive-desktop.txt" "$web/drive-web.txt"; then
  echo "drive: the two builds agree bit for bit on all $frames frames"
else
  line=$(cmp "$web/drive-desktop.txt" "$web/drive-web.txt" | awk '{print $NF}' || true)
  echo "drive: the builds part at frame $((line - 1)) of $frames" >&2
  exit 1
fi
