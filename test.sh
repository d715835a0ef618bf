#!/usr/bin/env bash
# Sets up a Debian machine for the tests, builds, starts the services and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
scripts/build.sh
# The page's browser test: puppeteer-core for the system's chromium (it downloads no browser).
[ -f tests/tools/waiter/browser/node_modules/puppeteer-core/package.json ] ||
  npm ci --prefix tests/tools/waiter/browser --no-audit --no-fund --loglevel=error
envfile=$(mktemp)
trap 'scripts/test-services.sh stop "$envfile"; rm -f "$envfile"' EXIT
scripts/test-services.sh start "$envfile"
# shellcheck disable=SC1090
. "$envfile"
ctest --test-dir build --output-on-failure -j2 "$@"
