#!/usr/bin/env bash
# Cross-builds, once, the Windows libraries Kalibet needs, from Debian's own source packages:
# SQLite, libcurl with Windows' own TLS (schannel), GoogleTest (for the core tests under wine) and
# Qt 6 qtbase (Core, Gui, Widgets, PrintSupport, Concurrent, Test; no OpenGL, D-Bus, SQL or
# network). nlohmann::json is header-only and comes from the machine's nlohmann-json3-dev.
#
#   bash scripts/windows/build-deps.sh            # build what is missing (resumes; nothing if done)
#   bash scripts/windows/build-deps.sh --prefix   # print the cache's prefix and exit
#   bash scripts/windows/build-deps.sh --check    # status 0 when the cache is complete
#   bash scripts/windows/build-deps.sh --check-core  # status 0 when the core's part is (no Qt)
#
# The cache lives outside the checkout, in ~/.cache/kalibet-windows/<versions> (KALIBET_WINDOWS_CACHE
# changes the root), keyed by the versions of the source packages and of the compiler, so a new
# Debian version builds a new cache beside the old one. Each finished part leaves a stamp in
# stamps/; an interrupted run starts again at the part it was in. Logs go to logs/<part>.log.
# KALIBET_DEPS_JOBS sets the build jobs (default 1: the Qt part alone takes about 70 minutes on
# one core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
mode="${1:-build}"

# Its tools and the Linux libraries whose versions it builds are in scripts/install-deps.sh's lists.

# The versions the cache is keyed by: the source packages of the -dev packages this machine
# builds the Linux program with, so both builds use the same library versions.
version_of() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true; }
source_of() { dpkg-query -W -f='${source:Package}' "$1" 2>/dev/null || true; }

key() {
  local qt curl sqlite gtest gcc
  qt="$(version_of qt6-base-dev)"
  curl="$(version_of libcurl4-openssl-dev)"
  sqlite="$(version_of libsqlite3-dev)"
  gtest="$(version_of googletest)"
  gcc="$(x86_64-w64-mingw32-g++-posix -dumpfullversion 2>/dev/null || echo none)"
  echo "qt6-base_${qt}-curl_${curl}-sqlite3_${sqlite}-googletest_${gtest}-mingw_${gcc}"
}

install_tools() { bash "$root/scripts/install-deps.sh" --windows; }

cache_root="${KALIBET_WINDOWS_CACHE:-$HOME/.cache/kalibet-windows}"
parts=(sources sqlite curl googletest nlohmann qtbase)
# What the core and its tests need: everything but Qt.
core_parts=(sources sqlite curl googletest nlohmann)

if [ "$mode" = "--prefix" ] || [ "$mode" = "--check" ] || [ "$mode" = "--check-core" ]; then
  command -v x86_64-w64-mingw32-g++-posix >/dev/null || {
    [ "$mode" != "--prefix" ] && { echo "falta el compilador mingw-w64 (g++-mingw-w64-x86-64)"; exit 1; }
  }
  cache="$cache_root/$(key)"
  if [ "$mode" = "--prefix" ]; then
    echo "$cache/prefix"
    exit 0
  fi
  wanted=("${parts[@]}")
  [ "$mode" = "--check-core" ] && wanted=("${core_parts[@]}")
  for part in "${wanted[@]}"; do
    [ -f "$cache/stamps/$part.done" ] || { echo "falta la parte '$part' en $cache"; exit 1; }
  done
  exit 0
fi

install_tools
cache="$cache_root/$(key)"
prefix="$cache/prefix"
mkdir -p "$cache/src" "$cache/build" "$cache/stamps" "$cache/logs" "$prefix"
jobs="${KALIBET_DEPS_JOBS:-1}"
toolchain="$root/cmake/toolchains/mingw-w64.cmake"
host=x86_64-w64-mingw32
echo "Caché de Windows: $cache"

# The deb-src line for the archive the machine's binary packages come from.
add_deb_src() {
  local list=/etc/apt/sources.list.d/kalibet-deb-src.sources
  if apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base'; then
    return 0
  fi
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  # Same URIs, suites, components and key as the deb lines of debian.sources (or sources.list).
  local src
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    src="$(sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources)"
  else
    src="$(grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /')"
    list=/etc/apt/sources.list.d/kalibet-deb-src.list
  fi
  printf '# Source packages for scripts/windows/build-deps.sh\n%s\n' "$src" |
    "${sudo_cmd[@]}" tee "$list" >/dev/null
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
}

