#!/bin/sh
# Runs a test binary as a client of a real X11 window manager, on a desktop of its own:
#
#   run-under-window-manager.sh SIZE SCALE PANEL test_binary suite [args...]
#
# An Xvfb screen of SIZE (WIDTHxHEIGHT device pixels) on a free display, openbox managing it
# with its stock configuration, and a private session bus; the test runs with Qt's X11
# platform at a scale of SCALE and is told to put up a panel PANEL device pixels tall (0: no
# panel). Everything started here is stopped when the test ends, and the test's own time
# limit bounds it.
set -eu
size=$1
scale=$2
panel=$3
shift 3

. "$(dirname "$0")/headless-x.sh"
require Xvfb openbox dbus-run-session
scratch=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' INT TERM

start_xvfb "$size"

# Its own home, so that no one's openbox configuration or session is read. openbox runs its
# start-up command once it manages the screen: a window mapped before that may go unmanaged.
mkdir -p "$scratch/home" "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" DISPLAY="$display" \
  openbox --sm-disable --startup "sh -c 'echo managing > $scratch/managing'" >"$scratch/openbox.log" 2>&1 &
wm=$!
wait_until "$scratch/managing" "$wm" openbox

status=0
env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" \
  XDG_RUNTIME_DIR="$scratch/runtime" PELLORA_TEST_PANEL_HEIGHT="$panel" \
  dbus-run-session -- "$@" || status=$?
if [ "$status" -ne 0 ] && [ -s "$scratch/openbox.log" ]; then
  echo "openbox said:" >&2
  cat "$scratch/openbox.log" >&2
fi
exit "$status"
