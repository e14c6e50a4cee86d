#!/usr/bin/env bash
# Runs each fuzz target for a bounded time: tools/run-fuzz.sh BUILD_DIR SECONDS.
# Seeds: the game's scenes, the test scenes and the bad-scene corpus; the
# scripts of the tests, one line an input; the replay reader starts from none. Inputs that crash are kept in
# BUILD_DIR/fuzz-artifacts/; the run fails when there is one.
set -euo pipefail
dir=$1
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)

seed_scenes="$dir/fuzz-seeds/scenes"
seed_scripts="$dir/fuzz-seeds/scripts"
mkdir -p "$seed_scenes" "$seed_scripts" "$dir/fuzz-corpus/scenes" "$dir/fuzz-corpus/scripts" "$dir/fuzz-artifacts"
find "$root/data/scenes" "$root/tests/scenes" -name '*.json' -exec cp {} "$seed_scenes/" \;
n=0
while IFS= read -r line; do
  n=$((n + 1))
  printf '%s' "$line" > "$seed_scripts/line$n"
done < <(find "$root/tests" "$root/docs" -name '*.script' -exec cat {} + | sort -u | head -n 2000)

status=0
run() {
  local target=$1 corpus=$2 seeds=$3 max_len=$4
  echo "== $target for ${seconds}s"
  "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$dir/fuzz-artifacts/$target-" "$corpus" "$seeds" 2>"$dir/$target.log" ||
    status=1
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|ERROR|SUMMARY' "$dir/$target.log" || true
}
run fuzz_scene_loader "$dir/fuzz-corpus/scenes" "$seed_scenes" 65536
run fuzz_script_parser "$dir/fuzz-corpus/scripts" "$seed_scripts" 4096
mkdir -p "$dir/fuzz-corpus/replays" "$dir/fuzz-seeds/replays"
run fuzz_replay_reader "$dir/fuzz-corpus/replays" "$dir/fuzz-seeds/replays" 65536
ls "$dir/fuzz-artifacts"
exit $status
