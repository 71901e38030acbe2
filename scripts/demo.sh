#!/usr/bin/env bash
# Plays every demo input script headless, one after another, and prints a short block per level:
# what it asks, won or lost, stars, time and the unlock counter. The runs' debug lines and the
# store at the end go to a log file, named at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/santiye}
work=$(mktemp -d)
store=$work/demo-progress.db
log=${DEMO_LOG:-$work/demo-log.txt}
: > "$log"
shopt -s nullglob
ran=0
# The level scripts in level order, by their "# level: N" header (their names say what they play).
level_scripts=$(grep -l '^# level:' assets/scripts/*.txt | while read -r f; do
  echo "$(sed -n 's/^# level: *//p' "$f" | head -n1) $f"
done | sort -n | cut -d' ' -f2)
# The cards' captions, in level id order: what each level asks.
mapfile -t captions < <(grep '^ *Level(' tools/scenegen/levels.py | sed 's/^[^"]*"\([^"]*\)".*/\1/')
mapfile -t kinds < <(grep '^ *Level(' tools/scenegen/levels.py | sed 's/.*"\([a-z]*\)"),*$/\1/')
value() {  # value KEY: the stored value of KEY, 0 when absent
  "$game" --headless --scene "${DEMO_SCENE:-demo}" --frames 1 --store "$store" --dump-store 2>/dev/null |
    sed -n "s/^$1 = \([-0-9.]*\).*/\1/p" | head -n1 | grep . || echo 0
}
for script in assets/scripts/menu-*.txt $level_scripts; do
  name=$(basename "$script" .txt)
  scene=$(sed -n 's/^# scene: *//p' "$script" | head -n1)
  level=$(sed -n 's/^# level: *//p' "$script" | head -n1)
  args=(--headless --scene "${scene:-giris}" --input "$script" --store "$store")
  [ -n "$level" ] && args+=(--level "$level")
  passed=$(value TotalPassed)
  failed=$(value TotalFailed)
  echo "== $name ==" >> "$log"
  out=$("$game" "${args[@]}" 2>&1 | uniq)
  echo "$out" >> "$log"
  if [ -z "$level" ]; then
    echo "Menu: $name"
    ran=$((ran + 1))
    continue
  fi
  if echo "$out" | grep -q "Level Tamamlandı" || [ "$(value TotalPassed)" != "$passed" ]; then
    result="won"
  elif [ "$(value TotalFailed)" != "$failed" ]; then
    result="lost"
  else
    result="not finished"
  fi
  time=$(echo "$out" | sed -n 's/^result [A-Za-z]* //p' | head -n1)
  if [ "${kinds[$level]:-}" = cargo ]; then stars="no stars (a delivery)"; else stars="stars $(value "Star$level")"; fi
  echo "Level $level: ${captions[$level]:-?} ($name)"
  echo "  $result${time:+ in $time}, $stars, levels open: $(value TruckLevelNum)"
  ran=$((ran + 1))
done
{ echo "== progress after the demo =="; "$game" --headless --scene "${DEMO_SCENE:-demo}" --frames 1 --store "$store" \
    --dump-store 2>/dev/null; } >> "$log"
[ "$ran" -gt 0 ] || echo "(no demo scripts found)"
echo "Debug lines and the store: $log"
