#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the game with its content, then plays it or runs the tests.
#   bash tools/setup.sh play    build and start the game
#   bash tools/setup.sh test    build and run the whole test suite (headless, under Xvfb)
#   bash tools/setup.sh bench   build and run every benchmark (headless, under Xvfb)
set -euo pipefail

mode="${1:-play}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
jobs="$(nproc 2>/dev/null || echo 2)"

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libglew-dev libjsoncpp-dev libimgui-dev
  libopenal-dev libsndfile1-dev libcairo2-dev libfreetype-dev libpng-dev fonts-dejavu-core
  libgl1-mesa-dri libgl-dev
  libgtest-dev libbenchmark-dev libbox2d-dev librecast-dev
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$jobs"

case "$mode" in
  play)
    cd "$build/bin"
    exec ./vaelmark
    ;;
  test)
    cd "$build"
    # The play and render tests open a real window: give them a virtual screen of the game's size.
    exec xvfb-run -a -s "-screen 0 1600x900x24" \
      ctest --output-on-failure -j "$jobs" --timeout 600
    ;;
  bench)
    cd "$build/bin"
    for b in ./bench_*; do
      echo "== $b"
      xvfb-run -a -s "-screen 0 1600x900x24" env ALSOFT_DRIVERS=null "$b"
    done
    ;;
  *)
    echo "usage: $0 play|test|bench" >&2
    exit 2
    ;;
esac
