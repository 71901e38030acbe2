#!/usr/bin/env bash
# Sets up, builds (Release, and Debug with AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test in both builds, then a short fuzzing run and the web test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

build() {  # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -DSANTIYE_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

build build/release -DCMAKE_BUILD_TYPE=Release
build build/asan -DCMAKE_BUILD_TYPE=Debug -DSANTIYE_SANITIZE=ON -DSANTIYE_BENCH=OFF

# Render tests draw offscreen; no display is needed.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

status=0
for dir in build/release build/asan; do
  echo "== tests in $dir =="
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure --timeout 600 || status=1
done

# Fuzzing: every harness of tests/fuzz for a minute on seeds made from the shipped files, side by
# side, in a clang build of its own (build/fuzz). Long runs: see scripts/fuzz.sh.
echo "== fuzz =="
bash scripts/fuzz.sh || status=1

# The web build, played in headless Chromium (builds its libraries into .cache/web on the first run).
echo "== web test =="
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
bash scripts/web-test.sh || status=1
exit $status
