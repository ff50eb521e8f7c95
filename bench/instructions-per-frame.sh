#!/usr/bin/env bash
# Instructions a frame of a level's chase view, counted under callgrind: the same on every run
# and on a busy host, where frame rates move by a third. Two silent offscreen runs of FIRST and
# LAST frames (fixed 1/60 s steps, seed 7) are counted at once; their difference is divided by
# the frames between, so start-up and shader building drop out (the driver's shader cache is off
# so that both runs build the same shaders). Prints the total and each thread's share: thread 1
# is the main thread, the software renderer's raster threads are the two largest after it.
# The default window, frames 600-640 (10 s in), is what the side-by-side with the peer game
# measures: the interface is up, the enemies are out and the cloud banks are in view. The first
# second (20 60) costs a third less and runs in 4 minutes instead of 20, but holds none of that.
# usage: bench/instructions-per-frame.sh [LEVEL=24] [BINARY=build-release/kestrovane] [FIRST=600] [LAST=640]
# Installs valgrind with apt-get when missing. Extra environment passes through.
set -eu
LEVEL=${1:-24}
BIN=$(readlink -f "${2:-$(dirname "$0")/../build-release/kestrovane}")
FIRST=${3:-600}
LAST=${4:-640}
[ -x "$BIN" ] || { echo "no game binary at $BIN" >&2; exit 2; }
if ! command -v valgrind >/dev/null; then
  S=""; [ "$(id -u)" -ne 0 ] && S=sudo
  $S apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive $S apt-get install -y -qq --no-install-recommends valgrind >/dev/null
fi
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
count() {  # count FRAMES DIR
  mkdir -p "$2/data"
  "$BIN" store set levelNo1Tut 1 int --data-dir "$2/data" >/dev/null
  SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 ALSOFT_DRIVERS=none MESA_SHADER_CACHE_DISABLE=true \
    valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$2/cg.%p" \
    "$BIN" --windowed 1280x720 --scene DevadiGamePlay --level "$LEVEL" --data-dir "$2/data" \
    --seed 7 --frames "$1" >/dev/null 2>&1
  for f in "$2"/cg.*-*; do echo "${f##*-} $(awk '/^totals:/ {print $2}' "$f")"; done | sort >"$2/totals"
}
count "$FIRST" "$W/a" &
count "$LAST" "$W/b"
wait
join "$W/a/totals" "$W/b/totals" | awk -v n=$((LAST - FIRST)) -v level="$LEVEL" '
  { d = ($3 - $2) / n / 1e6; sum += d; if (d > 0.05) each = each sprintf("  thread %d %.1f", $1, d) }
  END { printf "level %s: %.1f M instructions a frame;%s\n", level, sum, each }'
