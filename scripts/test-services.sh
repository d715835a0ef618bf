#!/usr/bin/env bash
# Starts what the tests need and writes the environment they read to $1 (a shell file):
#   a Firebird server on loopback with a folder it owns, and CUPS with a file-backed queue.
# Only services this script started are stopped by "scripts/test-services.sh stop $1".
set -euo pipefail
action=${1:?start|stop}; envfile=${2:?env file}
# What this run started, beside its env file: a later run never stops another run's services.
state="$envfile.started"

stop_pid() { local f=$1; [ -f "$f" ] || return 0; local p; p=$(cat "$f"); kill "$p" 2>/dev/null || true; rm -f "$f"; }

if [ "$action" = stop ]; then
  stop_pid "$state/fbguard.pid"
  stop_pid "$state/cupsd.pid"
  rm -rf "$state"
  exit 0
fi

mkdir -p "$state"; : >"$envfile"

# --- Firebird server (loopback only, as Debian configures it) ---
if ! ss -ltn 2>/dev/null | grep -q ':3050 '; then
  mkdir -p /run/firebird3.0 && chown firebird:firebird /run/firebird3.0
  su -s /bin/sh firebird -c "/usr/sbin/fbguard -pidfile /run/firebird3.0/fbguard.pid -daemon -forever"
  for _ in $(seq 50); do ss -ltn 2>/dev/null | grep -q ':3050 ' && break; sleep 0.2; done
  cp /run/firebird3.0/fbguard.pid "$state/fbguard.pid" 2>/dev/null || true
  # a test that stops and starts the server (tests/support/test-server.sh) keeps this up to date
  echo "export SERVINOLA_TEST_SERVER_PIDFILE=$state/fbguard.pid" >>"$envfile"
fi
if ss -ltn 2>/dev/null | grep -q ':3050 '; then
  dbdir=/var/lib/servinola-test
  mkdir -p "$dbdir" && chown firebird:firebird "$dbdir" && chmod 770 "$dbdir"
  # shellcheck disable=SC1091
  . /etc/firebird/3.0/SYSDBA.password
  {
    echo "export SERVINOLA_TEST_SERVER=localhost"
    echo "export SERVINOLA_TEST_SERVER_DIR=$dbdir"
    echo "export SERVINOLA_TEST_SERVER_USER=${ISC_USER}"
    echo "export SERVINOLA_TEST_SERVER_PASSWORD='${ISC_PASSWORD}'"
  } >>"$envfile"
else
  echo "warning: Firebird server did not start; server tests will fail" >&2
fi

# --- CUPS with a queue that keeps the PDF as sent ---
if command -v cupsd >/dev/null; then
  grep -q '^FileDevice Yes' /etc/cups/cups-files.conf || echo 'FileDevice Yes' >>/etc/cups/cups-files.conf
  if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    mkdir -p /run/cups
    setsid /usr/sbin/cupsd -f </dev/null >/dev/null 2>&1 &
    echo $! >"$state/cupsd.pid"
    for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.2; done
  fi
  out=/var/spool/servinola-print; mkdir -p "$out"; chmod 1777 "$out"
  if ! lpstat -p SERVINOLA_TEST >/dev/null 2>&1; then
    lpadmin -p SERVINOLA_TEST -v "file://$out/SERVINOLA_TEST.out" \
      -m lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd -E >/dev/null 2>&1 || true
  fi
  lpstat -p SERVINOLA_TEST >/dev/null 2>&1 &&
    { echo "export SERVINOLA_TEST_PRINTER=SERVINOLA_TEST"; echo "export SERVINOLA_TEST_PRINTER_OUT=$out/SERVINOLA_TEST.out"; } >>"$envfile"
fi
