#!/usr/bin/env bash
# Installs every Debian package the project builds, tests or runs with.
# Idempotent: packages already present are skipped. As root it runs apt-get;
# otherwise it prints the command to run.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git python3
  libbullet-dev
  libsdl2-dev libgles-dev libegl-dev
  libglm-dev nlohmann-json3-dev libsqlite3-dev libfmt-dev libstb-dev libcli11-dev libtinygltf-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth
)

# --models: also what regenerates assets/models/ (tools/models/make.sh); playing and building never need it.
if [ "${1:-}" = "--models" ]; then
  PACKAGES+=(blender python3-numpy)
fi
# --web: the web build and its browser test (scripts/web.sh, scripts/web-test.sh) need these instead.
WEB_PACKAGES=(
  emscripten node-acorn dpkg-dev tcl python3 gzip
  chromium
)
if [ "${1:-}" = "--web" ]; then
  PACKAGES=("${WEB_PACKAGES[@]}")
  # Node.js and npm run the browser automation; a machine that has them from elsewhere keeps its own.
  command -v node >/dev/null && command -v npm >/dev/null || PACKAGES+=(nodejs npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages; run as root:"
  echo "  apt-get update && $cmd"
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
$cmd
