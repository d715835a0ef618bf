#!/usr/bin/env bash
# Builds the Debian package servinola_<version>_amd64.deb into the build folder ($1, default build)
# and prints its path on the last line. Install it with: sudo apt install ./build/servinola_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scripts/deps.sh run >&2
command -v dpkg-shlibdeps >/dev/null || { echo "package.sh: dpkg-shlibdeps is missing (apt install dpkg-dev)" >&2; exit 1; }
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$build" -j2 --target servinola servinola-admin servinola-report servinola-waiter servinola-changelog >&2
rm -f "$build"/servinola_*_amd64.deb
(cd "$build" && cpack -G DEB >&2)
ls "$(cd "$build" && pwd)"/servinola_*_amd64.deb
