#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release packages (.deb and .tar.gz) and checks the .deb from a clean folder: it
# unpacks, answers --version, starts headless on its installed content (not the source tree) and
# carries a launcher entry with its icon. Only the executable is compiled (no tests, no benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target bamboo-ninja manpage
(cd build/release && cpack -G "DEB;TGZ" >/dev/null)
deb=$(ls build/release/bamboo-ninja_*.deb)
tgz=$(ls build/release/bamboo-ninja-*.tar.gz)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root/fs"
exe="$root/fs/usr/bin/bamboo-ninja"
fail() { echo "package check: $*" >&2; exit 1; }
for f in usr/share/bamboo-ninja/build.json usr/share/applications/bamboo-ninja.desktop \
         usr/share/icons/hicolor/256x256/apps/bamboo-ninja.png usr/share/man/man6/bamboo-ninja.6 \
         usr/share/metainfo/io.github.bamboo_ninja.BambooNinja.metainfo.xml; do
  [ -f "$root/fs/$f" ] || fail "$f missing from $deb"
done
grep -q '^Icon=bamboo-ninja$' "$root/fs/usr/share/applications/bamboo-ninja.desktop" || fail "desktop entry without its icon"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the .deb does not depend on SDL2"
tar -tzf "$tgz" | grep -q 'bin/bamboo-ninja$' || fail "$tgz holds no executable"

"$exe" --version | grep -q "^bamboo-ninja " || fail "--version did not answer"
# No source tree and no content override: the installed content must be the one found.
export HOME="$root/home" XDG_DATA_HOME="$root/home/data" XDG_CONFIG_HOME="$root/home/config" XDG_STATE_HOME="$root/home/state"
unset BN_CONTENT_DIR
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$exe" --headless --seconds 2 --seed 1 --log-level debug --log-file \
  >"$root/out.txt" 2>&1 || { cat "$root/out.txt" >&2; fail "the installed game did not start headless"; }
log="$root/home/state/bamboo-ninja/bamboo-ninja.log"
[ -s "$log" ] || fail "no log file written under XDG_STATE_HOME"
grep -q "content folder: $root/fs/usr/share/bamboo-ninja" "$log" ||
  { cat "$log" >&2; fail "the installed game did not read its installed content"; }
echo "package check: $(basename "$deb") and $(basename "$tgz") pass"
