#!/usr/bin/env bash
# Checks the Debian package of this source as Debian's tools do: lintian
# with no error nor warning, the desktop entry and the AppStream metadata
# valid, the licence stated where Debian and AppStream read it. Then unpacks
# it into a folder of its own and plays the game from an unrelated folder,
# with the same transcript as from the source root. The package is the one
# scripts/package gives now (after the test command's package step, only a
# repack), never one an older build left in its folder.
# Usage: package_test.sh GAME
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/apt.sh"
source "$root/tests/lib/played_game.sh"
game="$1"
ensure_packages lintian desktop-file-utils appstream dpkg-dev file >/dev/null

deb="$("$root/scripts/package" | tail -n 1)"
[ "$(dpkg-deb --field "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
  { echo "FAIL: $deb is not for this machine's architecture, $(dpkg --print-architecture)" >&2; exit 1; }
work="$(mktemp -d /tmp/zephrane-package-XXXXXX)"
trap 'rm -rf "$work"' EXIT
failed=0
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb --field "$deb" Package Version Architecture Section Maintainer Depends

# Lintian's own verdict; everything it says is shown. It warns when run as root.
lintian --fail-on error,warning "$deb" || { echo "FAIL: lintian found errors or warnings" >&2; failed=1; }
for field in Section:games Package:zephrane; do
  [ "$(dpkg-deb --field "$deb" "${field%%:*}")" = "${field#*:}" ] || { echo "FAIL: ${field%%:*} is not ${field#*:}" >&2; failed=1; }
done
dpkg-deb --field "$deb" Depends | grep -q "libsdl2-2.0-0" || { echo "FAIL: no dependency on SDL" >&2; failed=1; }

dpkg-deb -x "$deb" "$work/unpacked"
usr="$work/unpacked/usr"
desktop-file-validate "$usr/share/applications/zephrane.desktop" || { echo "FAIL: desktop entry" >&2; failed=1; }
appstreamcli validate --no-net "$usr/share/metainfo/zephrane.metainfo.xml" || { echo "FAIL: AppStream metadata" >&2; failed=1; }
grep -q '<project_license>MIT</project_license>' "$usr/share/metainfo/zephrane.metainfo.xml" ||
  { echo "FAIL: the AppStream metadata does not say MIT" >&2; failed=1; }
# Debian's machine-readable copyright file: its stand-alone Expat paragraph,
# unfolded, is word for word the licence at the source root.
copyright="$usr/share/doc/zephrane/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  { echo "FAIL: the copyright file is not machine-readable" >&2; failed=1; }
awk 'previous == "" && $0 == "License: Expat" { inside = 1 }
     $0 == "" { inside = 0 }
     inside && /^ / { line = substr($0, 2); print (line == "." ? "" : line) }
     { previous = $0 }' "$copyright" >"$work/copyright-licence"
sed -n '/^Permission/,$p' "$root/LICENSE" | cmp -s - "$work/copyright-licence" ||
  { echo "FAIL: the copyright file's Expat text differs from LICENSE" >&2; failed=1; }

mkdir -p "$work/elsewhere"
expect_plays_like_source_root "unpacked game" "$game" "$root" "$usr/games/zephrane" "$work/elsewhere" \
  "$work" unpacked || failed=1
exit "$failed"
