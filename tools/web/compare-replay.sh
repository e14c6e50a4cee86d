#!/usr/bin/env bash
# Records the bot's run of the last level in the desktop build, then plays the
# kept replay in the desktop build and under node in the browser build: both
# must reproduce it (exit 0) and print the same outcome line.
set -euo pipefail
desktop=${1:?usage: compare-replay.sh DESKTOP_BUILD WEB_CMAKE_BUILD}
web=${2:?}
root=$(cd "$(dirname "$0")/../.." && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$desktop/tractor" --headless --data-dir "$data" --seed 3 --script "$root/tests/web/replay_bot_run.script" > /dev/null 2>&1
file="$data/replays/checkpoint-13.replay"
if [ ! -f "$file" ]; then
  echo "replay: the bot's run kept no replay" >&2
  exit 1
fi
on_desktop=$("$desktop/tractor" --headless --data-dir "$data" --replay "$file" 2>/dev/null) || {
  echo "replay: the desktop build did not reproduce its own run ($on_desktop)" >&2
  exit 1
}
in_browser=$("$web/tractor-node.js" --headless --data-dir "$data" --replay "$file" 2>/dev/null) || {
  echo "replay: the browser build did not reproduce the desktop's run ($in_browser)" >&2
  exit 1
}
if [ "$on_desktop" != "$in_browser" ]; then
  echo "replay: the builds differ: \"$on_desktop\" against \"$in_browser\"" >&2
  exit 1
fi
echo "replay: both builds play the desktop's kept run to \"$on_desktop\""
