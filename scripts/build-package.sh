#!/usr/bin/env bash
# Builds the Debian package from a Release build of this tree:
#
#   scripts/build-package.sh
#
# Installs what is missing, configures and builds build-package/ (Release, no tests), packs
# build-package/package/pellora_<version>_<arch>.deb and checks it with lintian
# (scripts/pack-deb.sh). Install it with `apt-get install ./build-package/package/pellora_*.deb`.
# Environment: PELLORA_CMAKE_ARGS adds configure options (the deployment settings of the
# README).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh

phase packages scripts/install-deps.sh
build_dir=build-package
phase configure cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLORA_BUILD_TESTS=OFF ${PELLORA_CMAKE_ARGS:-}
phase build cmake --build "$build_dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(($(nproc) + 2))}"
phase pack scripts/pack-deb.sh "$build_dir"
