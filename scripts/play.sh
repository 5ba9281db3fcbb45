#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up the machine, builds a release and starts the game in a window (extra arguments pass on,
# e.g. --scene sandbox).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target bamboo-ninja
exec build/release/bamboo-ninja "$@"
