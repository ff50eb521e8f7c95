#!/usr/bin/env bash
# Installs what the build needs (Debian 12) and builds into build/ (or $BUILD_DIR).
# Extra CMake arguments may be passed, e.g. -DKESTROVANE_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(g++ cmake make pkg-config libsdl2-dev libglm-dev libsqlite3-dev nlohmann-json3-dev
          libstb-dev libopenal-dev libbullet-dev libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core
          libgtest-dev libgmock-dev libbenchmark-dev clang-format libespeak-ng-dev
          espeak-ng-data)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$BUILD_DIR" -j "$(nproc)"
