#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI: every C++ file of the tree follows .clang-format (the tree was formatted once, in a commit of
# its own, so a change that is not formatted is the only thing this can find). Lists the files that
# need `tools/format_tree.sh` and fails; without clang-format it says so and passes.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "format check: skipped (no clang-format)"
  exit 0
fi
if ! bad=$(tools/format_tree.sh --check); then
  echo "$bad"
  echo "format check: the files above need clang-format (run tools/format_tree.sh)" >&2
  exit 1
fi
echo "format check: every C++ file follows .clang-format"
