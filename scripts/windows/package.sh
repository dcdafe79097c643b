#!/usr/bin/env bash
# Builds Kalibet for Windows against the dependency cache (scripts/windows/build-deps.sh) and makes
# its installer, kalibet-setup-<version>.exe, with NSIS.
#
#   bash scripts/windows/package.sh [build-folder]     # default build-windows
#
# In the build folder: bin/ (the program as built), stage/ (the program with the DLLs, the Qt
# plugins and the shipped data it needs: what the installer installs, and a portable copy) and
# kalibet-setup-<version>.exe.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
# shellcheck source=common.sh
source scripts/windows/common.sh
build="${1:-build-windows}"
jobs="${KALIBET_JOBS:-4}"

use_cache package --check

# What the package needs besides the cache: the icon's tools, the fonts and Qt's Spanish texts.
bash scripts/install-deps.sh --windows

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64.cmake" \
  -DKALIBET_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DKALIBET_WERROR=ON \
  -DKALIBET_BUILD_TESTS=OFF -DKALIBET_BUILD_BENCH=OFF -DKALIBET_BUILD_TOOLS=OFF \
  "${launcher[@]}" >/dev/null
nice cmake --build "$build" -j "$jobs" --target kalibet kalibet_data

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
stage="$(realpath -m "$build/stage")"
rm -rf "$stage"
mkdir -p "$stage"

# The program and its shipped data; not what only Linux desktops use.
cp "$build/bin/kalibet.exe" "$stage/"
(cd "$build/bin" && find . -mindepth 1 -maxdepth 1 ! -name kalibet.exe ! -name '*.desktop' \
  ! -name '*.metainfo.xml' ! -name kalibet.1 ! -name kalibet.svg -exec cp -r {} "$stage/" \;)
for f in tablas.bin historico.csv reports guia fonts/DejaVuSans.ttf; do
  [ -e "$stage/$f" ] || { echo "package: falta $f en el programa" >&2; exit 1; }
done

# Qt's plugins: the windows platform and the image formats of the pictures (PNG is built into
# Qt Gui). The program draws with Fusion, which is inside Qt6Widgets.dll, as on Linux; the native
# style stays for -style windowsvista. Qt's Windows printing is part of Qt6PrintSupport.dll itself.
qt="$prefix/qt6"
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qico.dll \
  imageformats/qjpeg.dll imageformats/qgif.dll; do
  mkdir -p "$stage/$(dirname "$plugin")"
  cp "$qt/plugins/$plugin" "$stage/$plugin"
done
# Qt's own dialogs in Spanish, and where this Qt finds its parts: beside the program.
mkdir -p "$stage/translations"
# qt_es.qm is the catalogue that loads the others it names (qtbase_es, qtmultimedia_es): all of
# them must be there for it to load.
for qm in qt_es qtbase_es qtmultimedia_es; do
  cp "/usr/share/qt6/translations/$qm.qm" "$stage/translations/"
done
printf '[Paths]\nPrefix=.\nPlugins=.\nTranslations=translations\n' >"$stage/qt.conf"

# The DLLs, as the executables name them (Qt Concurrent is header-only in what the program uses), followed to the DLLs they name in turn; those found in
# none of these folders are Windows' own.
gcc_dlls="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
search=("$qt/bin" "$prefix/bin" "$gcc_dlls" /usr/x86_64-w64-mingw32/lib)
declare -A seen=()
queue=()
while IFS= read -r f; do queue+=("$f"); done < <(find "$stage" -name '*.exe' -o -name '*.dll')
while [ ${#queue[@]} -gt 0 ]; do
  f="${queue[0]}"
  queue=("${queue[@]:1}")
  while IFS= read -r dll; do
    key="${dll,,}"
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    for dir in "${search[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$stage/"
        queue+=("$stage/$dll")
        break
      fi
    done
  done < <(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p')
done
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport libcurl libstdc++-6 \
  libgcc_s_seh-1 libwinpthread-1; do
  [ -f "$stage/$dll.dll" ] || { echo "package: falta $dll.dll" >&2; exit 1; }
done
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.dll "$stage"/*/*.dll "$stage/kalibet.exe"

# What the uninstaller deletes: the staged files, then their folders, deepest first.
files="$build/uninstall-files.nsh"
{
  (cd "$stage" && find . -type f | sed 's|^\./||' | sort) | while IFS= read -r f; do
    printf '  Delete "$INSTDIR\\%s"\n' "${f//\//\\}"
  done
  (cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while IFS= read -r d; do
    printf '  RMDir "$INSTDIR\\%s"\n' "${d//\//\\}"
  done
} >"$files"

out="$build/kalibet-setup-$version.exe"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" \
  -DICON="$(realpath "$build/kalibet.ico")" -DFILES="$(realpath "$files")" \
  -DOUTFILE="$(realpath -m "$out")" packaging/windows/kalibet.nsi
echo "Instalador: $out ($(du -h "$out" | cut -f1); el programa instalado ocupa $(du -sh "$stage" | cut -f1))"
