#!/usr/bin/env bash
# Stops and starts the Firebird server the tests use (scripts/test-services.sh starts it), for
# tests of a workstation that loses its server. Only that server is touched: its guard process
# from the pid file the guard writes (or, without one, the guard of the process listening on the
# port), never a process found by its name. Another server on another port is left alone.
#   test-server.sh stop            stop it and wait until the port is closed
#   test-server.sh start           start it as test-services.sh does and wait for the port
#   test-server.sh restart [SECS]  stop, stay away SECS seconds (default 2), start
set -euo pipefail
port=3050
pidfile=/run/firebird3.0/fbguard.pid

listening() { ss -ltn 2>/dev/null | grep -q ":$port "; }

server_pid() {
  # the guard that keeps the server running (its pid file names the server it started), so
  # stopping it does not bring a new server up; the server itself when no guard keeps it
  local p=""
  if [ -s "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then p=$(cat "$pidfile"); fi
  [ -n "$p" ] || p=$(ss -ltnpH "sport = :$port" 2>/dev/null | grep -o 'pid=[0-9]*' | head -1 | cut -d= -f2)
  [ -n "$p" ] || return 0
  local parent; parent=$(ps -o ppid= -p "$p" | tr -d ' ')
  if [ -n "$parent" ] && [ "$(ps -o comm= -p "$parent")" = fbguard ]; then echo "$parent"; else echo "$p"; fi
}

stop() {
  local p; p=$(server_pid)
  if [ -n "$p" ]; then kill -TERM "$p" 2>/dev/null || true; fi
  for _ in $(seq 100); do listening || break; sleep 0.1; done
  if listening; then echo "test-server: the server did not stop" >&2; return 1; fi
}

start() {
  listening && return 0
  mkdir -p /run/firebird3.0 && chown firebird:firebird /run/firebird3.0
  su -s /bin/sh firebird -c "/usr/sbin/fbguard -pidfile $pidfile -daemon -forever"
  for _ in $(seq 100); do
    if listening; then
      # test-services.sh stops the server it started by this file: it names the new one now
      if [ -n "${SERVINOLA_TEST_SERVER_PIDFILE:-}" ] && [ -f "$SERVINOLA_TEST_SERVER_PIDFILE" ]; then
        cp "$pidfile" "$SERVINOLA_TEST_SERVER_PIDFILE" 2>/dev/null || true
      fi
      return 0
    fi
    sleep 0.1
  done
  echo "test-server: the server did not start" >&2; return 1
}

case "${1:-}" in
  stop) stop ;;
  start) start ;;
  restart) stop; sleep "${2:-2}"; start ;;
  *) echo "usage: $0 stop|start|restart [seconds]" >&2; exit 2 ;;
esac
