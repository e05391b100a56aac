#!/usr/bin/env bash
# The SDL libraries shared by every clone on the machine are built again
# exactly when what builds them differs: the same options and the same
# content of the files they name skip the build, from this clone or another;
# a named file whose content changed, even at the same path, builds again.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/lib/sdl-deps.sh"
work="$(mktemp -d /tmp/zephrane-sdl-stamp-XXXXXX)"
trap 'rm -rf "$work"' EXIT
label="stamp test"
deps="$work/deps"
configure=(cmake "-DCMAKE_TOOLCHAIN_FILE=$work/clone-a/toolchain.cmake")
# The build itself is not what is tested: it only counts.
install_library() { echo "$1" >>"$work/built"; }
failed=0

# Builds in the clone given; checks whether the library was built.
expect() {
  local what="$1" clone="$2" expected="$3" before after
  before="$(wc -l <"$work/built")"
  root="$clone"
  configure=(cmake "-DCMAKE_TOOLCHAIN_FILE=$clone/toolchain.cmake")
  build_library sdl2 "$work/src/sdl2" -C "$clone/checks.cmake" >/dev/null
  after="$(wc -l <"$work/built")"
  if [ $((after - before)) != "$expected" ]; then
    echo "FAIL: $what: built $((after - before)) times, expected $expected" >&2
    failed=1
  fi
}

mkdir -p "$work/clone-a" "$work/clone-b"
: >"$work/built"
for clone in clone-a clone-b; do
  echo "set(HAVE_X 1)" >"$work/$clone/checks.cmake"
  echo "set(CMAKE_SYSTEM_NAME Windows)" >"$work/$clone/toolchain.cmake"
done
expect "first build" "$work/clone-a" 1
expect "the same again" "$work/clone-a" 0
expect "another clone, the same files" "$work/clone-b" 0
echo "set(HAVE_X 0)" >"$work/clone-b/checks.cmake"
expect "another clone, other configure results" "$work/clone-b" 1
echo "set(CMAKE_SYSTEM_NAME Linux)" >"$work/clone-b/toolchain.cmake"
expect "another toolchain" "$work/clone-b" 1
expect "the first clone's files again" "$work/clone-a" 1
[ "$failed" = 1 ] || echo "the shared libraries are built again exactly when their options or files differ"
exit "$failed"
