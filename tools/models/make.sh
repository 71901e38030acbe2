#!/usr/bin/env bash
# Regenerates every model under assets/models/ from its script here (or only the ones named:
# tools/models/make.sh truck; "textures" writes assets/textures/). Needs Blender 3.4 and numpy
# (scripts/install-deps.sh --models).
set -euo pipefail
cd "$(dirname "$0")/../.."
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in tools/models/*.py; do
    n=$(basename "$f" .py)
    [ "$n" = common ] || [ "$n" = textures ] || names+=("$n")
  done
  names+=(textures)
fi
for n in "${names[@]}"; do
  if [ "$n" = textures ]; then
    /usr/bin/python3 tools/models/textures.py
    continue
  fi
  blender -b --factory-startup -P "tools/models/$n.py" 2>&1 | grep -E "^wrote|Error|Traceback|^  File" || true
  [ -s "assets/models/$n.glb" ] || { echo "make.sh: $n.glb was not written" >&2; exit 1; }
done
