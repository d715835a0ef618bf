#!/usr/bin/env bash
# Configures and builds into ./build (or $BUILD_DIR); quiet unless something fails.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log" 2>&1 &&
       cmake --build "$dir" -j"$(nproc)" >>"$log" 2>&1; }; then
  grep -E 'error|Error|undefined' "$log" | head -40 >&2 || true
  tail -30 "$log" >&2
  echo "build failed" >&2
  exit 1
fi
