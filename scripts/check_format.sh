#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI: the C++ lines this branch changes against its merge base with main follow .clang-format.
# Only changed lines are judged (git clang-format), so a branch never has to reformat code it did
# not touch. Without a main branch to compare with (a fresh single-branch clone) it says so and
# passes.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v git-clang-format >/dev/null || ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "format check: skipped (no git or git-clang-format)"
  exit 0
fi
base=""
for ref in main origin/main; do
  if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
    base=$(git merge-base HEAD "$ref" 2>/dev/null || true)
    [ -n "$base" ] && break
  fi
done
if [ -z "$base" ]; then
  echo "format check: skipped (no merge base with main)"
  exit 0
fi
out=$(git clang-format --diff --extensions cpp,h,hpp "$base" -- src tests bench 2>&1 || true)
case "$out" in
  ""|*"no modified files to format"*|*"did not modify any files"*)
    echo "format check: changed lines follow .clang-format"
    exit 0 ;;
esac
echo "$out"
echo "format check: the lines above need clang-format (git clang-format $base)" >&2
exit 1
