#!/usr/bin/env bash
# The app as a screen reader gets it: the AT-SPI tree of each screen over the sample backend,
# read with pyatspi under Xvfb, on a private session bus with its own accessibility bus.
# A manual check (it needs python3-pyatspi, at-spi2-core, gnome-keyring, xvfb and xdotool):
#
#   tools/atspi-walk/atspi-walk.sh [BUILD_DIR] [DUMP_DIR]
#
# BUILD_DIR (default build) holds src/pellora and tools/sample-backend/pellora-sample-backend.
# Prints one line of figures per screen; DUMP_DIR, when given, gets each screen's tree.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
dump=${2:-}

if [ -z "${PELLORA_ATSPI_INNER:-}" ]; then
  scratch=$(mktemp -d -t pellora-atspi.XXXXXX)
  Xvfb -displayfd 3 -screen 0 1400x900x24 3>"$scratch/display" >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT
  for _ in $(seq 1 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$scratch/display")"
  # A home of its own too: the session's keyring starts there.
  mkdir -p "$scratch/home"
  HOME=$scratch/home PELLORA_ATSPI_INNER=1 PELLORA_ATSPI_SCRATCH=$scratch dbus-run-session -- "$0" "$build" "$dump"
  exit $?
fi

scratch=$PELLORA_ATSPI_SCRATCH
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT

# The accessibility bus, switched on as a desktop does when a screen reader runs.
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" >/dev/null 2>&1 && break
  sleep 0.1
done

# Its own settings, data and keychain folders: nothing of the person running it is read.
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache
# A Secret Service for the session's sign-in: a throwaway default keyring kept in plain text,
# so that no prompt asks for its password.
mkdir -p "$XDG_DATA_HOME/keyrings"
echo -n Default_keyring >"$XDG_DATA_HOME/keyrings/default"
printf '[keyring]\ndisplay-name=Default keyring\nctime=0\nmtime=0\nlock-on-idle=false\nlock-after=false\n' \
  >"$XDG_DATA_HOME/keyrings/Default_keyring.keyring"
gnome-keyring-daemon --foreground --components=secrets >/dev/null 2>&1 &
pids+=($!)

"$build/tools/sample-backend/pellora-sample-backend" --port 0 >"$scratch/backend.out" 2>"$scratch/backend.log" &
pids+=($!)
url=""
for _ in $(seq 1 100); do
  url=$(sed -n 's/^pellora-sample-backend listening on //p' "$scratch/backend.out" | head -1)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "atspi-walk: the sample backend did not start" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
"$build/src/pellora" --api-base-url "$url" >"$scratch/app.log" 2>&1 &
pids+=($!)

if [ -n "${PELLORA_ATSPI_HOLD:-}" ]; then
  # For working on the walk: the session stays up; its bus address is in $scratch/bus.
  echo "$DBUS_SESSION_BUS_ADDRESS $DISPLAY" >"$PELLORA_ATSPI_HOLD"
  sleep infinity
fi
/usr/bin/python3 "$here/atspi_walk.py" ${dump:+--dump "$dump"}
