#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the game with its content, then plays it or runs the tests.
#   bash tools/setup.sh play    build and start the game
#   bash tools/setup.sh test    build and run the whole test suite (headless, under Xvfb)
#   bash tools/setup.sh bench   build and run every benchmark (headless, under Xvfb)
#   bash tools/setup.sh package build the Debian package (cpack -G DEB in build/) and check its file list
#                               and dependencies
#   bash tools/setup.sh format  check that every C++ file of the tree is as .clang-format lays it out
#                               (FIX=1: lay them out so)
#   bash tools/setup.sh fuzz    build the fuzz targets (clang, build-fuzz/) and fuzz each one over its corpus
#                               in libFuzzer's fork mode, which can run for hours; findings land in
#                               build-fuzz/findings/. Set in the environment:
#     VAELMARK_FUZZ_SECONDS=600      how long each target runs
#     VAELMARK_FUZZ_JOBS=<cores>     how many cores to use in all (targets run side by side, each with its
#                                    share of the cores as fork workers)
#     VAELMARK_FUZZ_TARGETS="level archetypes navmesh bank emitter"   which targets to run
#     VAELMARK_FUZZ_KEEP_GOING=1     go on past a finding (-ignore_crashes, timeouts and out-of-memory too)
#                                    and report them all at the end; otherwise the first one stops its target
#     VAELMARK_FUZZ_TIMEOUT=30       seconds after which one input counts as a hang
#     VAELMARK_FUZZ_RUNS=N           instead: the repeatable run CI uses, N inputs per target from a fixed
#                                    seed (VAELMARK_FUZZ_SEED, default 1), one process each, address-space
#                                    randomisation and comparison-guided mutation off, then three seconds
#                                    of fork mode per target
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
  xdotool dpkg-dev appstream desktop-file-utils
)

# Only the fuzz targets need clang and its runtime (libFuzzer and the sanitizers).
fuzz_packages=(clang libclang-rt-14-dev)
# The layout check's own tool; its version is pinned, as another version lays some lines out otherwise.
format_packages=(clang-format-14)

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

if [ "$mode" = format ]; then
  install_missing "${format_packages[@]}"
  cd "$root"
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
  if [ "${FIX:-0}" = 1 ]; then
    clang-format-14 -i "${files[@]}"
    exit 0
  fi
  clang-format-14 --dry-run --Werror "${files[@]}" || {
    echo "Some files are not laid out as .clang-format says: FIX=1 bash tools/setup.sh format lays them out"
    exit 1
  }
  echo "Layout checked: ${#files[@]} files"
  exit 0
fi

install_missing "${packages[@]}"
# CI builds with warnings as errors (CI=true, as CI services set it).
werror=OFF
if [ "${CI:-}" = true ]; then werror=ON; fi
if [ "$mode" = fuzz ]; then
  install_missing "${fuzz_packages[@]}"
