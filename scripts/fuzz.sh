#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang (build/fuzz) and runs each of them on a
# seed corpus made from the shipped files.
#
#   bash scripts/fuzz.sh                      # every harness for 60 s, side by side (CI)
#   FUZZ_SECONDS=600 bash scripts/fuzz.sh     # longer
#   FUZZ_RUNS=1000000 bash scripts/fuzz.sh fuzz_scene   # a long run: one harness, a number of inputs
#
# A crash, a hang over 1 s, a leak or memory past 2 GB fails the run; the input that did it is kept
# as build/fuzz/findings/<harness>/crash-* (or timeout-*, leak-*, oom-*) and the log beside it.
# FUZZ_BUILD_DIR picks another build folder than build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."

harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(fuzz_scene fuzz_input_script fuzz_store fuzz_model)
seconds=${FUZZ_SECONDS:-60}
runs=${FUZZ_RUNS:-}
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
out=${FUZZ_BUILD_DIR:-build/fuzz}

cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DSANTIYE_FUZZ=ON -DSANTIYE_BENCH=OFF >/dev/null
cmake --build "$out" -j"$jobs" --target "${harnesses[@]}"

python3 tools/fuzz/make_corpus.py "$out/seeds"

declare -A corpus=([fuzz_scene]=scene [fuzz_input_script]=input_script [fuzz_store]=store [fuzz_model]=model)
# Inputs longer than this are cut (the two largest shipped scenes and the shipped models are; every
# prefab fits, and so does the small model made for the corpus).
declare -A max_len=([fuzz_scene]=131072 [fuzz_input_script]=65536 [fuzz_store]=65536 [fuzz_model]=65536)
pids=()
for h in "${harnesses[@]}"; do
  seeds=$out/seeds/${corpus[$h]}
  work=$out/corpus/$h
  findings=$out/findings/$h
  mkdir -p "$work" "$findings"
  limit=(-max_total_time="$seconds")
  [ -n "$runs" ] && limit=(-runs="$runs")
  # New inputs go to the working corpus; the seeds stay as they were made.
  # Leaks are findings here, whatever the test command sets for the other builds.
  ASAN_OPTIONS=detect_leaks=1 \
    "$out/tests/fuzz/$h" "$work" "$seeds" "${limit[@]}" -max_len="${max_len[$h]}" -timeout=1 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$findings/log.txt" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!harnesses[@]}"; do
  h=${harnesses[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz: $h: $(grep -E '^stat::number_of_executed_units' "$out/findings/$h/log.txt" | awk '{print $2}') inputs, no finding"
  else
    echo "fuzz: $h FAILED; see $out/findings/$h/log.txt:"
    grep -E 'ERROR|SUMMARY|Test unit written' "$out/findings/$h/log.txt" | head -5
    status=1
  fi
done
exit $status
