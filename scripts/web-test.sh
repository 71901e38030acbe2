#!/usr/bin/env bash
# Builds the web test page and plays it in headless Chromium (tests/web/web_test.mjs): the menu
# appears, level 0 is won from its input script, the stars are in the browser's store and still
# there after a reload. Fails on any console error. Prints the page's size and timing budgets.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/web.sh --test
page=build/web-test

# The browser automation package, from the npm registry the machine is set up for.
if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && npm install --no-package-lock --no-audit --no-fund --loglevel=error >/dev/null)
fi

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
python3 -m http.server --bind 127.0.0.1 --directory "$page" "$port" >build/web-test-server.log 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done

CHROMIUM=${CHROMIUM:-$(command -v chromium || true)} \
  node tests/web/web_test.mjs "http://127.0.0.1:$port" "$page" docs/screenshots
