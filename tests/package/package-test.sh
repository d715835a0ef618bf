#!/usr/bin/env bash
# Builds the package, installs it, lays out a workspace with the installed servinola-admin, runs
# the installed program offscreen on it for a few seconds and removes the package again, whatever
# happens. Needs root and dpkg; skips (77) otherwise, or when a servinola package is already
# installed (it is then not ours to remove).
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" -eq 0 ] && command -v dpkg >/dev/null || { echo "skipped: needs root and dpkg"; exit 77; }
if dpkg-query -W -f='${Status}' servinola 2>/dev/null | grep -q installed; then
  echo "skipped: a servinola package is already installed"; exit 77
fi
tmp=$(mktemp -d)
installed=0
cleanup() {
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null || true
  [ "$installed" = 1 ] && dpkg --purge servinola >/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$("$src/scripts/package.sh" "$build" | tail -1)
case "$(basename "$deb")" in servinola_*_amd64.deb) ;; *) fail "unexpected package name $deb" ;; esac
dpkg-deb -x "$deb" "$tmp/root"
desktop-file-validate "$tmp/root/usr/share/applications/servinola.desktop" || fail "desktop file"
lintian --fail-on error --suppress-tags embedded-library "$deb" >"$tmp/lintian.txt" 2>&1 || { cat "$tmp/lintian.txt"; fail "lintian reports errors"; }

installed=1
dpkg -i "$deb" >/dev/null || fail "dpkg -i"
for p in servinola servinola-admin servinola-report servinola-waiter; do
  [ "$(command -v $p)" = "/usr/bin/$p" ] || fail "$p is not in /usr/bin"
  out=$("/usr/bin/$p" --help 2>&1 || true); grep -qiE "usage|kullanım" <<<"$out" || fail "$p --help"
done

ws="$tmp/ws"
/usr/bin/servinola-admin init-workspace "$ws" --demo --admin-password "$(head -c 12 /dev/urandom | base64)" >/dev/null
diff -r /usr/share/servinola/rapor "$ws/rapor" >/dev/null || fail "the workspace's templates are not the package's"
grep -qx "user=SYSDBA" /usr/share/servinola/servinola.conf || fail "the package's fallback credentials are missing"

QT_QPA_PLATFORM=offscreen /usr/bin/servinola --workspace "$ws" >"$tmp/run.log" 2>&1 &
pid=$!
sleep 4
kill -0 "$pid" 2>/dev/null || { cat "$tmp/run.log"; fail "the installed program ended by itself"; }
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "the installed program did not end on SIGTERM"
wait "$pid" || { cat "$tmp/run.log"; fail "the installed program ended with an error"; }
pid=
echo "package: $(basename "$deb") installs, lays out a workspace, runs and is removed"
