#!/bin/sh
# Runs a test binary inside a private session bus with a throw-away gnome-keyring, so that it
# talks to a real Secret Service without touching the user's keyring. When neither can start,
# the test still runs and is told why, so that it skips instead of failing.
test_binary="$1"
shift

unavailable() {
  reason="$1"
  shift
  PELLORA_SECRET_SERVICE_UNAVAILABLE="$reason" exec "$test_binary" "$@"
}

command -v dbus-run-session >/dev/null 2>&1 || unavailable "dbus-run-session is not installed" "$@"
command -v gnome-keyring-daemon >/dev/null 2>&1 || unavailable "gnome-keyring-daemon is not installed" "$@"
dbus-run-session -- true >/dev/null 2>&1 || unavailable "dbus-run-session cannot start a session bus" "$@"

home=$(mktemp -d) || unavailable "no temporary directory for the keyring" "$@"
trap 'rm -rf "$home"' EXIT INT TERM
mkdir -p "$home/run" "$home/data" "$home/config" "$home/cache"
chmod 700 "$home/run"

HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" \
XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
dbus-run-session -- sh -c '
  if ! printf %s pellora-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; then
    export PELLORA_SECRET_SERVICE_UNAVAILABLE="gnome-keyring-daemon did not start"
  fi
  "$@"
' sh "$test_binary" "$@"
