#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (in build-fuzz) and runs each for a given
# number of seconds, starting from its seed corpus; prints executions, coverage and
# findings per target. Crashing inputs are kept in build-fuzz/findings/<target>/.
# Usage: scripts/run-fuzzers.sh [-jN] [seconds per target, default 60] [target...]
#        scripts/run-fuzzers.sh [-jN] --build-only      (compile and link them all, run none)
# (The test suite builds every target with g++ and replays its seeds; this is the fuzzing.)
# -jN runs N compile jobs (default: Ninja's) and fuzzes N targets at a time (default: one).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=""
if [[ ${1:-} == -j* ]]; then
  jobs=${1#-j}
  shift
fi
build_only=false
if [ "${1:-}" = --build-only ]; then
  build_only=true
  shift
fi
seconds=${1:-60}
shift || true

scripts/install-deps.sh --fuzz

build_dir=${PELLORA_FUZZ_BUILD_DIR:-build-fuzz}
mkdir -p "$build_dir"
CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLORA_FUZZ=ON \
  -DPELLORA_BUILD_TESTS=OFF > "$build_dir/configure.log"
cmake --build "$build_dir" ${jobs:+-j"$jobs"} --target pellora_fuzzers
$build_only && exit 0

# Every target of fuzz/, unless some were named.
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < "$build_dir/fuzz-targets.txt"
fi

# Runs one target; its log holds libFuzzer's final statistics.
fuzz_one() {
  local t=$1 corpus="$build_dir/corpus/$1" findings="$build_dir/findings/$1"
  mkdir -p "$corpus" "$findings"
  cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  "$build_dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" > "$build_dir/fuzz-$t.log" 2>&1 || true
}

running=0
for t in "${targets[@]}"; do
  [ -x "$build_dir/fuzz/fuzz_$t" ] || { echo "no fuzz target named $t" >&2; exit 2; }
  fuzz_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "${jobs:-1}" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

printf '%-20s %12s %8s %8s %9s\n' target executions cov ft findings
status=0
for t in "${targets[@]}"; do
  log="$build_dir/fuzz-$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  found=$(find "$build_dir/findings/$t" -type f | wc -l)
  # A target that stopped without its final statistics crashed outside an input, or hung.
  grep -q '^stat::number_of_executed_units' "$log" || found=$((found + 1))
  printf '%-20s %12s %8s %8s %9s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$found"
  [ "$found" -eq 0 ] || status=1
done
exit $status