done_part() { touch "$cache/stamps/$1.done"; echo "== $1: hecho"; }
is_done() { [ -f "$cache/stamps/$1.done" ]; }
# The folder apt-get source unpacked a package into (one per package in src/).
src_dir() { find "$cache/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n1; }

part_sources() {
  add_deb_src
  local pkg dev ver
  for pkg in qt6-base:qt6-base-dev curl:libcurl4-openssl-dev sqlite3:libsqlite3-dev; do
    dev="${pkg#*:}"
    pkg="${pkg%%:*}"
    [ -n "$(src_dir "$pkg")" ] && continue
    ver="$(version_of "$dev")"
    (cd "$cache/src" && apt-get source -q "$pkg=$ver")
  done
}

part_sqlite() {
  local src b
  src="$(src_dir sqlite3)"
  b="$cache/build/sqlite"
  rm -rf "$b" && mkdir -p "$b"
  # The amalgamation (sqlite3.c) is generated with the machine's own compiler and tclsh, then
  # compiled for Windows as a static library.
  (cd "$b" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c sqlite3.h >/dev/null)
  "$host-gcc-posix" -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" \
    -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS5 \
    -DSQLITE_SECURE_DELETE -DSQLITE_OMIT_LOAD_EXTENSION
  mkdir -p "$prefix/lib" "$prefix/include"
  rm -f "$prefix/lib/libsqlite3.a"
  "$host-gcc-ar-posix" rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$b/sqlite3.h" "$prefix/include/"
}

part_curl() {
  local src b
  src="$(src_dir curl)"
  b="$cache/build/curl"
  rm -rf "$b"
  cmake -S "$src" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DKALIBET_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF \
    -DBUILD_TESTING=OFF -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF \
    -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF \
    -DCURL_DISABLE_LDAP=ON -DENABLE_MANUAL=OFF -DCURL_CA_PATH=none -DCURL_CA_BUNDLE=none
  nice -n 19 cmake --build "$b" -j "$jobs"
  cmake --install "$b"
}

part_googletest() {
  local b="$cache/build/googletest"
  rm -rf "$b"
  cmake -S /usr/src/googletest -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=ON \
    -Dgtest_force_shared_crt=ON
  nice -n 19 cmake --build "$b" -j "$jobs"
  cmake --install "$b"
}

part_nlohmann() {
  # Header-only: the machine's headers and CMake package, copied into the prefix so the
  # cross-build finds them under its root.
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  rm -rf "$prefix/share/cmake/nlohmann_json"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
}

part_qtbase() {
  local src b
  src="$(src_dir qt6-base)"
  b="$cache/build/qtbase"
  # Direct2D stays off (its platform plugin is not needed) and so does DirectWrite: with DirectWrite
  # on and Direct2D off, Qt 6.4 leaves the DirectWrite font engine out of Qt Gui while Qt Print
  # Support still calls it, and Qt6PrintSupport.dll does not link. Fonts are drawn through GDI.
  local args=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DKALIBET_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$prefix/qt6" -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_dbus=OFF -DFEATURE_sql=OFF
    -DFEATURE_network=OFF -DFEATURE_pkg_config=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
    -DFEATURE_zstd=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_libpng=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_sql_sqlite=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite=OFF
    -DFEATURE_directwrite3=OFF -DFEATURE_tabletevent=OFF)
  # A Ninja build resumes where it stopped: configure again only when the options changed.
  mkdir -p "$b"
  if [ ! -f "$b/build.ninja" ] || [ "$(cat "$b/kalibet-options" 2>/dev/null)" != "${args[*]}" ]; then
    cmake -S "$src" -B "$b" "${args[@]}"
    printf '%s' "${args[*]}" >"$b/kalibet-options"
  fi
  nice -n 19 cmake --build "$b" -j "$jobs"
  cmake --install "$b"
}

# Everything above only defines; the work runs from main, so the script may be edited while a
# long build is running.
main() {
  for part in "${parts[@]}"; do
    is_done "$part" && continue
    echo "== $part (registro: $cache/logs/$part.log)"
    start=$(date +%s)
    # In a subshell of its own, outside any condition, so that set -e stops the part at its
    # first failing command (bash ignores -e in a function called as a condition).
    set +e
    (set -e; "part_$part") >"$cache/logs/$part.log" 2>&1
    local rc=$?
    set -e
    if [ "$rc" -ne 0 ]; then
      echo "build-deps: la parte '$part' ha fallado; últimas líneas de $cache/logs/$part.log:" >&2
      tail -n 30 "$cache/logs/$part.log" >&2
      exit 1
    fi
    echo "$part: $(($(date +%s) - start)) s" >>"$cache/logs/times.txt"
    done_part "$part"
  done
  du -sh "$prefix" | sed 's/^/Tamaño del prefijo: /'
  echo "La caché de Windows está completa: $prefix"
}
main "$@"; exit
