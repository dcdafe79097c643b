#!/usr/bin/env bash
# The installer's smoke run under wine: silent install over an earlier version (whose dropped file
# must go), the program started under Xvfb (Qt's
# windows platform, the program's own fonts), its first-run files in %APPDATA%\Kalibet, a
# screenshot of its window, a silent install over it keeping the user's files, silent uninstall
# keeping them too. Exits non-zero on a failed step.
#
#   bash scripts/windows/smoke.sh [build-folder] [screenshot.png]
#       build-folder: where package.sh made kalibet-setup-<version>.exe (default build-windows)
#       screenshot:   default <build-folder>/smoke-window.png
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
# shellcheck source=common.sh
source scripts/windows/common.sh
build="${1:-build-windows}"
shot="${2:-$build/smoke-window.png}"
wine=/usr/lib/wine/wine64

setup="$(ls "$build"/kalibet-setup-*.exe 2>/dev/null | head -n1 || true)"
[ -n "$setup" ] || { echo "smoke: no hay instalador en $build (bash scripts/windows/package.sh)" >&2; exit 1; }
use_cache smoke --check

# The X server, its probe and the screenshot's tool.
bash scripts/install-deps.sh --windows

step() { echo "== smoke: $*"; }
fail() { echo "smoke: FALLA: $*" >&2; exit 1; }

# A wine prefix of its own, apart from the one the core tests run in.
export WINEPREFIX="$cache/wine-smoke" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  step "preparando el prefijo de wine $WINEPREFIX"
  "$wine" wineboot --init >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w
fi
drive="$WINEPREFIX/drive_c"
user="$(ls "$drive/users" | grep -v '^Public$' | head -n1)"
appdata="$drive/users/$user/AppData/Roaming/Kalibet"
program="$drive/Program Files/Kalibet"
# Each run starts as on a new machine.
rm -rf "$appdata" "$program"

