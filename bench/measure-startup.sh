#!/usr/bin/env bash
# Start-up beside its floor, in turn `runs` times each, printing the median time from launch
# to the first finished frame of each and their ratios:
#   - the bare Qt Quick window of the same size (bench_startup_bare), the floor;
#   - `pellora --startup-time` signed out: the sign-in window (goal <= 1.5 x the floor), talking
#     to the sample backend on loopback like the signed-in start (the sign-in window asks the
#     service whether it is in maintenance as it opens; with the built-in origin that went
#     to the network);
#   - the application signed in (bench_startup_signed_in: AppMain with the sample account's
#     sign-in in its keychain) against the sample backend on loopback, up to the first frame
#     that shows the main window (faded in past nothing) with the feed's first page in place
#     of its placeholders (goal <= 2 x the floor). One launch first, not counted, leaves the
#     settings a returning user has;
#   - beside them, the least window of the app's kind: a Qt Quick Controls window holding one
#     line of text in the app's font, shown by a binary linked and loaded as `pellora` is
#     (bench_startup_bare_linked), which no window of ours can start quicker than.
#
#   bench/measure-startup.sh [build dir, default build-release] [runs, default 10] [port, default 18744]
#
# The build must be a developer build with the benchmarks, in Release:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLORA_BUILD_BENCHMARKS=ON \
#         -DPELLORA_BUILD_TESTS=OFF -DPELLORA_ALLOW_BASE_URL_OVERRIDE=ON
#   ninja -C build-release -j2 pellora bench_startup_bare bench_startup_bare_linked bench_startup_signed_in \
#         pellora-sample-backend
# All run offscreen on the test desktop's screens with the software renderer unless
# QT_QPA_PLATFORM / QT_QUICK_BACKEND say otherwise, and with a scratch home, so the user's
# settings are neither read nor written.
set -euo pipefail

build=${1:-build-release}
runs=${2:-10}
port=${3:-18744}
app="$build/src/pellora"
bare="$build/bench/bench_startup_bare"
linked="$build/bench/bench_startup_bare_linked"
signed_in="$build/bench/bench_startup_signed_in"
backend="$build/tools/sample-backend/pellora-sample-backend"
for program in "$app" "$bare" "$linked" "$signed_in" "$backend"; do
  [ -x "$program" ] || { echo "missing $program (see the build lines at the top of $0)" >&2; exit 2; }
done

scratch=$(mktemp -d -t pellora-startup.XXXXXX)
backend_pid=
trap '[ -n "$backend_pid" ] && kill "$backend_pid"; rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
       XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# On the test desktop's screens (a 1920 x 1200 one first), where every build's main window
# opens at its own size: on the offscreen platform's default 800 x 800 screen the window
# size rule cuts the main window to the screen, so builds with and without it drew windows
# of different sizes.
screens="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/offscreen-desktop.json"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen:configfile=$screens}" QT_QUICK_BACKEND="${QT_QUICK_BACKEND:-software}"
echo "platform: $QT_QPA_PLATFORM"

# Microseconds from launch to the first finished frame the program reports. The steps it
# reports on the way ("step <name> at <ns> ns": its entry to main, the application made,
# the QML engine made, the window created, each frame swapped) are appended to the file
# $steps_file as "<name> <microseconds from launch>", the nth frame named frame<n>.
launch_to_first_frame() {
  local start output frame
  start=$(date +%s%N)
  output=$("$@" 2>/dev/null) || true
  grep -q '^first frame at ' <<<"$output" || { echo "no first frame from $1" >&2; exit 1; }
  frame=$(sed -nE 's/^first frame at ([0-9]+) ns.*/\1/p' <<<"$output" | head -n1)
  [ -n "${steps_file:-}" ] && awk -v start="$start" '
    /^step / { name = $2; if (name == "frame") name = "frame" (++frames); print name, int(($4 - start) / 1000) }
  ' <<<"$output" >>"$steps_file"
  echo $(( (frame - start) / 1000 ))
}

# The median of each step in a steps file, in the order the steps first came.
step_medians() {
  awk '{ if (!($1 in n)) order[++count] = $1; v[$1, ++n[$1]] = $2 }
       END { for (i = 1; i <= count; ++i) { s = order[i]; print s, n[s]; for (j = 1; j <= n[s]; ++j) print v[s, j] } }' "$1" |
  while read -r name count; do
    values=()
    for ((j = 0; j < count; ++j)); do read -r value; values+=("$value"); done
    printf '  %-22s %8.1f ms (%d runs)\n' "$name" "$(printf '%s\n' "${values[@]}" | median | awk '{ print $1 / 1000 }')" "$count"
  done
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

least_window='import QtQuick; import QtQuick.Controls.Basic
ApplicationWindow { width: 1200; height: 800; visible: true
  Text { x: 40; y: 40; text: "Sign in to Pellora"; font.family: "Inter"; font.pixelSize: 15 } }'

launch_to_first_frame "$signed_in" --api-base-url "$base_url" --startup-time >/dev/null
app_times=() bare_times=() signed_in_times=() least_times=()
for ((i = 0; i < runs; ++i)); do
  bare_times+=("$(steps_file="$scratch/steps.bare" launch_to_first_frame "$bare")")
  least_times+=("$(launch_to_first_frame "$linked" "$least_window")")
  app_times+=("$(steps_file="$scratch/steps.app" launch_to_first_frame "$app" --api-base-url "$base_url" --startup-time)")
  signed_in_times+=("$(steps_file="$scratch/steps.signed-in" launch_to_first_frame "$signed_in" --api-base-url "$base_url" --startup-time)")
done
app_median=$(printf '%s\n' "${app_times[@]}" | median)
bare_median=$(printf '%s\n' "${bare_times[@]}" | median)
signed_in_median=$(printf '%s\n' "${signed_in_times[@]}" | median)
least_median=$(printf '%s\n' "${least_times[@]}" | median)
awk -v a="$app_median" -v b="$bare_median" -v s="$signed_in_median" -v l="$least_median" -v n="$runs" 'BEGIN {
  printf "bare window first frame: %.1f ms (median of %d)\n", b / 1000, n
  printf "least window of the app (Controls, one line of text, the app binary): %.1f ms (median of %d)\n", l / 1000, n
  printf "sign-in window first frame: %.1f ms (median of %d)\n", a / 1000, n
  printf "signed-in main window, feed shown: %.1f ms (median of %d)\n", s / 1000, n
  printf "sign-in window / bare window = %.2f (goal <= 1.5)\n", a / b
  printf "signed in / bare window = %.2f (goal <= 2)\n", s / b
  printf "least window of the app / bare window = %.2f\n", l / b
  printf "sign-in window / least window of the app = %.2f (goal <= 1.25)\n", a / l
  printf "signed in / least window of the app = %.2f (goal <= 1.75)\n", s / l
}'
echo "steps from launch, medians (main: loading and static constructors done; application:"
echo "the QGuiApplication made; engine: the QML engine made; main-window-created: the first"
echo "QML file loaded and its window made; frameN: the Nth frame swapped):"
for which in bare app signed-in; do
  echo "$which:"
  [ -s "$scratch/steps.$which" ] && step_medians "$scratch/steps.$which"
done
