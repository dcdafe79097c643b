#!/usr/bin/env bash
# Fails when a CMake package that the configure step found comes from a Debian package that
# scripts/install-deps.sh neither names nor pulls in through hard dependencies. A package that
# happens to be on this machine would otherwise hide a missing line of the install script.
#
#   bash scripts/check-deps.sh BUILD_DIR [PACKAGE_TO_LEAVE_OUT...]
#
# The optional packages are taken out of the install list first: the test command uses that to
# prove the check catches a missing line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:?usage: check-deps.sh BUILD_DIR [PACKAGE_TO_LEAVE_OUT...]}"
shift
cache="$build/CMakeCache.txt"
[ -f "$cache" ] || { echo "check-deps: $cache not found (configure first)" >&2; exit 2; }

mapfile -t named < <(bash "$root/scripts/install-deps.sh" --list)
for leave in "$@"; do
  for i in "${!named[@]}"; do [ "${named[$i]}" = "$leave" ] && unset 'named[i]'; done
done
[ ${#named[@]} -gt 0 ] || { echo "check-deps: empty install list" >&2; exit 2; }

# Everything the install list brings: the named packages and their Depends/PreDepends, recursively.
declare -A brought=()
closure() {
  brought=()
  local line name
  while read -r line; do
    name="${line#*Depends: }"
    name="${name//[<>]/}"
    name="${name%%:*}"
    [ -n "$name" ] && brought["$name"]=1
  done < <(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
             --no-replaces --no-enhances "${named[@]}" 2>/dev/null |
           grep -E '^[^ ]|^ +(Pre)?Depends: ')
}
closure
if [ ${#brought[@]} -le ${#named[@]} ]; then
  # No package lists on this machine yet: fetch them once and ask again.
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
  closure
fi

# The generator lists every CMake file the configure read (Ninja or Makefiles).
read_lists=()
for f in "$build/build.ninja" "$build/CMakeFiles/Makefile.cmake"; do
  [ -f "$f" ] && read_lists+=("$f")
done

status=0
checked=0
while IFS='=' read -r key dir; do
  var="${key%%:*}"
  [ -d "$dir" ] || continue
  pkg="${var%_DIR}"
  lower="$(printf '%s' "$pkg" | tr '[:upper:]' '[:lower:]')"
  config=""
  for candidate in "$dir/${pkg}Config.cmake" "$dir/${lower}-config.cmake"; do
    [ -f "$candidate" ] && { config="$candidate"; break; }
  done
  [ -n "$config" ] || continue
  # An entry left in the cache by an earlier configure (a library the project no longer uses)
  # names a file this configure did not read.
  if [ ${#read_lists[@]} -gt 0 ] && ! grep -qF "$config" "${read_lists[@]}"; then
    continue
  fi
  owner=$(dpkg -S "$config" 2>/dev/null | head -n 1 | cut -d: -f1) || true
  if [ -z "$owner" ]; then
    echo "check-deps: $var ($config) belongs to no Debian package" >&2
    status=1
    continue
  fi
  checked=$((checked + 1))
  if [ -z "${brought[$owner]:-}" ]; then
    echo "check-deps: $var comes from '$owner', which scripts/install-deps.sh does not install: add '$owner' to its list" >&2
    status=1
  fi
done < <(grep -E '^[A-Za-z0-9_]+_DIR:PATH=' "$cache")

if [ "$status" -eq 0 ]; then
  echo "check-deps: the $checked CMake packages found all come from the install list"
fi
exit "$status"
