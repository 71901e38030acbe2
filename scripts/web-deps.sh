#!/usr/bin/env bash
# Builds SDL2, Bullet and SQLite for the web (Emscripten) from Debian's source packages, into a cache
# folder that later builds reuse. The sources are fetched through a private apt configuration that
# points at the same archive as this machine's own apt sources; nothing on the machine is changed.
#
#   bash scripts/web-deps.sh [CACHE]     (default: .cache/web)
set -euo pipefail
cd "$(dirname "$0")/.."
cache=$(realpath -m "${1:-${SANTIYE_WEB_CACHE:-.cache/web}}")
prefix=$cache/prefix
jobs=$(nproc)
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$cache" "$prefix/include" "$prefix/lib/pkgconfig"

# Header-only libraries come from the machine's own Debian packages (the same versions as the native
# build); copied every time, as the project may have started using one more.
copy_headers() {
  local d
  for d in nlohmann glm CLI stb fmt; do
    [ -d "/usr/include/$d" ] && cp -r "/usr/include/$d" "$prefix/include/"
  done
  [ -f /usr/include/tiny_gltf.h ] && cp /usr/include/tiny_gltf.h "$prefix/include/"
  return 0
}

if [ -f "$prefix/.complete" ]; then
  copy_headers
  echo "web-deps: reusing $prefix"
  exit 0
fi

# The archive, suite and keyring of the machine's own Debian sources (deb822 or one-line form).
archive_line() {
  local f uri suites keyring
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # First stanza whose suites name a release (not -security / -updates).
    awk 'BEGIN{RS=""; FS="\n"} {
           uri=""; suites=""; key="";
           for (i=1;i<=NF;i++) {
             if ($i ~ /^URIs:/) { sub(/^URIs:[ \t]*/,"",$i); split($i,u," "); uri=u[1] }
             if ($i ~ /^Suites:/) { sub(/^Suites:[ \t]*/,"",$i); suites=$i }
             if ($i ~ /^Signed-By:/) { sub(/^Signed-By:[ \t]*/,"",$i); key=$i }
           }
           n=split(suites,s," ");
           for (j=1;j<=n;j++) if (s[j] !~ /-/ && uri != "") { print uri, s[j], key; exit }
         }' "$f" && return 0
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1=="deb" { o=""; i=2; if ($2 ~ /^\[/) { o=$2; i=3 }
                     if ($(i+1) !~ /-/) { k=""; if (match(o,/signed-by=[^] ]*/)) k=substr(o,RSTART+10,RLENGTH-10);
                                          print $i, $(i+1), k; exit } }' "$f" && return 0
  done
}
read -r uri suite keyring < <(archive_line) || true
if [ -z "${uri:-}" ]; then
  echo "web-deps: no Debian archive found in this machine's apt sources" >&2
  exit 1
fi

src=$cache/src
mkdir -p "$src" "$cache/apt/lists/partial"
opts=(-o Dir::Etc::SourceList="$cache/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
      -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt/cache" -o APT::Sandbox::User=root)
mkdir -p "$cache/apt/cache/archives/partial"
signed=""
[ -n "${keyring:-}" ] && signed="[signed-by=$keyring] "
echo "deb-src ${signed}$uri $suite main" > "$cache/apt/sources.list"

if ! ls "$src"/libsdl2-*/CMakeLists.txt >/dev/null 2>&1 || ! ls -d "$src"/bullet-*/ >/dev/null 2>&1 ||
   ! ls -d "$src"/sqlite3-*/ >/dev/null 2>&1; then
  echo "web-deps: fetching the source packages of SDL2, Bullet and SQLite ($suite)"
  apt-get -q "${opts[@]}" update >/dev/null
  (cd "$src" && apt-get -q "${opts[@]}" source --download-only libsdl2 bullet sqlite3 >/dev/null)
  for dsc in "$src"/*.dsc; do
    (cd "$src" && dpkg-source -x --no-check "$(basename "$dsc")" >/dev/null)
  done
fi
sdl_src=$(ls -d "$src"/libsdl2-*/ | head -1)
bullet_src=$(ls -d "$src"/bullet-*/ | head -1)
sqlite_src=$(ls -d "$src"/sqlite3-*/ | head -1)

if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  echo "web-deps: building SDL2 (its configure step takes a while)"
  emcmake cmake -S "$sdl_src" -B "$cache/sdl2-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF >"$cache/sdl2-configure.log" 2>&1
  cmake --build "$cache/sdl2-build" -j"$jobs" >"$cache/sdl2-build.log" 2>&1
  cmake --install "$cache/sdl2-build" >/dev/null
fi

if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
  echo "web-deps: building Bullet"
  emcmake cmake -S "$bullet_src" -B "$cache/bullet-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET_ROBOTICS_EXTRA=OFF \
    -DBUILD_BULLET_ROBOTICS_GUI_EXTRA=OFF -DBUILD_GIMPACTUTILS_EXTRA=OFF -DINSTALL_LIBS=ON >"$cache/bullet-configure.log" 2>&1
  cmake --build "$cache/bullet-build" -j"$jobs" >"$cache/bullet-build.log" 2>&1
  cmake --install "$cache/bullet-build" >/dev/null
fi

if [ ! -f "$prefix/lib/libsqlite3.a" ]; then
  echo "web-deps: building SQLite"
  rm -rf "$cache/sqlite-build" && mkdir -p "$cache/sqlite-build"
  (cd "$cache/sqlite-build" && "$sqlite_src/configure" --disable-tcl >"$cache/sqlite-configure.log" 2>&1 &&
     make sqlite3.c sqlite3.h >"$cache/sqlite-build.log" 2>&1)
  emcc -O2 -c "$cache/sqlite-build/sqlite3.c" -o "$cache/sqlite-build/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION
  emar rcs "$prefix/lib/libsqlite3.a" "$cache/sqlite-build/sqlite3.o"
  cp "$cache/sqlite-build/sqlite3.h" "$prefix/include/"
fi

copy_headers
touch "$prefix/.complete"
echo "web-deps: ready in $prefix"
