#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every one of them once, then prints the summary
# table of bench/README.md ("Where each goal stands") from what they printed.
#
#   scripts/run-benchmarks.sh [build dir=build-release]
#
# Each tool's whole output goes to <build dir>/bench-results/<tool>.txt. Figures are only
# worth comparing from a calm machine (load average under 2): the script prints the load
# before and after. Takes about a quarter of an hour once built.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir=${1:-build-release}

scripts/install-deps.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLORA_BUILD_BENCHMARKS=ON \
      -DPELLORA_BUILD_TESTS=OFF -DPELLORA_ALLOW_BASE_URL_OVERRIDE=ON >/dev/null
cmake --build "$build_dir"

results="$build_dir/bench-results"
rm -rf "$results"
mkdir -p "$results"
# Every window on the same stated screen, the test desktop's (a 1920 x 1200 one first).
export QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/offscreen-desktop.json"
bench="$build_dir/bench"

load_before=$(cut -d' ' -f1 /proc/loadavg)

# name, then the command; a tool that fails leaves its output and the run goes on.
run() {
  local name=$1
  shift
  echo "running $name" >&2
  if ! "$@" >"$results/$name.txt" 2>"$results/$name.err"; then
    echo "  $name failed (exit $?); see $results/$name.err" >&2
  fi
}

run bench_job_feed_decode "$bench/bench_job_feed_decode"
run bench_apiclient "$bench/bench_apiclient"
run bench_store_writes "$bench/bench_store_writes"
run bench_chat_stream "$bench/bench_chat_stream"
run bench_description_layout "$bench/bench_description_layout"
run bench_signin_window "$bench/bench_signin_window" 10
run bench_voice_orb "$bench/bench_voice_orb" 10 --software
run bench_idle_sections "$bench/bench_idle_sections" 10
run bench_input_to_frame "$bench/bench_input_to_frame" 30
run bench_job_list_scroll "$bench/bench_job_list_scroll"
run bench_company_list "$bench/bench_company_list"
run bench_chat_timeline "$bench/bench_chat_timeline"
run measure-startup bench/measure-startup.sh "$build_dir" 10
run leak_growth "$bench/leak_growth" 1000 5 250

load_after=$(cut -d' ' -f1 /proc/loadavg)
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
dirty=$(git status --porcelain --untracked-files=no 2>/dev/null | grep -q . && echo ", with uncommitted changes" || true)

echo
echo "$(date -u +%Y-%m-%d), commit $commit$dirty, $(nproc) threads, load average $load_before before and $load_after after"
echo
python3 bench/summarize.py "$results"
