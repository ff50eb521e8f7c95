#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz into build-fuzz/ (clang, ASan, UBSan) and runs
# each for SECONDS, as many at once as there are cores.
#   scripts/fuzz.sh SECONDS [TARGET...]     targets: levels jets rewards clouds services
#                                                    input script store (default: all)
# Corpora grow in build-fuzz/corpus/TARGET (seeded from content/, scripts/play/ and
# tests/fuzz/seeds/); crashes go to build-fuzz/findings/TARGET/, logs to build-fuzz/logs/.
# Re-run one finding: build-fuzz/fuzz/fuzz_TARGET build-fuzz/findings/TARGET/crash-...
# KEEP_GOING=1 goes on after a finding (libFuzzer's fork mode), to see what else there is.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH="${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}"
shift
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(levels jets rewards clouds services input script store)

if ! command -v clang++ >/dev/null; then
  echo "Installing clang"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends clang
fi

OUT=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$OUT" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVANE_FUZZ=ON \
  -DKESTROVANE_TESTS=OFF -DKESTROVANE_BENCH=OFF >/dev/null
cmake --build "$OUT" -j "$(nproc)" --target "${TARGETS[@]/#/fuzz_}"

seed() {
  local target=$1 corpus=$OUT/corpus/$1
  mkdir -p "$corpus"
  case $target in
    script) cp scripts/play/*.txt "$corpus"/ ;;
    store) cp tests/fuzz/seeds/store/* "$corpus"/ ;;
    *) cp "content/$target.json" "$corpus"/ ;;
  esac
}

dictionary() {
  case $1 in
    script) echo tests/fuzz/dict/script.dict ;;
    store) echo tests/fuzz/dict/store.dict ;;
    *) echo tests/fuzz/dict/json.dict ;;
  esac
}

run() {
  local target=$1
  mkdir -p "$OUT/findings/$target" "$OUT/logs"
  local extra=()
  [ "${KEEP_GOING:-0}" = 1 ] && extra=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  "$OUT/fuzz/fuzz_$target" "$OUT/corpus/$target" -dict="$(dictionary "$target")" \
    -max_total_time="$SECONDS_EACH" -timeout=10 -print_final_stats=1 "${extra[@]}" \
    -artifact_prefix="$OUT/findings/$target/" >"$OUT/logs/$target.log" 2>&1 || true
}

# The readers write their input to a scratch file; memory-backed files keep that fast.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
PARALLEL=$(nproc)
running=0
for target in "${TARGETS[@]}"; do
  seed "$target"
  run "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$PARALLEL" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

# What each finding is: the first line of its report when run again (at most 50 of them).
kinds() {
  local target=$1
  find "$OUT/findings/$target" -type f | head -n 50 | while read -r f; do
    { "$OUT/fuzz/fuzz_$target" "$f" 2>&1 || true; } | grep -m1 -E "what\(\)|SUMMARY|runtime error" ||
      echo "does not crash when run again"
  done | sed -E "s/'[^']*'/'...'/g" | sort | uniq -c | sort -rn
}

status=0
printf '%-10s %14s %10s  %s\n' target executions corpus findings
for target in "${TARGETS[@]}"; do
  log=$OUT/logs/$target.log
  # The final count, or (fork mode) the last progress line's.
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' ||
    grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')
  files=$(find "$OUT/corpus/$target" -type f | wc -l)
  found=$(find "$OUT/findings/$target" -type f | wc -l)
  printf '%-10s %14s %10s  %s\n' "$target" "${runs:-?}" "$files" "$found"
  [ "$found" -eq 0 ] || { status=1; kinds "$target" | sed 's/^/             /'; }
done
exit $status
