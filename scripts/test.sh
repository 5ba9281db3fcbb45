#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up the machine, builds with address and undefined-behaviour sanitizers and runs every test,
# checks the formatting of the lines this branch changes, then builds the release packages and
# checks the installed .deb (scripts/package_check.sh; BN_SKIP_PACKAGE=1 leaves that out).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
python3 tools/check_layers.py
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
if [ "${BN_SKIP_PACKAGE:-0}" != 1 ]; then
  JOBS=$jobs scripts/package_check.sh
fi
