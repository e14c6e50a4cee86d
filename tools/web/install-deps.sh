#!/usr/bin/env bash
# Installs the Debian packages the browser build and its tests use, only when
# some are missing: the compiler, a browser for the test, tclsh for SQLite's
# single-file source, dpkg-source for the source packages, GoogleTest's
# sources, pyftsubset for the page's fonts, and node with npm only when the
# machine has no node.
set -euo pipefail
# The desktop's packages first: their versions pick the source packages, and
# the header-only libraries come from them.
"$(dirname "$0")/../install-deps.sh"
packages=(emscripten chromium tcl dpkg-dev googletest python3 fonttools)
command -v node > /dev/null || packages+=(nodejs)
command -v npm > /dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
