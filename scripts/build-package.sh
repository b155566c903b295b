#!/usr/bin/env bash
# Builds the Debian package from a Release build of this tree:
#
#   scripts/build-package.sh
#   scripts/build-package.sh --configure-only DIR    (configures DIR as the package build
#                                                     would, and nothing else: for its checks)
#
# Installs what is missing, configures and builds build-package/ (Release, no tests, with
# Debian's hardening flags), packs build-package/package/pellora_<version>_<arch>.deb and
# checks it with lintian (scripts/pack-deb.sh). Install it with
# `apt-get install ./build-package/package/pellora_*.deb`.
# The build makes what the package ships and nothing more: no tests, no benchmarks, and none
# of the loopback servers (their targets are left out of the build of a tree without tests).
# Environment: PELLORA_CMAKE_ARGS adds configure options (the deployment settings of the
# README).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh

# Debian's build flags, with all of its hardening (the app is a network client): stack
# protector, fortified libc calls, format checks, read-only relocations bound at start, PIE.
# CMake takes no preprocessor flags of its own (CPPFLAGS), so they go with the compiler's.
configure() {
  local dir=$1 cxxflags ldflags
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
  ldflags=$(dpkg-buildflags --get LDFLAGS)
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLORA_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
    ${PELLORA_CMAKE_ARGS:-}
}

if [ "${1:-}" = --configure-only ]; then
  configure "$2"
  exit 0
fi

phase packages scripts/install-deps.sh
build_dir=build-package
phase configure configure "$build_dir"
phase build cmake --build "$build_dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(($(nproc) + 2))}"
phase pack scripts/pack-deb.sh "$build_dir"
