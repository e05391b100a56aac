#!/usr/bin/env bash
# Builds the game a second time, in build-relocated/ (another name, another
# depth), under another umask, time zone and locale, and checks that it gives
# the same bytes as the first build that scripts/package, scripts/windows,
# scripts/web and scripts/linux made in their own folders (the test command's
# earlier steps): the Linux binary with its debug information, the .exe, the
# browser build, the Linux download's program, and the Debian package, both
# zips and the Linux download made from them. The SDL libraries of the
# Windows, browser and Linux builds are the first build's, not built again.
# No compiler cache, which could hand the second build the first one's
# objects; the second build's folder is kept, so a later run compiles only
# what changed since.
# Usage: reproducible_test.sh VERSION
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
version="$1"
export CCACHE_DISABLE=1
second="$root/build-relocated"

# The first build's files, each with its place in the second build.
deb="zephrane_${version}_$(dpkg --print-architecture).deb"
windows_zip="zephrane-$version-windows-x64.zip"
linux_tarball="zephrane-$version-linux-x64.tar.gz"
declare -A first=(
  [linux]="$root/build/package/zephrane" [deb]="$root/build/$deb"
  [exe]="$root/build-windows/game/zephrane.exe" [windows_zip]="$root/build-windows/$windows_zip"
  [wasm]="$root/build-web/site/zephrane.wasm" [js]="$root/build-web/site/zephrane.js"
  [data]="$root/build-web/site/zephrane.data"
  [linux_download]="$root/build-linux/game/zephrane" [linux_tarball]="$root/build-linux/$linux_tarball")
declare -A again=(
  [linux]="$second/package/zephrane" [deb]="$second/$deb"
  [exe]="$second/windows/game/zephrane.exe" [windows_zip]="$second/windows/$windows_zip"
  [wasm]="$second/web/site/zephrane.wasm" [js]="$second/web/site/zephrane.js"
  [data]="$second/web/site/zephrane.data"
  [linux_download]="$second/linux/game/zephrane" [linux_tarball]="$second/linux/$linux_tarball")
for name in "${!first[@]}"; do
  if [ ! -f "${first[$name]}" ]; then
    echo "No first build: ${first[$name]} is missing; build it with scripts/package, scripts/windows, scripts/web and scripts/linux" >&2
    exit 1
  fi
done

# The second build's surroundings differ from the first's wherever a builder's
# may: files made readable and writable by the group, the clock read in
# another zone, messages in another language and character set.
other_locale=C.UTF-8
if [ "$(locale charmap 2>/dev/null)" = UTF-8 ]; then other_locale=C; fi

# Each build's output goes to a log, shown only when it fails.
build_again() {
  local script="$1" log="$second/$1.log" start=$SECONDS
  mkdir -p "$second"
  if ! (umask 002 && TZ=XST-05:30 LC_ALL="$other_locale" LANG="$other_locale" \
      "$root/scripts/$script" "$second/$script") >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "FAIL: scripts/$script into $second/$script failed; its whole log is $log" >&2
    exit 1
  fi
  echo "built again: $script, in $((SECONDS - start)) s"
}
build_again package
build_again windows
build_again web
build_again linux

# Both browser zips are kept beside the second build, for diffoscope.
first[web_zip]="$second/first-web.zip"
again[web_zip]="$second/again-web.zip"
/usr/bin/python3 "$root/tools/make_zip.py" "${first[web_zip]}" "$root/build-web/site"
/usr/bin/python3 "$root/tools/make_zip.py" "${again[web_zip]}" "$second/web/site"

failed=0
for name in linux exe wasm js data linux_download deb windows_zip web_zip linux_tarball; do
  if cmp -s "${first[$name]}" "${again[$name]}"; then
    echo "same: $name ($(stat -c %s "${first[$name]}") bytes)"
  else
    echo "FAIL: $name differs between ${first[$name]} and ${again[$name]} (diffoscope shows how)" >&2
    failed=1
  fi
done
exit "$failed"