# The X server the program's window goes to; the program and wine end with this script.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
kalibet=
cleanup() {
  [ -n "$kalibet" ] && kill "$kalibet" 2>/dev/null || true
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# An earlier version to install over: a tiny installer made from the same script, whose program
# folder holds a file this version no longer has (as an old version's DLL would be).
old="$build/smoke-anterior"
rm -rf "$old"
mkdir -p "$old/stage"
printf 'versión anterior\r\n' >"$old/stage/kalibet.exe"
printf 'de la versión anterior\r\n' >"$old/stage/antiguo.dll"
printf '  Delete "$INSTDIR\\%s"\n' kalibet.exe antiguo.dll >"$old/files.nsh"
makensis -V1 -DVERSION=0.0.1 -DSTAGE="$(realpath "$old/stage")" -DICON="$(realpath "$build/kalibet.ico")" \
  -DFILES="$(realpath "$old/files.nsh")" -DOUTFILE="$(realpath -m "$old/kalibet-setup-0.0.1.exe")" \
  packaging/windows/kalibet.nsi
step "una versión anterior instalada: kalibet-setup-0.0.1.exe /S"
"$wine" "$old/kalibet-setup-0.0.1.exe" /S
/usr/lib/wine/wineserver -w
[ -f "$program/antiguo.dll" ] || fail "la versión anterior no se ha instalado"

# One Uninstall key for Kalibet, of this version.
uninstall_keys() { grep -c 'CurrentVersion\\\\Uninstall\\\\Kalibet' "$WINEPREFIX/system.reg" || true; }
installed_version() {
  sed -n '/CurrentVersion\\\\Uninstall\\\\Kalibet\]/,/^$/s/^"DisplayVersion"="\(.*\)"$/\1/p' \
    "$WINEPREFIX/system.reg"
}
# What an installed copy has: the program, its marker, fonts and uninstaller, the shortcuts and
# one Uninstall key. `$1` ends the failure's words (when it is checked).
installed_copy() {
  [ -f "$program/kalibet.exe" ] || fail "no está $program/kalibet.exe$1"
  [ -f "$program/instalado-por-paquete" ] || fail "falta la marca instalado-por-paquete$1"
  [ -f "$program/fonts/DejaVuSans.ttf" ] || fail "faltan las fuentes$1"
  [ -f "$program/desinstalar.exe" ] || fail "falta el desinstalador$1"
  [ -f "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Kalibet/Kalibet.lnk" ] ||
    fail "falta el acceso del menú Inicio$1"
  [ -f "$drive/users/Public/Desktop/Kalibet.lnk" ] || fail "falta el acceso del escritorio$1"
  [ "$(uninstall_keys)" = 1 ] || fail "$(uninstall_keys) claves de desinstalación de Kalibet$1"
}
version="$(basename "$setup" .exe)"
version="${version#kalibet-setup-}"

step "instalación silenciosa encima: $(basename "$setup") /S"
"$wine" "$setup" /S
/usr/lib/wine/wineserver -w
[ ! -e "$program/antiguo.dll" ] || fail "sigue el archivo de la versión anterior (antiguo.dll)"
[ "$(uninstall_keys)" = 1 ] || fail "$(uninstall_keys) claves de desinstalación de Kalibet"
[ "$(installed_version)" = "$version" ] ||
  fail "la clave de desinstalación dice la versión '$(installed_version)', no $version"
installed_copy ""
echo "instalado en C:\\Program Files\\Kalibet ($(du -sh "$program" | cut -f1))"

step "el programa, con la plataforma windows de Qt, bajo Xvfb $display"
"$wine" "C:\\Program Files\\Kalibet\\kalibet.exe" >"$build/smoke-kalibet.log" 2>&1 &
kalibet=$!
# The first run makes the user's files in %APPDATA%\Kalibet, then the main window shows.
for _ in $(seq 120); do
  [ -n "$(ls -A "$appdata" 2>/dev/null)" ] && break
  kill -0 "$kalibet" 2>/dev/null || fail "el programa terminó: $(cat "$build/smoke-kalibet.log")"
  sleep 0.5
done
[ -n "$(ls -A "$appdata" 2>/dev/null)" ] || fail "no aparecen los archivos del usuario en $appdata"
sleep 15
kill -0 "$kalibet" 2>/dev/null || fail "el programa terminó: $(cat "$build/smoke-kalibet.log")"
echo "archivos del usuario: $(ls "$appdata" | tr '\n' ' ')"
[ ! -e "$program/kalinume.dat" ] || fail "el programa escribe en su carpeta de Program Files"
mkdir -p "$(dirname "$shot")"
import -display "$display" -window root "$shot"
echo "captura: $shot"
# The first run's welcome and its question (load the shipped draws since 1988) are answered as
# a user would, with Return: "Aceptar", then "Sí". The draws come from historico.csv.
draws_before=$(stat -c %s "$appdata/kalinume.dat")
for answer in 1 2; do
  xdotool key Return
  sleep 4
  kill -0 "$kalibet" 2>/dev/null || fail "el programa terminó tras la respuesta $answer"
  import -display "$display" -window root "${shot%.png}-$answer.png"
  echo "captura: ${shot%.png}-$answer.png"
done
draws_after=$(stat -c %s "$appdata/kalinume.dat")
[ "$draws_after" -gt "$draws_before" ] ||
  fail "no se han cargado los sorteos de historico.csv (kalinume.dat: $draws_after bytes)"
echo "sorteos cargados de historico.csv: kalinume.dat de $draws_before a $draws_after bytes"
kill "$kalibet" 2>/dev/null || true
/usr/lib/wine/wineserver -k 2>/dev/null || true
kalibet=

step "instalación silenciosa encima de la instalada, con los archivos del usuario"
user_files() { (cd "$appdata" && find . -type f -exec md5sum {} + | sort -k2); }
before="$(user_files)"
"$wine" "$setup" /S
/usr/lib/wine/wineserver -w
[ "$(user_files)" = "$before" ] || fail "los archivos del usuario han cambiado al instalar encima"
installed_copy " tras instalar encima"
echo "instalado encima: los archivos del usuario siguen como estaban ($(echo "$before" | wc -l))"

step "desinstalación silenciosa"
before="$(user_files)"
"$wine" "C:\\Program Files\\Kalibet\\desinstalar.exe" /S
# The uninstaller runs from a copy in the temporary folder: wait for it to end.
/usr/lib/wine/wineserver -w
for _ in $(seq 60); do [ -e "$program" ] || break; sleep 0.5; done
[ ! -e "$program" ] || fail "la carpeta del programa sigue ahí: $(ls -A "$program" | tr '\n' ' ')"
[ ! -e "$drive/users/Public/Desktop/Kalibet.lnk" ] || fail "sigue el acceso del escritorio"
! grep -q 'CurrentVersion\\\\Uninstall\\\\Kalibet\]' "$WINEPREFIX/system.reg" ||
  fail "sigue la clave de desinstalación"
after="$(user_files 2>/dev/null)"
[ "$before" = "$after" ] || fail "los archivos del usuario han cambiado al desinstalar"
echo "desinstalado; los archivos del usuario siguen en %APPDATA%\\Kalibet"
step "bien"
