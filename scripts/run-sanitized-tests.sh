#!/usr/bin/env bash
# Builds a separate tree with AddressSanitizer and UBSan (LeakSanitizer on) and runs the
# whole suite under it. Leaks inside Qt, GLib or fontconfig themselves are suppressed by
# tests/sanitizer/lsan.supp; anything else fails its test.
# Usage: scripts/run-sanitized-tests.sh [-jN] [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=2
if [[ ${1:-} == -j* ]]; then
  jobs=${1#-j}
  shift
fi

build_dir=${PELLORA_ASAN_BUILD_DIR:-build-asan}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLORA_SANITIZE=ON
cmake --build "$build_dir" -j"$jobs"

export QT_QPA_PLATFORM=offscreen
# Slow unwinding on malloc: Qt is built without frame pointers, and suppressions match
# frames deep in its stacks.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=0:strict_init_order=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=1"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The reader client drives a whole sanitized app, which runs several times slower: its
# deadlines stretch with it.
export READER_CLIENT_WAIT_SCALE=${READER_CLIENT_WAIT_SCALE:-4}
cd "$build_dir"
ctest --output-on-failure -j"$jobs" "$@"
