#!/bin/sh
# The app's start where the session bus takes connections and never answers them (a
# dbus-daemon stopped with SIGSTOP), on an Xvfb screen of its own with Qt's X11 platform:
#
#   run-on-stopped-session-bus.sh APP
#
# - A bus paused for a second as the app starts is a bus: the app waits for its handshake
#   and goes on with it (the bus is not written off, the keyring is not out of reach).
# - The first window shows: `--startup-time` prints its first frame and exits, well within
#   the limit below, and the keyring counts as out of reach.
# - A second launch with a pellora:// address hands it to the running copy and exits before
#   it asks the bus anything or opens the display (it has none: it would abort there).
# Every wait is bounded; everything started here is stopped when the test ends.
set -eu
app=$1

. "$(dirname "$0")/headless-x.sh"
require Xvfb dbus-daemon timeout
scratch=$(mktemp -d)
xvfb=""
bus=""
primary=""
paused=""
cleanup() {
  [ -n "$primary" ] && kill "$primary" 2>/dev/null
  [ -n "$paused" ] && kill "$paused" 2>/dev/null
  # A stopped daemon takes no SIGTERM.
  [ -n "$bus" ] && kill -KILL "$bus" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' INT TERM

start_xvfb 1280x800

mkdir -p "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/runtime" "$scratch/bus"
chmod 700 "$scratch/runtime"
cat >"$scratch/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$scratch/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF
dbus-daemon --config-file="$scratch/bus.conf" --nofork --print-address=3 3>"$scratch/address" \
  >"$scratch/dbus.log" 2>&1 &
bus=$!
wait_until "$scratch/address" "$bus" dbus

run() {
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORMTHEME -u AT_SPI_BUS_ADDRESS DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" \
    XDG_RUNTIME_DIR="$scratch/runtime" DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$scratch/address")" "$@"
}

# The bus paused for a second at the start: the fixture stops it, and goes on with it after a
# second, while the app waits.
kill -STOP "$bus"
status=0
run timeout 30 "$app" --startup-time --api-base-url http://127.0.0.1:1 >"$scratch/paused.out" 2>"$scratch/paused.err" &
paused=$!
sleep 1
kill -CONT "$bus"
wait "$paused" || status=$?
paused=""
if [ "$status" -ne 0 ] || ! grep -q "^first frame at" "$scratch/paused.out"; then
  echo "no first frame on a session bus paused at the start (status $status):" >&2
  cat "$scratch/paused.out" "$scratch/paused.err" >&2
  exit 1
fi
if grep -q "goes on without it\|did not answer" "$scratch/paused.err"; then
  echo "a session bus paused for a second was written off:" >&2
  cat "$scratch/paused.err" >&2
  exit 1
fi

kill -STOP "$bus"

status=0
run timeout 30 "$app" --startup-time --api-base-url http://127.0.0.1:1 >"$scratch/start.out" 2>"$scratch/start.err" \
  || status=$?
if [ "$status" -ne 0 ] || ! grep -q "^first frame at" "$scratch/start.out"; then
  echo "no first frame on a stopped session bus (status $status):" >&2
  cat "$scratch/start.out" "$scratch/start.err" >&2
  exit 1
fi
if ! grep -q "No Secret Service: the session bus did not answer" "$scratch/start.err"; then
  echo "the keyring was not given up on a stopped session bus:" >&2
  cat "$scratch/start.err" >&2
  exit 1
fi

run "$app" --api-base-url http://127.0.0.1:1 >"$scratch/primary.log" 2>&1 &
primary=$!
tries=0
until ls "$scratch/runtime/"*.socket >/dev/null 2>&1; do
  tries=$((tries + 1))
  if [ "$tries" -gt 300 ] || ! kill -0 "$primary" 2>/dev/null; then
    echo "the first copy did not listen:" >&2
    cat "$scratch/primary.log" >&2
    exit 1
  fi
  sleep 0.1
done
status=0
run env -u DISPLAY -u QT_QPA_PLATFORM timeout 10 "$app" --api-base-url http://127.0.0.1:1 \
  "pellora://auth/callback?code=c&state=s" >"$scratch/second.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  echo "the second launch did not hand its address over (status $status):" >&2
  cat "$scratch/second.log" >&2
  exit 1
fi
