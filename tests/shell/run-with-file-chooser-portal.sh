#!/bin/sh
# Runs a test binary where a desktop's FileChooser portal can answer:
#
#   run-with-file-chooser-portal.sh test_binary suite [args...]
#
# An Xvfb screen on a free display, for the GTK backend's dialogs, and a private session bus
# that starts xdg-desktop-portal (and through it xdg-desktop-portal-gtk) when asked, with a
# home of its own so that no one's settings are read. The bus can start the portal, its GTK
# backend and their permission store, and nothing else: no keyring, and no document portal
# (a FUSE mount, which only sandboxed apps need). The test runs with Qt's X11
# platform. The bus, and with it every portal it started, ends with the test; the X server is
# stopped after it.
set -eu
for tool in Xvfb dbus-run-session dbus-daemon; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing: install it (scripts/install-deps.sh)" >&2
    exit 1
  fi
done
for portal in /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-gtk; do
  if [ ! -x "$portal" ]; then
    echo "$portal is missing: install it (scripts/install-deps.sh)" >&2
    exit 1
  fi
done

scratch=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' INT TERM

# Xvfb writes the display it took to the descriptor once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
tries=0
until [ -s "$scratch/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done

mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/runtime" "$scratch/services"
chmod 700 "$scratch/runtime"
for service in org.freedesktop.portal.Desktop org.freedesktop.impl.portal.desktop.gtk \
               org.freedesktop.impl.portal.PermissionStore; do
  cp "/usr/share/dbus-1/services/$service.service" "$scratch/services/"
done
cat >"$scratch/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$scratch/runtime</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$scratch/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORMTHEME DISPLAY=":$(head -n1 "$scratch/display")" QT_QPA_PLATFORM=xcb \
  HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
  XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime" \
  dbus-run-session --config-file="$scratch/bus.conf" -- "$@"
