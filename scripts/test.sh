#!/usr/bin/env bash
# Sets up the machine, builds with address and undefined-behaviour sanitizers and runs every test
# (the saves-under-fire, replay and leak-soak checks are tests too), then replays every fuzz corpus
# and fuzzes each target for BN_FUZZ_SECONDS (default 10) seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
python3 tools/check_layers.py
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
