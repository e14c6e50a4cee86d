#!/usr/bin/env bash
# Builds the browser's C libraries from the unpacked Debian sources with
# emcmake into PREFIX (lib/, include/), once: a stamp file names what was built
# and a later run with the same sources does nothing.
set -euo pipefail
# emcc runs its JavaScript tools with node; Debian keeps their modules here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
src_dir=$(realpath "${1:?usage: build-deps.sh SRC PREFIX [JOBS]}")
prefix=$(realpath -m "${2:?}")
jobs=${3:-$(nproc)}
stamp=$prefix/built.txt
# The same floating-point rules as the game's own code in both builds. The
# optimisation comes from the Release flags, so configure checks link fast.
flags="-ffp-contract=off"
want="$(cat "$src_dir"/*.dir | xargs -n1 basename | sort | tr '\n' ' ')flags: $flags"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then exit 0; fi
rm -rf "$prefix"
mkdir -p "$prefix/lib" "$prefix/include" "$prefix/work"
work=$prefix/work
common=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags"
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)
tree() { cat "$src_dir/$1.dir"; }
build() {  # name, source folder, cmake options...
  local name=$1 source=$2
  shift 2
  echo "build-deps: $name"
  emcmake cmake -S "$source" -B "$work/$name" "${common[@]}" "$@" > "$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log"; exit 1; }
  local targets=()
  [ "$name" = bullet ] && targets=(--target BulletDynamics BulletCollision BulletSoftBody LinearMath)
  cmake --build "$work/$name" -j"$jobs" "${targets[@]}" >> "$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log"; exit 1; }
}

build sdl2 "$(tree libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
cmake --install "$work/sdl2" > /dev/null

build sdl2-mixer "$(tree libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
cmake --install "$work/sdl2-mixer" > /dev/null
# Its own build writes a pkg-config file only when shared; the game looks for one.
write_mixer_pc() {
  printf 'prefix=%s\nName: SDL2_mixer\nDescription: SDL2_mixer\nVersion: 2.6.2\nRequires: sdl2\nLibs: -L${prefix}/lib -lSDL2_mixer\nCflags: -I${prefix}/include/SDL2\n' \
    "$prefix" > "$prefix/lib/pkgconfig/SDL2_mixer.pc"
}
write_mixer_pc

# Bullet with Debian's single-precision options; only the libraries the game
# links, headers laid out as Debian installs them (include/bullet).
bullet=$(tree bullet)
build bullet "$bullet" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DINSTALL_LIBS=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
mkdir -p "$prefix/include/bullet"
(cd "$bullet/src" && find . \( -name '*.h' -o -name '*.hpp' \) -print0 | xargs -0 cp --parents -t "$prefix/include/bullet")
find "$work/bullet" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;

# SQLite's single-file source is generated from its tree by its own makefile
# (with tclsh, on this machine), then compiled for the browser.
sqlite=$(tree sqlite3)
mkdir -p "$work/sqlite-gen"
(cd "$work/sqlite-gen" && "$sqlite/configure" --disable-tcl > ../sqlite-gen.log 2>&1 &&
  make sqlite3.c >> ../sqlite-gen.log 2>&1) || { tail -30 "$work/sqlite-gen.log"; exit 1; }
build sqlite "$(dirname "$0")/sqlite" -DSQLITE_SOURCE="$work/sqlite-gen"
cmake --install "$work/sqlite" > /dev/null

# GoogleTest for the unit suites under node, from Debian's own source copy.
build gtest /usr/src/googletest -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON
cmake --install "$work/gtest" > /dev/null

echo "$want" > "$stamp"
