#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up the machine, checks the formatting of the lines this branch changes, builds with address
# and undefined-behaviour sanitizers and runs every test (the saves-under-fire, replay and leak-soak
# checks are tests too), then replays every fuzz corpus and fuzzes each target for BN_FUZZ_SECONDS
# (default 10) seconds, and last builds the release packages and checks the installed .deb
# (scripts/package_check.sh; BN_SKIP_PACKAGE=1 leaves that out).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
python3 tools/check_layers.py
# The level maps: written from their layouts, and sound (start, gate, scrolls, known fields, borders).
python3 tools/gen_levels.py --check
python3 tools/check_levels.py
scripts/check_format.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"
# The framework's threading tests (main-thread dispatcher, futures, worker pool) under the thread
# sanitizer; only their test binary is built.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$jobs" --target framework_tests
ctest --preset tsan -j"$jobs" -R '^(DispatcherTest|FutureTest)\.'
scripts/fuzz.sh "${BN_FUZZ_SECONDS:-10}"
if [ "${BN_SKIP_PACKAGE:-0}" != 1 ]; then
  JOBS=$jobs scripts/package_check.sh
fi
