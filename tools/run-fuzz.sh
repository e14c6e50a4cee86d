#!/usr/bin/env bash
# Runs each fuzz target for a bounded time: tools/run-fuzz.sh BUILD_DIR SECONDS.
# Seeds: the game's scenes, the test scenes and the bad-scene corpus; the
# scripts of the tests, one line an input; settings files written by Python's
# sqlite3 in the store's layout; the physics values of the
# tractors; the replay reader starts from none. Inputs that crash are kept in
# BUILD_DIR/fuzz-artifacts/; the run fails when there is one.
set -euo pipefail
dir=$1
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)

seed_scenes="$dir/fuzz-seeds/scenes"
seed_scripts="$dir/fuzz-seeds/scripts"
seed_settings="$dir/fuzz-seeds/settings"
seed_physics="$dir/fuzz-seeds/physics"
mkdir -p "$seed_scenes" "$seed_scripts" "$seed_settings" "$seed_physics" "$dir/fuzz-artifacts" \
  "$dir/fuzz-corpus/scenes" "$dir/fuzz-corpus/scripts" "$dir/fuzz-corpus/settings" "$dir/fuzz-corpus/physics" \
  "$dir/fuzz-corpus/replays" "$dir/fuzz-seeds/replays"
find "$root/data/scenes" "$root/tests/scenes" -name '*.json' -exec cp {} "$seed_scenes/" \;
n=0
while IFS= read -r line; do
  n=$((n + 1))
  printf '%s' "$line" > "$seed_scripts/line$n"
done < <(find "$root/tests" "$root/docs" -name '*.script' -exec cat {} + | sort -u | head -n 2000)

python3 - "$seed_settings" "$seed_physics" <<'PY'
import os, sqlite3, struct, sys
settings, physics = sys.argv[1], sys.argv[2]
for name, page, keys in (("small", 512, 7), ("many", 1024, 300), ("default", 4096, 7)):
    path = os.path.join(settings, name)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size=%d" % page)
    db.execute("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL,"
               " kind TEXT NOT NULL CHECK (kind IN ('int', 'float')), value NOT NULL)")
    for i in range(keys):
        db.execute("INSERT INTO settings VALUES (?, 'int', ?)", ("Key%d" % i, i))
    db.execute("INSERT INTO settings VALUES ('Sound', 'float', 0.5)")
    db.commit()
    db.close()
wheel = lambda x, z, r, grip, spring: [x, 0.0, z, r, 0.3, grip, spring]
tractor = (wheel(-0.9, 1.2, 0.48, 0.74, 0.5) + wheel(0.9, 1.2, 0.48, 0.74, 0.5) + wheel(-0.9, -1.2, 0.7, 1.0, 1.0)
           + wheel(0.9, -1.2, 0.7, 1.0, 1.0)
           + [100.0, 100.0, 3500.0, 0.0, 0.7, 2.0, 1.5, 4.0, 3000.0, 30.0, 1.0, 1.0, 3.0])
with open(os.path.join(physics, "tractor"), "wb") as f:
    f.write(b"".join(struct.pack(">f", v) for v in tractor))
PY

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
run fuzz_settings_file "$dir/fuzz-corpus/settings" "$seed_settings" 65536
run fuzz_physics_values "$dir/fuzz-corpus/physics" "$seed_physics" 164
run fuzz_replay_reader "$dir/fuzz-corpus/replays" "$dir/fuzz-seeds/replays" 65536
ls "$dir/fuzz-artifacts"
exit $status
