#!/usr/bin/env bash
# Packs the Debian package from a build tree that is already built, and checks it:
#
#   scripts/pack-deb.sh [BUILD_DIR]      (default: build)
#
# Writes BUILD_DIR/package/pellora_<version>_<arch>.deb with CPack (cmake/DebianPackage.cmake),
# prints its control fields and runs lintian over it; fails on any lintian error. Both
# scripts/build-package.sh (a Release build) and .ci/run (the test build) pack through here.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
rm -rf "$build_dir/package"
cpack --config "$build_dir/CPackConfig.cmake" -G DEB >"$build_dir/cpack.log" 2>&1 || {
  cat "$build_dir/cpack.log" >&2
  exit 1
}
deb=$(ls "$build_dir"/package/pellora_*.deb)
dpkg-deb --field "$deb" Package Version Architecture Installed-Size Depends Recommends
# lintian's profile is Debian's; --fail-on error leaves warnings as warnings.
lintian --fail-on error --info "$deb"
echo "$deb"
