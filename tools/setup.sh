#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the game with its content, then plays it or runs the tests.
#   bash tools/setup.sh play    build and start the game
#   bash tools/setup.sh test    build and run the whole test suite (headless, under Xvfb)
#   bash tools/setup.sh bench   build and run every benchmark (headless, under Xvfb)
#   bash tools/setup.sh fuzz    build the fuzz targets (clang, build-fuzz/) and run each over its corpus
#                               for VAELMARK_FUZZ_SECONDS seconds (default 600); an input running longer than
#                               VAELMARK_FUZZ_TIMEOUT seconds (default 30) counts as a hang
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

# Only the fuzz targets need clang and its runtime (libFuzzer and the sanitizers).
fuzz_packages=(clang libclang-rt-14-dev)

install_missing() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

install_missing "${packages[@]}"
if [ "$mode" = fuzz ]; then
  install_missing "${fuzz_packages[@]}"
else
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$build" -j "$jobs"
fi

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
  fuzz)
    # A build folder of its own with only the libraries the targets link: no tests, benchmarks or content.
    fuzz_build="$root/build-fuzz"
    seconds="${VAELMARK_FUZZ_SECONDS:-600}"
    hang="${VAELMARK_FUZZ_TIMEOUT:-30}"
    CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=Release -DVAELMARK_FUZZ=ON \
      -DVAELMARK_TESTS=OFF -DVAELMARK_BENCH=OFF -DVAELMARK_CONTENT=OFF
    cmake --build "$fuzz_build" -j "$jobs" --target fuzz_targets
    "$fuzz_build/bin/fuzz_seeds" "$root/Quorlin" "$root/fuzz/seeds" "$fuzz_build/seeds"
    mkdir -p "$fuzz_build/findings"
    targets=(level archetypes navmesh bank emitter)
    # As many targets at once as there are cores; each runs for the full time.
    run_target() {
      local target="$1" corpus="$fuzz_build/corpus/$1" log="$fuzz_build/fuzz_$1.log"
      mkdir -p "$corpus"
      # The game's own report lines go to standard output: closed, so the fuzzer's report stays readable.
      # An input that runs for half a minute is a finding too: a player would see the game hang on it.
      # (On a machine busy with other work, raise VAELMARK_FUZZ_TIMEOUT.)
      local status=0
      ALSOFT_DRIVERS=null "$fuzz_build/bin/fuzz_$target" -max_total_time="$seconds" -timeout="$hang" \
        -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$fuzz_build/findings/$target-" \
        "$corpus" "$fuzz_build/seeds/$target" >"$log" 2>&1 || status=$?
      echo "$status" >"$log.status"
    }
    echo "Fuzzing ${targets[*]} for $seconds s each, $jobs at a time"
    running=0
    for target in "${targets[@]}"; do
      if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
      fi
      run_target "$target" &
      running=$((running + 1))
    done
    wait || true
    failed=()
    for target in "${targets[@]}"; do
      log="$fuzz_build/fuzz_$target.log"
      runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
      if [ "$(cat "$log.status" 2>/dev/null)" = 0 ]; then
        echo "fuzz_$target: ${runs:-?} executions in $seconds s, clean"
      else
        failed+=("$target")
        tail -n 40 "$log"
        echo "fuzz_$target: ${runs:-?} executions, FAILED (log $log, inputs in $fuzz_build/findings/)"
      fi
    done
    if [ "${#failed[@]}" -gt 0 ]; then
      echo "fuzzing found faults in: ${failed[*]}" >&2
      exit 1
    fi
    ;;
  *)
    echo "usage: $0 play|test|bench|fuzz" >&2
    exit 2
    ;;
esac
