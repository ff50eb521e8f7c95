#!/usr/bin/env bash
# Checks that the C++ files changed since BASE (default: the commit before HEAD, or
# every file when there is none) are laid out as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
BASE="${1:-$(git rev-parse -q --verify HEAD~1 || true)}"
if [ -n "$BASE" ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=d "$BASE" -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
else
  mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
fi
[ ${#files[@]} -eq 0 ] && exit 0
clang-format --dry-run --Werror "${files[@]}"