else
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVAELMARK_WERROR="$werror"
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
  package)
    cd "$build"
    rm -f vaelmark_*.deb
    cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
    deb="$(ls vaelmark_*_"$(dpkg --print-architecture)".deb)"
    dpkg-deb -c "$deb" >deb-files.txt
    for f in ./usr/bin/vaelmark "./usr/share/vaelmark/json files/Archetypes.json" \
      "./usr/share/vaelmark/json files/texture_paths.txt" "./usr/share/vaelmark/music/Desktop/Master Bank.bank" \
      ./usr/share/applications/vaelmark.desktop ./usr/share/metainfo/io.github.vaelmark.Vaelmark.metainfo.xml \
      ./usr/share/icons/hicolor/64x64/apps/vaelmark.png ./usr/share/icons/hicolor/128x128/apps/vaelmark.png \
      ./usr/share/icons/hicolor/256x256/apps/vaelmark.png; do
      grep -Fq " $f" deb-files.txt || { echo "$deb lacks $f"; exit 1; }
    done
    if grep -Eq 'output\.json|new_particle\.json|\.part$' deb-files.txt; then
      echo "$deb carries the player's files"; exit 1
    fi
    depends="$(dpkg-deb -f "$deb" Depends)"
    for lib in libsdl2 libsdl2-image libglew libjsoncpp libopenal libsndfile1 libpng16 librecast1; do
      echo "$depends" | grep -q "$lib" || { echo "$deb does not depend on $lib: $depends"; exit 1; }
    done
    echo "$deb: $(wc -l <deb-files.txt) entries; Depends: $depends"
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
    fuzz_jobs="${VAELMARK_FUZZ_JOBS:-$jobs}"
    keep_going="${VAELMARK_FUZZ_KEEP_GOING:-0}"
    runs="${VAELMARK_FUZZ_RUNS:-}"
    seed="${VAELMARK_FUZZ_SEED:-1}"
    read -r -a targets <<<"${VAELMARK_FUZZ_TARGETS:-level archetypes navmesh bank emitter}"
    CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=Release -DVAELMARK_FUZZ=ON \
      -DVAELMARK_TESTS=OFF -DVAELMARK_BENCH=OFF -DVAELMARK_CONTENT=OFF
    cmake --build "$fuzz_build" -j "$fuzz_jobs" --target fuzz_targets
    "$fuzz_build/bin/fuzz_seeds" "$root/Quorlin" "$root/fuzz/seeds" "$fuzz_build/seeds"
    mkdir -p "$fuzz_build/findings"
    # The runs below name the targets, seeds and corpora relative to the root, as a person typing them
    # would: a target that changed its working folder would lose them, and every fork worker with them.
    cd "$root"
    fb="build-fuzz"
    # The game's own report lines go to standard output: closed, so the fuzzer's report stays readable.
    common=(-timeout="$hang" -close_fd_mask=1)

    # Same inputs on every machine: a fixed seed and count, no address-space randomisation, and no
    # mutations from the values the code compares (-use_cmp=0). Addresses reach both the coverage and
    # those values, and they move with the randomisation and with the lengths of the paths and the
    # environment, so either would change the inputs made from one machine or folder to the next.
    no_aslr=()
    if setarch "$(uname -m)" -R true 2>/dev/null; then no_aslr=(setarch "$(uname -m)" -R); fi
    seeded_run() {
      local target="$1" corpus="$fb/seeded-corpus/$1" log="$fb/fuzz_$1.log"
      rm -rf "$corpus"
      mkdir -p "$corpus"
      local status=0
      "${no_aslr[@]}" env ALSOFT_DRIVERS=null "$fb/bin/fuzz_$target" -seed="$seed" -runs="$runs" -use_cmp=0 "${common[@]}" \
        -print_final_stats=1 -artifact_prefix="$fb/findings/$target-" "$corpus" "$fb/seeds/$target" >"$log" 2>&1 ||
        status=$?
      echo "$status" >"$log.status"
    }
    # How many inputs a run has written under an artifact prefix.
    written() { find "$(dirname "$1")" -maxdepth 1 -type f -name "$(basename "$1")*" 2>/dev/null | wc -l; }
    # The long run: fork mode, each worker a process of its own, so that going on past findings a crash,
    # hang or leak ends one worker and not the run.
    fork_run() {
      local target="$1" forks="$2" time="$3" corpus="$4" artifacts="$5" keep="$6" log="$7"
      mkdir -p "$corpus"
      local past=(-ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
      if [ "$keep" = 1 ]; then past=(-ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1); fi
      local status=0 before
      before="$(written "$artifacts")"
      ALSOFT_DRIVERS=null "$fb/bin/fuzz_$target" -fork="$forks" "${past[@]}" -max_total_time="$time" "${common[@]}" \
        -artifact_prefix="$artifacts" "$corpus" "$fb/seeds/$target" >"$log" 2>&1 || status=$?
      # Going on past findings, the exit code is only that of the last worker: the inputs written count.
      echo "$status" >"$log.status"
      echo $(($(written "$artifacts") - before)) >"$log.found"
    }
    # Runs "$@ TARGET" for every target, at most $1 at once.
    each_target() {
      local at_once="$1" running=0
      shift
      for target in "${targets[@]}"; do
        if [ "$running" -ge "$at_once" ]; then
          wait -n || true
          running=$((running - 1))
        fi
        "$@" "$target" &
        running=$((running + 1))
      done
      wait || true
    }
    # Executions from a target's log: the single-process final stats, or the fork parent's last progress
    # line ("#RUNS: cov: ...").
    executions() {
      local log="$fb/fuzz_$1.log" n
      n="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
      [ -n "$n" ] || n="$(sed -n 's/^#\([0-9][0-9]*\): cov:.*/\1/p' "$log" | tail -n 1)"
      echo "${n:-0}"
    }

    failed=()
    if [ -n "$runs" ]; then
      echo "Fuzzing ${targets[*]}: $runs inputs each from seed $seed, $fuzz_jobs at a time" \
        "${no_aslr[*]:+(address-space randomisation off)}"
      each_target "$fuzz_jobs" seeded_run
      for target in "${targets[@]}"; do
        log="$fb/fuzz_$target.log"
        if [ "$(cat "$log.status" 2>/dev/null)" = 0 ]; then
          echo "fuzz_$target: $(executions "$target") executions, clean"
        else
          failed+=("$target")
          tail -n 40 "$log"
          echo "fuzz_$target: $(executions "$target") executions, FAILED (log $log, inputs in $fb/findings/)"
        fi
      done
      # Fork mode works from any folder: each target forks a worker for a few seconds, going on past
      # anything it meets (that is the long run's business); the worker must have read the seeds and run.
      echo "Fork mode: ${targets[*]} for 3 s each"
      rm -rf "$fb/fork-check"
      fork_check() { fork_run "$1" 1 3 "$fb/fork-check/$1" "$fb/fork-check/$1-" 1 "$fb/fuzz_$1.fork.log"; }
      each_target "$fuzz_jobs" fork_check
      for target in "${targets[@]}"; do
        log="$fb/fuzz_$target.fork.log"
        loaded="$(sed -n 's/^INFO: -fork=1: \([0-9]*\) seed inputs.*/\1/p' "$log")"
        ran="$(sed -n 's/^#\([0-9][0-9]*\): cov:.*/\1/p' "$log" | tail -n 1)"
        if [ "${loaded:-0}" -gt 0 ] && [ "${ran:-0}" -gt 0 ]; then
          echo "fuzz_$target -fork: ${loaded} seeds, $ran executions"
        else
          failed+=("$target -fork")
          tail -n 20 "$log"
          echo "fuzz_$target -fork: the workers did not run (log $log)"
        fi
      done
    else
      at_once=$((fuzz_jobs < ${#targets[@]} ? fuzz_jobs : ${#targets[@]}))
      at_once=$((at_once > 0 ? at_once : 1))
      forks=$((fuzz_jobs / at_once > 0 ? fuzz_jobs / at_once : 1))
      past="the first finding stops a target"
      if [ "$keep_going" = 1 ]; then past="going on past findings"; fi
      echo "Fuzzing ${targets[*]} for $seconds s each in fork mode: $at_once at a time, fork workers per target: $forks, $past"
      long_run() { fork_run "$1" "$forks" "$seconds" "$fb/corpus/$1" "$fb/findings/$1-" "$keep_going" "$fb/fuzz_$1.log"; }
      each_target "$at_once" long_run
      for target in "${targets[@]}"; do
        log="$fb/fuzz_$target.log"
        status="$(cat "$log.status" 2>/dev/null || echo '?')"
        found="$(cat "$log.found" 2>/dev/null || echo '?')"
        if [ "$keep_going" = 1 ]; then status=0; fi
        if [ "$status" = 0 ] && [ "$found" = 0 ]; then
          echo "fuzz_$target: $(executions "$target") executions in $seconds s, clean"
          continue
        fi
        failed+=("$target")
        grep -E '^(==[0-9]+==ERROR|\*\*\*|SUMMARY|ALARM|INFO: found|artifact_prefix)' "$log" | tail -n 40 || true
        if [ "$status" = 0 ]; then
          what="$found findings, FAILED"
        else
          what="stopped at a finding (exit $status), FAILED"
        fi
        echo "fuzz_$target: $(executions "$target") executions, $what (log $log, inputs in $fb/findings/)"
      done
    fi
    echo "Replay a finding: $fb/bin/fuzz_NAME FILE"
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
