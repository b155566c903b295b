#!/usr/bin/env bash
# Runs the app against the sample backend on loopback, for development.
#
#   scripts/run-app.sh [app arguments...]
#
# Installs missing dependencies, configures (unless build/ already is) and builds (Debug)
# into build/, starts build/tools/sample-backend/pellora-sample-backend on a free 127.0.0.1
# port, and runs build/src/pellora --api-base-url <that URL> with the given arguments. The backend is
# stopped when the app exits (or the script is interrupted). The backend's request log
# goes to build/sample-backend.log. Works from any directory.
#
# Environment: PELLORA_SAMPLE_BACKEND_PORT picks a fixed port (default 0: any free port).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh

# A configured Debug tree is built as it is: its build re-runs CMake by itself when a CMake
# file or a source folder's list of files changed; configuring again would only cost seconds.
if [ -f build/build.ninja ] && grep -qx 'CMAKE_BUILD_TYPE:STRING=Debug' build/CMakeCache.txt; then
  :
elif [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug
fi
cmake --build build --target pellora pellora-sample-backend

backend=build/tools/sample-backend/pellora-sample-backend
app=build/src/pellora
backend_out=$(mktemp -t pellora-sample-backend.XXXXXX)
backend_pid=""

cleanup() {
  if [ -n "$backend_pid" ] && kill -0 "$backend_pid" 2>/dev/null; then
    kill "$backend_pid" 2>/dev/null || true
    wait "$backend_pid" 2>/dev/null || true
  fi
  rm -f "$backend_out"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

"$backend" --port "${PELLORA_SAMPLE_BACKEND_PORT:-0}" --voice-peer >"$backend_out" 2>build/sample-backend.log &
backend_pid=$!

# Wait (up to 10 s) for "pellora-sample-backend listening on http://127.0.0.1:PORT".
prefix="pellora-sample-backend listening on "
url=""
for _ in $(seq 1 100); do
  line=$(grep -m1 "^$prefix" "$backend_out" || true)
  if [ -n "$line" ]; then
    url=${line#"$prefix"}
    break
  fi
  if ! kill -0 "$backend_pid" 2>/dev/null; then
    echo "run-app: the sample backend exited early; see build/sample-backend.log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$url" ]; then
  echo "run-app: the sample backend did not report its address in time" >&2
  exit 1
fi
echo "run-app: sample backend at $url (log: build/sample-backend.log)" >&2

set +e
"$app" --api-base-url "$url" "$@"
status=$?
set -e
exit "$status"
