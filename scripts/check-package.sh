#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it: lintian (no error, no warning),
# its Depends line, its files, the AppStream metadata (appstreamcli validate, screenshots from the
# guide), the command line of the installed program, and that the program started from the
# package's tree, read-only, keeps its files in the user's data folder and writes nothing beside
# itself.
#
#   bash scripts/check-package.sh [PACKAGE.deb]     # without a package, builds one first
#
# Root ignores permission bits, and CI runs as root. So the read-only tree is tried twice:
#  - as the user running this script, with the package's marker file (instalado-por-paquete):
#    the program must keep out of its folder even when it could write there;
#  - as an unprivileged user (nobody, through setpriv) when this script runs as root, on a copy of
#    the tree without the marker: the folder is then really read-only to the program, and its
#    write probe must find that out by itself.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

fail() { echo "check-package: $*" >&2; exit 1; }

if [ $# -ge 1 ]; then
  deb="$1"
else
  deb="$(bash scripts/package.sh | tail -n 1)"
fi
[ -f "$deb" ] || fail "no package at $deb"
version="$(sed -n 's/^project(Kalibet VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
app_id="$(sed -n 's/^set(KALIBET_APP_ID "\(.*\)")$/\1/p' src/app/CMakeLists.txt)"
[ -n "$app_id" ] || fail "no KALIBET_APP_ID in src/app/CMakeLists.txt"
[ "$(basename "$deb")" = "kalibet_${version}_amd64.deb" ] || fail "unexpected name $(basename "$deb")"

# Debian's own check. Every tag it reports at error or warning level fails the check; an override
# would go in packaging/lintian-overrides with its reason beside it.
echo "== lintian $(basename "$deb")"
lintian_out="$(lintian --fail-on error,warning --display-level '>=info' "$deb" 2>&1)" || {
  echo "$lintian_out" >&2
  fail "lintian reports errors or warnings"
}
echo "${lintian_out:-lintian: sin errores ni avisos}"

echo "== dpkg-deb -I $(basename "$deb")"
info="$(dpkg-deb -I "$deb")"
depends="$(sed -n 's/^ Depends: //p' <<<"$info")"
echo "Depends: $depends"
# dpkg-shlibdeps names the libraries the program links, with their versions.
names="$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')"
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6pdf6 \
           libcurl4 libsqlite3-0 fonts-dejavu-core qt6-translations-l10n; do
  grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
done
grep -q '(>= ' <<<"$depends" || fail "Depends has no versions: not from dpkg-shlibdeps?"
# The charts are painted by the program itself: no chart or OpenGL library of Qt.
for lib in libqt6charts6 libqt6opengl6 libqt6openglwidgets6; do
  if grep -qxF "$lib" <<<"$names"; then fail "Depends names $lib: $depends"; fi
done

echo "== dpkg-deb -c $(basename "$deb")"
listing="$(dpkg-deb -c "$deb")"
for path in ./usr/lib/kalibet/kalibet ./usr/bin/kalibet ./usr/lib/kalibet/tablas.bin \
            ./usr/lib/kalibet/historico.csv ./usr/lib/kalibet/reports/pena.html \
            ./usr/lib/kalibet/reports/estadisticas.html ./usr/lib/kalibet/reports/socios.html \
            ./usr/lib/kalibet/guia/index.html \
            ./usr/lib/kalibet/instalado-por-paquete \
            ./usr/share/applications/$app_id.desktop \
            ./usr/share/metainfo/$app_id.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/kalibet.svg \
            ./usr/share/man/man1/kalibet.1.gz \
            ./usr/share/doc/kalibet/copyright ./usr/share/doc/kalibet/changelog.gz; do
  grep -q " $path\( \|$\)" <<<"$listing" || fail "the package lacks $path"
done
grep -q ' ./usr/lib/kalibet/guia/img/.*\.png$' <<<"$listing" || fail "the guide has no pictures"
# The shipped data are read-only to users: root's, not writable by others.
grep ' ./usr/lib/kalibet/' <<<"$listing" | grep -v '^[-dl]r.[-x]r-[-x]r-[-x] root/root ' &&
  fail "a file of the program's folder is writable by users"
grep -Eq '^l.* \./usr/bin/kalibet -> \.\./lib/kalibet/kalibet$' <<<"$listing" ||
  fail "/usr/bin/kalibet is not a link to ../lib/kalibet/kalibet"
echo "$(grep -c . <<<"$listing") entries, program, data, guide, desktop entry, icon, metainfo," \
  "manual page, copyright and changelog present"

work="$(mktemp -d)"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
dpkg-deb -x "$deb" "$work/tree"
dpkg-deb --ctrl-tarfile "$deb" >/dev/null
entry="$(cat "$work/tree/usr/share/applications/$app_id.desktop")"
grep -qx 'Exec="/usr/lib/kalibet/kalibet"' <<<"$entry" || fail "desktop entry: $(grep Exec <<<"$entry")"
zcat "$work/tree/usr/share/doc/kalibet/changelog.gz" | head -n 1 | grep -q "^kalibet ($version) " ||
  fail "the changelog's last entry is not version $version (packaging/changelog)"

echo "== AppStream: appstreamcli validate --no-net"
metainfo="$work/tree/usr/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate refuses $metainfo"
appstreamcli validate-tree --no-net "$work/tree" || fail "appstreamcli validate-tree refuses the tree"
grep -qF "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo lacks release $version"
# Each screenshot is a picture of the guide, with the guide's caption of that picture.
guide="$work/tree/usr/lib/kalibet/guia"
shots=0
while IFS=$'\t' read -r caption picture; do
  [ -f "$guide/img/$picture" ] || fail "screenshot $picture is not a picture of the guide"
  tr '\n' ' ' <"$guide/index.html" | grep -qF "src=\"img/$picture\"" || fail "the guide does not show $picture"
  tr '\n' ' ' <"$guide/index.html" |
    grep -oE "src=\"img/$picture\"[^>]*>[^<]*<figcaption>[^<]*</figcaption>" |
    grep -qF "<figcaption>$caption</figcaption>" ||
    fail "the caption of $picture is not the guide's: $caption"
  shots=$((shots + 1))
done < <(tr '\n' ' ' <"$metainfo" | grep -oE '<screenshot[^>]*>[^<]*<caption>[^<]*</caption>[^<]*<image>[^<]*</image>' |
           sed -E 's#.*<caption>([^<]*)</caption>.*/guia/img/([^<]*)</image>#\1\t\2#')
[ "$shots" -gt 0 ] || fail "the metainfo has no screenshots"
echo "$shots screenshots, each a picture of the guide with its caption"

echo "== The installed program's command line"
program="$work/tree/usr/lib/kalibet/kalibet"
out="$(env -u DISPLAY QT_QPA_PLATFORM=xcb "$program" --version)" || fail "--version failed"
[ "$out" = "Kalibet $version" ] || fail "--version says: $out"
status=0
err="$(env -u DISPLAY QT_QPA_PLATFORM=xcb "$program" --bogus x 2>&1 >/dev/null)" || status=$?
[ "$status" -eq 2 ] && grep -q -- "--help" <<<"$err" ||
  fail "kalibet --bogus x: status $status, $err"
echo "--version: $out; an unknown option: status 2, \"$err\""

# start_offscreen TREE USER_FOLDER [RUNNER...]: starts TREE's program offscreen with
# XDG_DATA_HOME pointed at USER_FOLDER's parent, waits for its files, ends it.
start_offscreen() {
  local tree="$1" home="$2"
  shift 2
  mkdir -p "$home/data" "$home/run" "$home/config" "$home/cache"
  chmod 700 "$home/run"
  "$@" env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen \
    XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" "$tree/usr/lib/kalibet/kalibet" >"$home/out" 2>&1 &
  local pid=$!
  # The splash goes by itself after about 9 s, then the start-up makes the files.
  for _ in $(seq 1 60); do
    [ -f "$home/data/kalibet/knums.ini" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 1
  done
  sleep 1
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# check_run TREE USER_HOME: the program made its files in the user's folder, none in the tree.
check_run() {
  local tree="$1" home="$2" before="$3"
  for f in kalinume.dat kaliapu.dat kaliwww.txt knums.ini kalibet.lock; do
    [ -f "$home/data/kalibet/$f" ] || { cat "$home/out" >&2; fail "no $f in $home/data/kalibet"; }
  done
  diff <(cd "$tree" && find . | sort) "$before" >&2 || fail "the program wrote in its install tree"
  # The package depends on Qt's translations: the program finds them (it says so when it does not).
  ! grep -q "traducciones de Qt" "$home/out" || fail "$(grep "traducciones de Qt" "$home/out")"
  echo "files made in the user's folder: $(cd "$home/data/kalibet" && ls | tr '\n' ' ')"
}

echo "== The program from the package's tree, read-only, as $(id -un)"
chmod -R a-w "$work/tree"
(cd "$work/tree" && find . | sort) >"$work/listing-before"
start_offscreen "$work/tree" "$work/home-1"
check_run "$work/tree" "$work/home-1" "$work/listing-before"

if [ "$(id -u)" -eq 0 ]; then
  echo "== The same tree without the marker, as the unprivileged user nobody"
  cp -a "$work/tree" "$work/tree-2"
  chmod u+w "$work/tree-2/usr/lib/kalibet"
  rm "$work/tree-2/usr/lib/kalibet/instalado-por-paquete"
  chmod -R a-w "$work/tree-2"
  (cd "$work/tree-2" && find . | sort) >"$work/listing-before-2"
  mkdir -p "$work/home-2"
  chown -R nobody:nogroup "$work/home-2"
  setpriv --reuid=nobody --regid=nogroup --clear-groups true ||
    fail "setpriv cannot run a program as nobody here"
  home2="$work/home-2"
  setpriv --reuid=nobody --regid=nogroup --clear-groups mkdir -p "$home2/data" "$home2/run" \
    "$home2/config" "$home2/cache"
  start_offscreen "$work/tree-2" "$home2" setpriv --reuid=nobody --regid=nogroup --clear-groups
  check_run "$work/tree-2" "$home2" "$work/listing-before-2"
fi
echo "check-package: correcto"
