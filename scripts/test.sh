#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up the machine, checks the formatting of the lines this branch changes, builds with address and
# undefined-behaviour sanitizers and runs every test (the saves-under-fire, replay and leak-soak
# checks are tests too) and the quick test binaries once more whole and shuffled, then replays every
# fuzz corpus and fuzzes each target for BN_FUZZ_SECONDS (default 10) seconds, builds the browser
# version and plays it in headless Chromium (scripts/web.sh test; BN_SKIP_WEB=1 leaves that out),
# and last builds the release packages and checks the installed .deb (scripts/package_check.sh;
# BN_SKIP_PACKAGE=1 leaves that out).
set -euo pipefail
cd "$(dirname "$0")/.."
t0=$(date +%s)
# Each step names itself with the seconds since the start, so a slow step shows in the CI log.
phase() { echo "== $1 (at $(($(date +%s) - t0)) s)"; }
phase setup
scripts/setup.sh
phase checks
python3 tools/check_layers.py
# The level maps: written from their layouts, and sound (start, gate, scrolls, known fields, borders).
python3 tools/gen_levels.py --check
python3 tools/check_levels.py
# The names the content passes to code (classes, events, UI calls, map types) resolve to registered ones.
python3 tools/check_names.py
scripts/check_format.sh
jobs=$(nproc 2>/dev/null || echo 2)
phase "asan build"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
phase "asan tests"
ctest --preset asan -j"$jobs"
# ctest gives every test a process of its own. The quick test binaries also run whole, in a shuffled
# order, so a test that leans on what an earlier one left behind shows here. The order is the same
# in every run (BN_SHUFFLE_SEED, default 1) so CI stays repeatable; set another seed to try others.
# game_tests and app_tests take minutes in one process: ctest only.
phase "whole test binaries, shuffled"
seed=${BN_SHUFFLE_SEED:-1}
echo "shuffle seed $seed"
(
  cd build/asan
  for t in engine_tests framework_tests platform_tests; do
    env BN_EXE="$PWD/bamboo-ninja" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      XDG_CONFIG_HOME="$PWD/test-home/config" XDG_STATE_HOME="$PWD/test-home/state" \
      "./$t" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
  done
)
# The framework's threading tests (main-thread dispatcher, futures, SDK stand-ins: ads, consent) under the thread
# sanitizer; only their test binary is built.
phase "tsan build and tests"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$jobs" --target framework_tests
ctest --preset tsan -j"$jobs" -R '^(DispatcherTest|FutureTest|AdsTest|ConsentTest|SdkClockTest)\.'
phase fuzz
scripts/fuzz.sh "${BN_FUZZ_SECONDS:-10}"
# The browser build (emscripten, libraries from Debian's sources, cached after the first run) played
# in headless Chromium: scripts/web.sh test. BN_SKIP_WEB=1 leaves it out.
if [ "${BN_SKIP_WEB:-0}" != 1 ]; then
  phase "browser build and test"
  JOBS=$jobs scripts/web.sh test
fi
if [ "${BN_SKIP_PACKAGE:-0}" != 1 ]; then
  phase packages
  JOBS=$jobs scripts/package_check.sh
fi
phase done
