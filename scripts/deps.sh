#!/usr/bin/env bash
# Installs the Debian packages Servinola needs, only those missing.
# Usage: scripts/deps.sh run|test
set -euo pipefail
build=(cmake g++ make qt6-base-dev fonts-dejavu-core firebird-dev libfbclient2
       firebird3.0-server-core firebird3.0-utils libsodium-dev libxlsxwriter-dev
       libbenchmark-dev libcups2-dev pkg-config qt6-httpserver-dev qt6-websockets-dev)
case "${1:-run}" in
  run)  want=("${build[@]}") ;;
  test) want=("${build[@]}" firebird3.0-server cups poppler-utils xvfb xauth chromium
              dpkg-dev lintian desktop-file-utils) ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
# The page test drives the browser from Node; a machine with its own Node keeps it.
[ "${1:-run}" = test ] && ! command -v npm >/dev/null && want+=(npm)
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
# The server package must not ask for a password; it generates one itself.
echo "firebird3.0-server shared/firebird/enabled boolean true" | $sudo debconf-set-selections 2>/dev/null || true
$sudo apt-get install -y -qq "${missing[@]}" >/tmp/servinola-apt.log 2>&1 || {
  echo "apt-get install failed; see /tmp/servinola-apt.log" >&2; tail -20 /tmp/servinola-apt.log >&2; exit 1; }
