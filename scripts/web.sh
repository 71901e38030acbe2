#!/usr/bin/env bash
# Builds the game for the web into build/web/ (index.html, santiye.js, santiye.wasm, santiye.data).
# Serve that folder over HTTP and open it in a browser, e.g.
#   python3 -m http.server --directory build/web 8000     (then http://<this machine>:8000 on a phone)
#
#   bash scripts/web.sh            the page for players
#   bash scripts/web.sh --test     build/web-test/: the page also takes ?input=, ?scene=, ?level=, ...
set -euo pipefail
cd "$(dirname "$0")/.."

variant=web
test_flag=OFF
if [ "${1:-}" = "--test" ]; then variant=web-test; test_flag=ON; fi

bash scripts/install-deps.sh --web
cache=$(realpath -m "${SANTIYE_WEB_CACHE:-.cache/web}")
bash scripts/web-deps.sh "$cache"

export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
tree=build/$variant-cmake
emcmake cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=Release -DSANTIYE_WEB_PREFIX="$cache/prefix" \
  -DSANTIYE_WEB_TEST=$test_flag -DSANTIYE_BENCH=OFF >/dev/null
cmake --build "$tree" --target santiye -j"$(nproc)"

out=build/$variant
mkdir -p "$out"
cp web/index.html "$out/"
cp "$tree"/app/santiye.js "$tree"/app/santiye.wasm "$tree"/app/santiye.data "$out/"
echo "web: the page is in $out/ ($(du -sh "$out" | cut -f1)); serve it with:"
echo "  python3 -m http.server --bind 0.0.0.0 --directory $out 8000"
