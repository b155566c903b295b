#!/bin/sh
# Runs a test binary on a private session bus, so that it never reaches the desktop of the
# person running the tests. When no bus can start, the test runs anyway and skips.
test_binary="$1"
shift
if ! command -v dbus-run-session >/dev/null 2>&1 || ! dbus-run-session -- true >/dev/null 2>&1; then
  PELLORA_SESSION_BUS_UNAVAILABLE="dbus-run-session cannot start a session bus" exec "$test_binary" "$@"
fi
exec dbus-run-session -- "$test_binary" "$@"
