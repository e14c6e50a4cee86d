#!/usr/bin/env bash
# Serves the browser build on every address of this machine, so a phone on
# the same network can play it.
set -euo pipefail
dir=${1:?usage: serve.sh DIR PORT}
port=${2:?}
echo "Serving $dir on port $port; open one of these in a browser:"
echo "  http://localhost:$port/"
for a in $(hostname -I 2>/dev/null); do
  case $a in *:*) ;; *) echo "  http://$a:$port/" ;; esac
done
exec python3 "$(dirname "$0")/serve.py" "$dir" "$port" > /dev/null
