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
. "$(dirname "$0")/headless-x.sh"
require Xvfb dbus-run-session dbus-daemon /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-gtk
scratch=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' INT TERM

start_xvfb 1280x800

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
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORMTHEME DISPLAY="$display" QT_QPA_PLATFORM=xcb \
  HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
  XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime" \
  dbus-run-session --config-file="$scratch/bus.conf" -- "$@"
