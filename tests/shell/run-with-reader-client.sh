#!/bin/sh
# The real app as a screen reader meets it, on a desktop of its own:
#
#   run-with-reader-client.sh APP SAMPLE_BACKEND CLIENT [SHOTS]
#
# An Xvfb screen with openbox, a private session bus with a throw-away gnome-keyring and
# at-spi2-core's accessibility bus (its launcher, which starts the registry), told that a
# screen reader runs. CLIENT (reader-client.py) then starts the sample backend and the app,
# and drives and hears it as a reader does; SHOTS, when given, is where it saves screenshots
# (a file name prefix). Every wait is bounded; everything started here ends with the test.
# KEEP_SCRATCH=DIR keeps a copy of the run's folder (the event log, the trees, the app's log).
set -eu
app=$1
backend=$2
client=$3
shots=${4:-}

. "$(dirname "$0")/headless-x.sh"
# The distribution's Python, which the python3-pyatspi package is for.
python=/usr/bin/python3
require Xvfb dbus-run-session gnome-keyring-daemon openbox xdotool "$python" gdbus \
  /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd
"$python" -c 'import pyatspi' 2>/dev/null || { echo "python3-pyatspi is missing: install it (scripts/install-deps.sh)" >&2; exit 1; }
scratch=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  [ -n "${KEEP_SCRATCH:-}" ] && cp -r "$scratch" "$KEEP_SCRATCH"; rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' INT TERM

start_xvfb 1280x800
mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/runtime"
chmod 700 "$scratch/runtime"
DISPLAY="$display" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" openbox >"$scratch/openbox.log" 2>&1 &
wm=$!

# Inside the session: the keyring, unlocked; the accessibility bus, with a reader said to run
# (as a desktop sets it when Orca starts); then the client, which starts what it drives.
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORMTHEME -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS \
  DISPLAY="$display" QT_QPA_PLATFORM=xcb GSETTINGS_BACKEND=memory NO_AT_BRIDGE= \
  HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
  XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime" \
  dbus-run-session -- sh -c '
    set -eu
    printf %s pellora-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$XDG_RUNTIME_DIR/at-spi.log" 2>&1 &
    gdbus wait --session --timeout 10 org.a11y.Bus
    for property in IsEnabled ScreenReaderEnabled; do
      gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status "$property" "<true>" >/dev/null
    done
    exec "$0" "$@"
  ' "$python" "$client" --app "$app" --backend "$backend" --shots "$shots"
