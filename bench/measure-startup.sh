#!/usr/bin/env bash
# Start-up beside its floor, in turn `runs` times each, printing the median time from launch
# to the first finished frame of each and their ratios:
#   - the bare Qt Quick window of the same size (bench_startup_bare), the floor;
#   - `pellora --startup-time` signed out: the sign-in window (goal <= 1.5 x the floor);
#   - the application signed in (bench_startup_signed_in: AppMain with the sample account's
#     sign-in in its keychain) against the sample backend on loopback, up to the main window
#     with the feed's first page in place of its placeholders (goal <= 2 x the floor). One
#     launch first, not counted, leaves the settings a returning user has.
#
#   bench/measure-startup.sh [build dir, default build-rel] [runs, default 10] [port, default 18744]
#
# The build must be a developer build with the benchmarks, in Release:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLORA_BUILD_BENCHMARKS=ON \
#         -DPELLORA_BUILD_TESTS=OFF -DPELLORA_ALLOW_BASE_URL_OVERRIDE=ON
#   ninja -C build-rel -j2 pellora bench_startup_bare bench_startup_signed_in pellora-sample-backend
# All run offscreen with the software renderer unless QT_QPA_PLATFORM / QT_QUICK_BACKEND
# say otherwise, and with a scratch home, so the user's settings are neither read nor written.
set -euo pipefail

build=${1:-build-rel}
runs=${2:-10}
port=${3:-18744}
app="$build/src/pellora"
bare="$build/bench/bench_startup_bare"
signed_in="$build/bench/bench_startup_signed_in"
backend="$build/tools/sample-backend/pellora-sample-backend"
for program in "$app" "$bare" "$signed_in" "$backend"; do
  [ -x "$program" ] || { echo "missing $program (see the build lines at the top of $0)" >&2; exit 2; }
done

scratch=$(mktemp -d -t pellora-startup.XXXXXX)
backend_pid=
trap '[ -n "$backend_pid" ] && kill "$backend_pid"; rm -rf "$scratch"' EXIT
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

"$backend" --port "$port" --quiet >"$scratch/backend.log" 2>&1 &
backend_pid=$!
for ((i = 0; i < 100; ++i)); do
  grep -q listening "$scratch/backend.log" && break
  sleep 0.05
done
grep -q listening "$scratch/backend.log" || { echo "the sample backend did not start on port $port" >&2; exit 1; }
base_url="http://127.0.0.1:$port"

launch_to_first_frame "$signed_in" --api-base-url "$base_url" --startup-time >/dev/null
app_times=() bare_times=() signed_in_times=()
for ((i = 0; i < runs; ++i)); do
  bare_times+=("$(launch_to_first_frame "$bare")")
  app_times+=("$(launch_to_first_frame "$app" --startup-time)")
  signed_in_times+=("$(launch_to_first_frame "$signed_in" --api-base-url "$base_url" --startup-time)")
done
app_median=$(printf '%s\n' "${app_times[@]}" | median)
bare_median=$(printf '%s\n' "${bare_times[@]}" | median)
signed_in_median=$(printf '%s\n' "${signed_in_times[@]}" | median)
awk -v a="$app_median" -v b="$bare_median" -v s="$signed_in_median" -v n="$runs" 'BEGIN {
  printf "bare window first frame: %.1f ms (median of %d)\n", b / 1000, n
  printf "sign-in window first frame: %.1f ms (median of %d)\n", a / 1000, n
  printf "signed-in main window, feed shown: %.1f ms (median of %d)\n", s / 1000, n
  printf "sign-in window / bare window = %.2f (goal <= 1.5)\n", a / b
  printf "signed in / bare window = %.2f (goal <= 2)\n", s / b
}'
