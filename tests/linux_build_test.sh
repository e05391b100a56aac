#!/usr/bin/env bash
# scripts/linux, run again where the test command's step built the Linux
# download (the roots, the libraries and the game all there: each run only
# packs the tarball again):
# - with a tar that fails when it packs, it fails, saying what failed, and
#   leaves no tarball, whole or cut short, nor a part of one;
# - told to try first a release Debian's archive no longer carries (buster),
#   it says so, builds in the release of the root made before, without
#   making any root, and ends with the tarball's path, the tarball there.
#   The Linux download's test then plays that tarball.
# Usage: linux_build_test.sh TARBALL
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/debian-root.sh"
tarball="$1"
work="$(mktemp -d /tmp/zephrane-linux-build-XXXXXX)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
if [ ! -f "$tarball" ] || [ ! -f "$debian_roots/linux-build.stamp" ]; then
  echo "No Linux download at $tarball, or no build root: build it with scripts/linux" >&2
  exit 1
fi

# A tar first on PATH that fails when asked to pack and is the real one
# otherwise. The tarball is taken away, so that the build packs it again.
mkdir -p "$work/bin"
cat >"$work/bin/tar" <<'SHIM'
#!/bin/sh
case " $* " in *" --create "*) echo "tar: failing on purpose" >&2; exit 1 ;; esac
exec /usr/bin/tar "$@"
SHIM
chmod +x "$work/bin/tar"
rm -f "$tarball"
status=0
PATH="$work/bin:$PATH" "$root/scripts/linux" >"$work/out" 2>&1 || status=$?
if [ "$status" = 0 ]; then fail "scripts/linux ended with status 0 although tar failed"; fi
grep -q "packing .* failed" "$work/out" || fail "scripts/linux's output does not say the packing failed"
for left in "$tarball" "$tarball.part"; do
  if [ -e "$left" ]; then fail "the failed packing left $left ($(stat -c %s "$left") bytes)"; fi
done
[ "$failed" = 0 ] || cat "$work/out" >&2
[ "$failed" = 1 ] || echo "with tar failing, scripts/linux failed with status $status and left no tarball"

# The release of the root made before, behind one the archive dropped.
suite="$(sed -n 's/^\([a-z]*\): .*/\1/p' "$debian_roots/linux-build.stamp")"
stamp_before="$(stat -c %Y "$debian_roots/linux-build.stamp")"
status=0
ZEPHRANE_LINUX_SUITES="buster $suite" "$root/scripts/linux" >"$work/out" 2>"$work/err" || status=$?
if [ "$status" != 0 ]; then
  fail "scripts/linux ended with status $status when told to try buster first"
  cat "$work/out" "$work/err" >&2
else
  grep -q "no longer carries buster: building in $suite" "$work/err" ||
    fail "scripts/linux does not name the fallback from buster to $suite: $(cat "$work/err")"
  ! grep -q "Making" "$work/out" "$work/err" || fail "scripts/linux made a root: $(grep Making "$work/out" "$work/err")"
  [ "$(stat -c %Y "$debian_roots/linux-build.stamp")" = "$stamp_before" ] || fail "the build root was made again"
  [ "$(tail -n 1 "$work/out")" = "$tarball" ] || fail "the last line is not the tarball's path: $(tail -n 1 "$work/out")"
  [ -s "$tarball" ] || fail "no tarball at $tarball"
  gzip -t "$tarball" || fail "$tarball is no whole gzip file"
  [ "$failed" = 1 ] || grep '^linux: built in' "$work/out"
fi
[ "$failed" = 1 ] || echo "told to try buster first, scripts/linux built the tarball in $suite's root, made before"
exit "$failed"
