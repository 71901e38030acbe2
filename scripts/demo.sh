#!/usr/bin/env bash
# Plays every demo input script headless, one after another, and prints what happens.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/santiye}
store=$(mktemp -d)/demo-progress.db
shopt -s nullglob
ran=0
# The level scripts in level order, by their "# level: N" header (their names say what they play).
level_scripts=$(grep -l '^# level:' assets/scripts/*.txt | while read -r f; do
  echo "$(sed -n 's/^# level: *//p' "$f" | head -n1) $f"
done | sort -n | cut -d' ' -f2)
for script in assets/scripts/menu-*.txt $level_scripts; do
  name=$(basename "$script" .txt)
  scene=$(sed -n 's/^# scene: *//p' "$script" | head -n1)
  level=$(sed -n 's/^# level: *//p' "$script" | head -n1)
  echo "== $name (scene ${scene:-giris}${level:+, level $level}) =="
  args=(--headless --scene "${scene:-giris}" --input "$script" --store "$store")
  [ -n "$level" ] && args+=(--level "$level")
  # The run's log (a line repeated frame after frame shown once), then what it left in the store:
  # the level's stars and the unlock counter.
  "$game" "${args[@]}" 2>&1 | uniq | sed "s/^/  /"
  "$game" --headless --scene "${DEMO_SCENE:-demo}" --frames 1 --store "$store" --dump-store 2>/dev/null |
    grep -E "^(Star${level:-x}|TruckLevelNum|Coins) = " | tr '\n' ' ' | sed 's/^/  store: /; s/ $/\n/'
  ran=$((ran + 1))
done
echo "== progress after the demo =="
"$game" --headless --scene "${DEMO_SCENE:-demo}" --frames 1 --store "$store" --dump-store 2>/dev/null | sed 's/^/  /'
[ "$ran" -gt 0 ] || echo "(no demo scripts found)"
