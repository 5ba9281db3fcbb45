#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Formats every C++ file of the tree with the root .clang-format (one commit of its own, please:
# "Format the tree"). `tools/format_tree.sh --check` lists the files that would change instead.
set -euo pipefail
cd "$(dirname "$0")/.."
# tests/fixtures holds sample trees whose exact lines the tests quote: never formatted.
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
  ':!:tests/fixtures/*')
if [ "${1:-}" = "--check" ]; then
  bad=0
  for f in "${files[@]}"; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || { echo "$f"; bad=1; }
  done
  exit $bad
fi
clang-format -i "${files[@]}"
echo "formatted ${#files[@]} files"
