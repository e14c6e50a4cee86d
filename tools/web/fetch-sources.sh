#!/usr/bin/env bash
# Fetches the Debian source packages of the C libraries the browser build
# compiles itself (SDL2, SDL2_mixer, Bullet, SQLite), at the versions the
# desktop build links, and unpacks them under OUT/src. apt uses a source list,
# package lists and cache of its own under OUT/apt, so the system's apt
# configuration is never touched; apt checks every file against the archive's
# signed index as usual. Nothing is fetched again once unpacked.
set -euo pipefail
out=$(realpath -m "${1:?usage: fetch-sources.sh OUT}")
apt_dir=$out/apt
src_dir=$out/src
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src_dir"

# Source package and the installed development package that tells its version.
packages=(libsdl2:libsdl2-dev libsdl2-mixer:libsdl2-mixer-dev bullet:libbullet-dev sqlite3:libsqlite3-dev)

all_unpacked=1
for entry in "${packages[@]}"; do
  [ -f "$src_dir/${entry%%:*}.dir" ] || all_unpacked=0
done
[ $all_unpacked = 1 ] && exit 0

# The same archive as the system's own lists, as deb-src.
list=$apt_dir/sources.list
mkdir -p "$apt_dir/parts"
shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
  awk -v RS= -v ORS='\n\n' '/Types:[^\n]*deb/ && /URIs:/' "$f" | sed 's/^Types:.*/Types: deb-src/'
done > "$apt_dir/parts/deb-src.sources"
: > "$list"
[ -f /etc/apt/sources.list ] && sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >> "$list"
if ! grep -q . "$list" "$apt_dir/parts/deb-src.sources"; then
  echo "fetch-sources: no Debian archive in the system's apt lists" >&2
  exit 1
fi
apt_opts=(-o "Dir::Etc::SourceList=$list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")

apt-get "${apt_opts[@]}" update -qq
cd "$src_dir"
for entry in "${packages[@]}"; do
  src=${entry%%:*} dev=${entry#*:}
  [ -f "$src.dir" ] && continue
  version=$(dpkg-query -W -f='${source:Version}' "$dev")
  version=${version#*:}
  echo "fetch-sources: $src $version"
  apt-get "${apt_opts[@]}" source --download-only -qq "$src=$version"
  dsc=$(ls "${src}_${version}.dsc")
  rm -rf "$src-tree"
  dpkg-source -x "$dsc" "$src-tree" > /dev/null
  echo "$src_dir/$src-tree" > "$src.dir"
done
