# What the Windows scripts share; sourced, never run.

# Sets `prefix` and `cache` to the dependency cache's, after checking that it holds what the
# calling script needs (`--check`: all of it; `--check-core`: the core's part); otherwise says so
# on standard error, with the command that makes it, and exits with status 1.
#   use_cache <script's name> <--check|--check-core>
use_cache() {
  local status
  if ! status=$(bash scripts/windows/build-deps.sh "$2"); then
    echo "$1: la caché de Windows no está hecha ($status): bash scripts/windows/build-deps.sh" >&2
    exit 1
  fi
  prefix="$(bash scripts/windows/build-deps.sh --prefix)"
  cache="$(dirname "$prefix")"
}
