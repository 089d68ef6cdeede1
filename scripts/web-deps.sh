#!/usr/bin/env bash
# Installs the web tool chain (Debian's Emscripten, Chromium for the browser test, Node) and builds
# SDL2, Bullet and FreeType for WebAssembly from Debian's own source packages. Quick when all is there.
#
# The WebAssembly libraries go to a cache outside the build folders, so that deleting build/web
# or a fresh clone on the same machine does not rebuild them:
#   ${PARKING_WEB_DEPS:-$HOME/.cache/parking-web}/sysroot   include/, lib/, lib/pkgconfig/
# Each library is rebuilt only when its Debian version changes (stamps in .../stamps).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh  # header-only libraries (nlohmann-json, GLM, stb), fonttools, the CJK font

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo

# lld: Emscripten's linker, whose package also gives the desktop builds their faster linker (ld.lld).
# zopfli, brotli: the compressed copies of the page's files (web/site.py).
pkgs=(emscripten binaryen chromium nodejs dpkg-dev xz-utils vorbis-tools lld zopfli brotli)
command -v npm >/dev/null || pkgs+=(npm)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cache="${PARKING_WEB_DEPS:-$HOME/.cache/parking-web}"
sysroot="$cache/sysroot"
mkdir -p "$cache/src" "$cache/stamps" "$sysroot/include"

# Debian's node modules (acorn, used by the Emscripten optimiser) for a node that does not look there.
export NODE_PATH=/usr/share/nodejs

# Header-only libraries from the host, reached through links in the sysroot: never -I/usr/include,
# which would bring the host's C library headers into the WebAssembly build.
for d in nlohmann glm stb; do
  [ -e "$sysroot/include/$d" ] || ln -s "/usr/include/$d" "$sysroot/include/$d"
done

# `apt-get source` needs deb-src entries. Add them for the same mirrors only when none exist.
ensure_deb_src() {
  if grep -rqsE '^[[:space:]]*(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local out=/etc/apt/sources.list.d/parking-deb-src
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$out.sources" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' |
      $SUDO tee "$out.list" >/dev/null
  else
    echo "web-deps: no apt sources found to derive deb-src entries from" >&2
    exit 1
  fi
  echo "Added deb-src entries for the source packages: $(ls $out.*)"
  $SUDO apt-get update -qq
}

# fetch_source SRCPKG: unpacks the Debian source of SRCPKG in the cache; prints its folder.
fetch_source() {
  local pkg=$1 ver dir
  ver=$(apt-cache showsrc "$pkg" 2>/dev/null | awk '/^Version:/ {print $2; exit}')
  [ -n "$ver" ] || { echo "web-deps: no source package $pkg (is apt-get update done?)" >&2; exit 1; }
  dir="$cache/src/$pkg-$ver"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$cache/src/tmp"
    mkdir -p "$cache/src/tmp"
    (cd "$cache/src/tmp" && apt-get source -qq -o APT::Sandbox::User=root "$pkg=$ver" >/dev/null)
    mv "$(find "$cache/src/tmp" -mindepth 1 -maxdepth 1 -type d | head -1)" "$dir"
    rm -rf "$cache/src/tmp"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# built SRCPKG: true when the installed copy matches the current Debian version.
version_of() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'; }
built() { [ -f "$cache/stamps/$1-$(version_of "$1")" ]; }
stamp() { rm -f "$cache/stamps/$1-"*; touch "$cache/stamps/$1-$(version_of "$1")"; }

jobs=$(nproc)
cmake_build() {  # cmake_build SRC BUILD ARGS...: configure with emcmake, build and install to the sysroot
  local src=$1 bld=$2
  shift 2
  rm -rf "$bld"
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sysroot" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$bld.log" 2>&1 || { tail -40 "$bld.log"; exit 1; }
  cmake --build "$bld" -j "$jobs" >>"$bld.log" 2>&1 || { tail -40 "$bld.log"; exit 1; }
  cmake --install "$bld" >>"$bld.log" 2>&1 || { tail -40 "$bld.log"; exit 1; }
  rm -rf "$bld"
}

need=()
for p in libsdl2 bullet freetype; do built "$p" || need+=("$p"); done
if ((${#need[@]})); then
  ensure_deb_src
  # Emscripten builds its own C library on first use; do it once, visibly.
  echo "int main(){return 0;}" >"$cache/probe.c"
  emcc "$cache/probe.c" -o "$cache/probe.js" >/dev/null 2>&1 || { emcc -v "$cache/probe.c" -o "$cache/probe.js"; exit 1; }
fi

if ! built libsdl2; then
  echo "Building SDL2 for WebAssembly (Debian source)..."
  src=$(fetch_source libsdl2)
  cmake_build "$src" "$cache/build-sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
  stamp libsdl2
fi

if ! built bullet; then
  echo "Building Bullet for WebAssembly (Debian source)..."
  src=$(fetch_source bullet)
  # Bullet 2 only (the game's physics): none of Bullet 3's OpenCL and GPU libraries.
  cmake_build "$src" "$cache/build-bullet" -DBUILD_BULLET3=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF -DBULLET2_MULTITHREADING=OFF
  stamp bullet
fi

if ! built freetype; then
  echo "Building FreeType for WebAssembly (Debian source)..."
  src=$(fetch_source freetype)
  cmake_build "$src" "$cache/build-freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  stamp freetype
fi

# stb: Debian's libstb is a shared library compiled from the headers of libstb-dev; the web build
# gets the same implementations compiled from those headers into a static library.
stbver=$(dpkg-query -W -f='${Version}' libstb-dev)
if [ ! -f "$cache/stamps/stb-$stbver" ]; then
  echo "Building stb for WebAssembly (Debian's headers)..."
  tmp="$cache/build-stb"
  rm -rf "$tmp" && mkdir -p "$tmp" "$sysroot/lib/pkgconfig"
  for lib in image image_write image_resize rect_pack truetype vorbis; do
    impl=$(echo "STB_${lib}_IMPLEMENTATION" | tr a-z A-Z)
    [ "$lib" = vorbis ] && impl=STB_VORBIS_IMPLEMENTATION  # stb_vorbis is whole unless told header-only
    printf '#define %s\n#include <stb_%s.h>\n' "$impl" "$lib" >"$tmp/stb_$lib.c"
    emcc -O2 -I"$sysroot/include/stb" -c "$tmp/stb_$lib.c" -o "$tmp/stb_$lib.o"
  done
  rm -f "$sysroot/lib/libstb.a"
  emar rcs "$sysroot/lib/libstb.a" "$tmp"/*.o
  cat >"$sysroot/lib/pkgconfig/stb.pc" <<PC
prefix=$sysroot
libdir=\${prefix}/lib
includedir=\${prefix}/include/stb

Name: stb
Description: single-file image and audio libraries (Debian's headers, compiled for WebAssembly)
Version: $stbver
Libs: -L\${libdir} -lstb
Cflags: -I\${includedir}
PC
  rm -rf "$tmp" "$cache/stamps/stb-"*
  touch "$cache/stamps/stb-$stbver"
fi

# playwright-core for the browser test (the npm registry; never a browser download: Debian's Chromium).
if [ ! -d tests/web/node_modules/playwright-core ]; then
  echo "Installing playwright-core for the browser test..."
  (cd tests/web && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
