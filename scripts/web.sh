#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser build: installs Debian's emscripten, builds the libraries the game needs from Debian's
# source packages once (into a cache folder outside git), builds the game as WebAssembly from the same
# tree (CMake preset "web") and serves it on http://127.0.0.1:PORT/.
#
#   scripts/web.sh            toolchain, libraries, game, then serve (Ctrl-C stops)
#   scripts/web.sh build      everything but the server
#   scripts/web.sh serve      serve the last build
#   scripts/web.sh test       build, then the browser test (headless Chromium, tools/web/browser_test.mjs)
#
# Environment: BN_WEB_CACHE (library cache, default ~/.cache/bamboo-ninja-web), BN_WEB_PORT (8080),
# BN_WEB_HOST (127.0.0.1), JOBS (parallel jobs, default the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
CACHE=${BN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bamboo-ninja-web}
PREFIX=$CACHE/prefix
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
PORT=${BN_WEB_PORT:-8080}
HOST=${BN_WEB_HOST:-127.0.0.1}  # 0.0.0.0 serves other machines too (a phone on the same network)
BUILD=$ROOT/build/web
# The libraries are built once per this stamp: change it when their flags change.
DEPS_STAMP="deps-5"
# Every library shares the game's memory with its worker threads, so all of it is built with -pthread.
WEB_CFLAGS="-O2 -pthread"
export NODE_PATH=/usr/share/nodejs  # emcc's optimiser needs Debian's node modules (acorn)
export EM_CACHE=$CACHE/emcache      # the system cache is root-owned and frozen; a copy of our own

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

install_toolchain() {
    local pkgs=(emscripten nodejs python3 cmake ninja-build dpkg-dev xz-utils)
    [ "${1:-}" = test ] && pkgs+=(chromium npm)
    local missing=()
    for p in "${pkgs[@]}"; do
        # npm comes with some Node.js builds (not as a Debian package): a working npm is enough.
        [ "$p" = npm ] && command -v npm >/dev/null && continue
        [ "$p" = nodejs ] && command -v node >/dev/null && continue
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    # Source packages of the libraries come from the suite the machine runs.
    local list=/etc/apt/sources.list.d/bamboo-ninja-web-src.sources
    if [ ! -f "$list" ]; then
        local suite
        suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
        echo "web: adding the deb-src entry for $suite"
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            "$suite" | $SUDO tee "$list" >/dev/null
        $SUDO apt-get update -qq
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "web: installing ${missing[*]}"
        $SUDO apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
    if [ ! -d "$EM_CACHE/sysroot" ]; then
        mkdir -p "$EM_CACHE"
        cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
        # The sysroot's own SDL2 config files point at the (empty) port cache: ours come from $PREFIX.
        rm -rf "$EM_CACHE/sysroot/lib/cmake/SDL2" "$EM_CACHE/sysroot/bin/sdl2-config"
    fi
}

# Unpacks source package $1 into $CACHE/src/$1 (downloaded once).
unpack() {
    local pkg=$1 dir=$CACHE/src/$1
    [ -d "$dir" ] && { echo "$dir"; return; }
    mkdir -p "$CACHE/download/$pkg" "$CACHE/src"
    (cd "$CACHE/download/$pkg" && ls ./*.orig.tar.* >/dev/null 2>&1 || apt-get source --download-only -qq "$pkg" >/dev/null 2>&1)
    local tarball
    tarball=$(ls "$CACHE"/download/"$pkg"/*.orig.tar.* | grep -v -E '\.asc$|-ft2(demos|docs)' | head -1)
    mkdir -p "$dir.tmp"
    tar xf "$tarball" -C "$dir.tmp" --strip-components=1
    mv "$dir.tmp" "$dir"
    echo "$dir"
}

emcmake_lib() {
    local name=$1 src=$2
    shift 2
    local b=$CACHE/build/$name
    rm -rf "$b" && mkdir -p "$CACHE/build"
    emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_C_FLAGS="$WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$WEB_CFLAGS" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" "$@" >"$b.log" 2>&1 ||
        { tail -30 "$b.log"; return 1; }
    cmake --build "$b" -j"$JOBS" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 ||
        { tail -30 "$b.log"; return 1; }
}

build_deps() {
    [ -f "$PREFIX/$DEPS_STAMP" ] && return
    echo "web: building the libraries into $PREFIX (once)"
    rm -rf "$PREFIX" "$CACHE/build"
    mkdir -p "$PREFIX/include"
    local t0=$SECONDS
    emcmake_lib sdl2 "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    local sdl=(-DSDL2_DIR="$PREFIX/lib/cmake/SDL2")
    emcmake_lib freetype "$(unpack freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    emcmake_lib sdl2_ttf "$(unpack libsdl2-ttf)" "${sdl[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF -DFreetype_DIR="$PREFIX/lib/cmake/freetype"
    emcmake_lib sdl2_image "$(unpack libsdl2-image)" "${sdl[@]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
        -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
        -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
    emcmake_lib sdl2_mixer "$(unpack libsdl2-mixer)" "${sdl[@]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
    emcmake_lib box2d "$(unpack box2d)" -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_DOCS=OFF
    emcmake_lib fmt "$(unpack fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF
    # Nettle: only its symmetric part (no GMP), no assembler.
    local nettle b=$CACHE/build/nettle
    nettle=$(unpack nettle)
    rm -rf "$b" && cp -a "$nettle" "$b"
    (cd "$b" && CFLAGS="$WEB_CFLAGS" emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$PREFIX" \
        --disable-assembler --disable-shared --disable-public-key --disable-documentation --disable-openssl \
        --disable-fat --enable-mini-gmp && emmake make -j"$JOBS" libnettle.a && emmake make install-headers &&
        cp libnettle.a "$PREFIX/lib/") >"$b.log" 2>&1 || { tail -30 "$b.log"; return 1; }
    # Header-only libraries: the Debian -dev packages' headers are the same on every target.
    cp -a /usr/include/nlohmann /usr/include/CLI "$PREFIX/include/"
    touch "$PREFIX/$DEPS_STAMP"
    echo "web: libraries built in $((SECONDS - t0)) s"
}

build_game() {
    local emtc=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    cmake --preset web -DCMAKE_TOOLCHAIN_FILE="$emtc" -DBN_WEB_PREFIX="$PREFIX" >/dev/null
    cmake --build --preset web -j"$JOBS"
}

serve() {
    exec python3 "$ROOT/tools/web/serve.py" --host "$HOST" --port "$PORT" "$BUILD/site"
}

cmd=${1:-all}
case "$cmd" in
    all) install_toolchain; build_deps; build_game; serve ;;
    build) install_toolchain; build_deps; build_game ;;
    deps) install_toolchain; build_deps ;;
    serve) serve ;;
    test)
        install_toolchain test; build_deps; build_game
        (cd "$ROOT/tools/web" && [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --silent)
        node "$ROOT/tools/web/browser_test.mjs" --site "$BUILD/site" --shots "$ROOT/docs/screenshots" \
            --metrics "$BUILD/metrics.json"
        ;;
    *) echo "usage: scripts/web.sh [all|build|deps|serve|test]" >&2; exit 2 ;;
esac
