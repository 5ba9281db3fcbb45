#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release packages (.deb and .tar.gz) and checks the .deb from a clean folder: it
# unpacks, answers --version, starts headless on its installed content (not the source tree),
# carries a launcher entry with its icon, links its fonts to fonts-dejavu-core's, passes lintian
# with no error and no warning, and comes out byte for byte the same when packed a second time
# (other file times, another staging folder, another umask). Only the executable is compiled (no
# tests, no benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
# cpack takes the modes of the .deb's members and of the folders it makes from the umask: packages
# are made under Debian's usual one, so they repeat whatever the caller's is.
umask 022
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target bamboo-ninja manpage package_docs
rm -f build/release/bamboo-ninja_*.deb build/release/bamboo-ninja-*.tar.gz
(cd build/release && cpack -G "DEB;TGZ" >/dev/null)
deb=$(ls build/release/bamboo-ninja_*.deb)
tgz=$(ls build/release/bamboo-ninja-*.tar.gz)

root=$(mktemp -d)
trap '[ -n "${BN_KEEP:-}" ] || rm -rf "$root"' EXIT
dpkg -x "$deb" "$root/fs"
exe="$root/fs/usr/games/bamboo-ninja"
fail() { echo "package check: $*" >&2; exit 1; }
for f in usr/games/bamboo-ninja usr/share/bamboo-ninja/build.json usr/share/applications/bamboo-ninja.desktop \
         usr/share/icons/hicolor/256x256/apps/bamboo-ninja.png usr/share/man/man6/bamboo-ninja.6.gz \
         usr/share/metainfo/io.github.bamboo_ninja.BambooNinja.metainfo.xml \
         usr/share/doc/bamboo-ninja/copyright usr/share/doc/bamboo-ninja/changelog.gz; do
  [ -f "$root/fs/$f" ] || fail "$f missing from $deb"
done
grep -q '^Icon=bamboo-ninja$' "$root/fs/usr/share/applications/bamboo-ninja.desktop" || fail "desktop entry without its icon"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q libsdl2 <<<"$depends" || fail "the .deb does not depend on SDL2"
grep -q fonts-dejavu-core <<<"$depends" || fail "the .deb does not depend on fonts-dejavu-core"
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  link="$root/fs/usr/share/bamboo-ninja/fonts/$font"
  [ -L "$link" ] && [ "$(realpath -m "$(dirname "$link")/$(readlink "$link")")" = "$root/fs/usr/share/fonts/truetype/dejavu/$font" ] ||
    fail "$font is not a link to fonts-dejavu-core's file"
done
[ "$(dpkg-parsechangelog -l dist/changelog -SVersion)" = "$(dpkg-deb -f "$deb" Version)" ] ||
  fail "dist/changelog's latest entry is not the package's version"
tar -tzf "$tgz" >"$root/tgz.txt"
grep -q 'bin/bamboo-ninja$' "$root/tgz.txt" || fail "$tgz holds no executable"
grep -q 'share/bamboo-ninja/fonts/DejaVuSans.ttf$' "$root/tgz.txt" || fail "$tgz holds no font of its own"

# Debian's own checks: no error, no warning (an override would need its reason beside it).
if ! lintian --fail-on error,warning "$deb" >"$root/lintian.txt" 2>&1; then
  grep -v 'running with root privileges' "$root/lintian.txt" >&2
  fail "lintian reports errors or warnings"
fi

# Packed again from the same build, with every input file newer and in another folder: the same
# bytes (time stamps come from the commit, archive members are sorted).
touch build/release/bamboo-ninja build/release/bamboo-ninja.6.gz build/release/copyright build/release/changelog.gz
(cd build/release && cpack -G DEB -B "$root/again" >/dev/null)
cmp -s "$deb" "$root/again/$(basename "$deb")" ||
  fail "a second packing of the same commit gives other bytes (diffoscope $deb $root/again/$(basename "$deb"))"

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
# The title screen's text in the package's fonts, through its links: fonts-dejavu-core (a dependency)
# stands in the unpacked tree as a link to this machine's copy.
mkdir -p "$root/fs/usr/share/fonts/truetype"
ln -s /usr/share/fonts/truetype/dejavu "$root/fs/usr/share/fonts/truetype/dejavu"
rm -f "$log"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$exe" --screenshot "$root/title.png" --scene Title --frames 30 \
  --log-level debug --log-file >"$root/out.txt" 2>&1 || { cat "$root/out.txt" >&2; fail "the title screen did not render"; }
[ -s "$root/title.png" ] || fail "no title screenshot"
if grep "is missing" "$log" >&2; then fail "the installed game does not find its fonts through their links"; fi
echo "package check: $(basename "$deb") and $(basename "$tgz") pass (lintian: no errors, no warnings; the .deb repeats byte for byte)"
