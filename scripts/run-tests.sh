#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite headless (every
# fuzz target among it, replaying its seeds). Prints the wall time of each phase at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh

phase packages scripts/install-deps.sh

build_dir=${PELLORA_BUILD_DIR:-build}
phase configure cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug ${PELLORA_CMAKE_ARGS:-}
# Ninja's own default, but counted from the processors this script may run on: Ninja counts
# the whole machine's, too many jobs for a share of it given by CPU affinity (taskset).
phase build cmake --build "$build_dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(($(nproc) + 2))}"

export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
phase test ctest --output-on-failure -j"$(nproc)"
