#!/usr/bin/env bash
# Takes the README's pictures: plays each level's own script headless up to a moment and saves
# what the window shows there (docs/screenshots/). Usage: scripts/screenshots.sh [GAME]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/santiye}
out=docs/screenshots
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# shot NAME SCRIPT SECONDS: the script's events before SECONDS, then the picture.
shot() {
  local name=$1 script=$2 at=$3
  local scene level
  scene=$(sed -n 's/^# scene: *//p' "$script" | head -n1)
  level=$(sed -n 's/^# level: *//p' "$script" | head -n1)
  # Times are absolute, or "+N" after the event before; keep the events before the moment.
  awk -v t="$at" '/^\+[0-9.]+[ \t]/ { now += substr($1, 2) + 0; if (now < t) print; next }
                  /^[0-9.]+[ \t]/ { now = $1 + 0; if (now < t) print; next } { print }' "$script" > "$tmp/$name.txt"
  printf '%s screenshot %s\n%s stop\n' "$at" "$out/$name.png" "$(echo "$at + 0.1" | bc)" >> "$tmp/$name.txt"
  args=(--headless --scene "${scene:-giris}" --input "$tmp/$name.txt" --store "$tmp/$name.db")
  [ -n "$level" ] && args+=(--level "$level")
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" "${args[@]}" > /dev/null
  echo "wrote $out/$name.png"
}

shot menu assets/scripts/menu-screens.txt 0.45
shot level0-truck assets/scripts/level0.txt 4.0
shot level0-finish assets/scripts/level0.txt 16.8
shot level2-trailer assets/scripts/level2.txt 12.0
shot level4-crane assets/scripts/level4.txt 19.2
shot level5-crane assets/scripts/level5.txt 20.0
shot level5-tow assets/scripts/level5.txt 48.0
# The first lift's cues: the marker over the crate, the hook camera, the load moment with the outriggers in.
shot crane-markers assets/scripts/level4.txt 12.0
shot crane-hook-camera assets/scripts/level4.txt 23.0
shot crane-load-moment assets/scripts/level4-outriggers-in.txt 21.0
