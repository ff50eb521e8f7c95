#!/usr/bin/env bash
# The chase view side by side with the peer game, levels 1 (sea) and 24 (the busiest), in one
# release build. usage: bench/peer-fps-run.sh [ROUNDS=3] [SECONDS=12]
# RUNNER: the side-by-side script (default ../shared/tools/peer-fps.sh beside the checkout).
set -eu
cd "$(dirname "$0")/.."
ROUNDS=${1:-3}; SECS=${2:-12}
RUNNER=${RUNNER:-$(readlink -f ../shared/tools/peer-fps.sh 2>/dev/null || true)}
[ -x "$RUNNER" ] || { echo "no side-by-side runner; set RUNNER" >&2; exit 2; }
BUILD=${BUILD:-build-release}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j6 --target kestrovane >/dev/null
for level in 1 24; do
  echo "level $level"
  "$RUNNER" "$BUILD/kestrovane" "$ROUNDS" "$level" "$SECS"
done
