#!/usr/bin/env bash
# Sets up a Debian machine, builds Servinola and prepares a demo workspace under build/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh run
scripts/build.sh
ws=build/demo
if [ ! -f "$ws/DB_AYAR.GDB" ]; then
  pw=$(head -c 6 /dev/urandom | od -An -tx1 | tr -d ' \n')
  build/tools/admin/servinola-admin init-workspace "$ws" --demo --admin-password "$pw"
  echo "Demo workspace: $ws   login: admin / $pw"
  echo "admin / $pw" >"$ws/demo-login.txt"; chmod 600 "$ws/demo-login.txt"
else
  echo "Demo workspace: $ws   login: $(cat "$ws/demo-login.txt" 2>/dev/null || echo 'see demo-login.txt')"
fi
if [ -x build/src/servinola ]; then
  cp build/src/servinola "$ws/" && exec "$ws/servinola"
else
  echo "The program itself is not built yet; the workspace is ready in $ws."
fi
