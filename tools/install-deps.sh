#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with, only when some
# are missing, so a machine that has them all does nothing (and needs no network).
#   install-deps.sh        building and testing the desktop game
#   install-deps.sh game   only what building and playing the game needs
#   install-deps.sh fuzz   the tests' packages, clang and libFuzzer's runtime
#   install-deps.sh web    the tests' packages and the browser build's: the
#                          compiler, a browser for the test, tclsh for SQLite's
#                          single-file source, dpkg-source for the source
#                          packages, GoogleTest's sources, pyftsubset for the
#                          page's fonts, brotli for the served copies, and node
#                          with npm only when missing
set -euo pipefail
mode="${1:-all}"
case "$mode" in
  all | game | fuzz | web) ;;
  *) echo "install-deps.sh: unknown mode '$mode' (all, game, fuzz or web)" >&2; exit 2 ;;
esac

# python3 makes the content rows from data/levels.json at build time.
packages=(
  cmake g++ make pkg-config python3
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libstb-dev
  libtinygltf-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev
  fonts-dejavu-core libgl1-mesa-dri libglx-mesa0 libegl-mesa0 libgles2
)
apt_options=()
if [ "$mode" != game ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth valgrind clang-format)
fi
if [ "$mode" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi
if [ "$mode" = web ]; then
  packages+=(emscripten chromium tcl dpkg-dev googletest fonttools brotli)
  command -v node > /dev/null || packages+=(nodejs)
  command -v npm > /dev/null || packages+=(npm)
  # The browser's recommended packages are a desktop's worth; the test needs none.
  apt_options+=(--no-install-recommends)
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
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${apt_options[@]}" "${missing[@]}"
