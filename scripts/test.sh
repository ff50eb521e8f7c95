#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite through CTest.
# Extra arguments go to CMake (e.g. -DKESTROVANE_SANITIZE=ON with BUILD_DIR=build-asan).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh "$@"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j "$(nproc)"
