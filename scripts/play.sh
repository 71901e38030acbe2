#!/usr/bin/env bash
# Sets up, builds and plays the game. With a display it opens the window at the main menu;
# without one it plays the demo input scripts headless and prints what happens.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)" --target santiye
game=build/release/app/santiye

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${1:-}" != "--demo" ]; then
  exec "$game" "$@"
fi

echo "No display: playing the demo scripts headless."
bash scripts/demo.sh "$game"
