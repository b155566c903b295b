#!/usr/bin/env bash
# Start-up beside its floor: launches `pellora --startup-time` and the bare Qt Quick window
# of the same size (bench_startup_bare) in turn, `runs` times each, and prints the median
# time from launch to the first finished frame of each and their ratio (goal <= 1.5).
#
#   bench/measure-startup.sh [build dir, default build-rel] [runs, default 10]
#
# The build must be a developer build with the benchmarks, in Release:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLORA_BUILD_BENCHMARKS=ON \
#         -DPELLORA_BUILD_TESTS=OFF -DPELLORA_ALLOW_BASE_URL_OVERRIDE=ON
#   ninja -C build-rel -j2 pellora bench_startup_bare
# Both run offscreen with the software renderer unless QT_QPA_PLATFORM / QT_QUICK_BACKEND
# say otherwise, and with a scratch home, so the user's settings are neither read nor written.
set -euo pipefail

build=${1:-build-rel}
runs=${2:-10}
app="$build/src/pellora"
bare="$build/bench/bench_startup_bare"
for program in "$app" "$bare"; do
  [ -x "$program" ] || { echo "missing $program (see the build lines at the top of $0)" >&2; exit 2; }
done

scratch=$(mktemp -d -t pellora-startup.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
       XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" QT_QUICK_BACKEND="${QT_QUICK_BACKEND:-software}"

# Milliseconds from launch to the first finished frame the program reports.
launch_to_first_frame() {
  local start line frame
  start=$(date +%s%N)
  line=$("$@" 2>/dev/null | grep -m1 '^first frame at ') || { echo "no first frame from $1" >&2; exit 1; }
  frame=$(sed -E 's/^first frame at ([0-9]+) ns.*/\1/' <<<"$line")
  echo $(( (frame - start) / 1000 ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

app_times=() bare_times=()
for ((i = 0; i < runs; ++i)); do
  bare_times+=("$(launch_to_first_frame "$bare")")
  app_times+=("$(launch_to_first_frame "$app" --startup-time)")
done
app_median=$(printf '%s\n' "${app_times[@]}" | median)
bare_median=$(printf '%s\n' "${bare_times[@]}" | median)
awk -v a="$app_median" -v b="$bare_median" -v n="$runs" 'BEGIN {
  printf "pellora first frame: %.1f ms (median of %d)\n", a / 1000, n
  printf "bare window first frame: %.1f ms (median of %d)\n", b / 1000, n
  printf "startup / bare window = %.2f\n", a / b
}'
