#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with, only when some
# are missing, so a machine that has them all does nothing (and needs no network).
# `install-deps.sh game`: only what building and playing the game needs.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libstb-dev
  libtinygltf-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev
  fonts-dejavu-core libgl1-mesa-dri libglx-mesa0 libegl-mesa0 libgles2
)
if [ "${1:-all}" != game ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev python3 xvfb xauth valgrind clang-format)
fi
# `install-deps.sh fuzz`: the fuzz targets also need clang and libFuzzer's runtime.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
