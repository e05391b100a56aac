#!/usr/bin/env bash
# Builds the game a second time, from another clone of this commit (with
# this work tree's changes not yet committed laid over it) at another,
# longer absolute path, as another user (another name in $HOME, USER and
# LOGNAME), under another umask, time zone and locale, and checks that it
# gives the same bytes as the first build that scripts/package,
# scripts/windows, scripts/web and scripts/linux made in their own folders
# (the test command's earlier steps): the Linux binary with its debug
# information, the .exe, the browser build, the Linux download's program,
# and the Debian package, both zips and the Linux download made from them. A
# folder of the machine, a user's name or a path recorded in any of them
# differs between the two. The SDL libraries of the Windows, browser and
# Linux builds are the first build's, not built again (the second user's
# cache folder is the first's). No compiler cache, which could hand the
# second build the first one's objects; the other clone and its build
# folders are kept in build-relocated/, so a later run compiles only what
# changed since.
# Usage: reproducible_test.sh VERSION LINUX_TARBALL_NAME [SCRIPT...]
#   SCRIPT: the builds made again and compared (package, windows, web,
#   linux); all four when none is named
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
version="$1" linux_tarball="$2"
shift 2
scripts=("$@")
[ ${#scripts[@]} -gt 0 ] || scripts=(package windows web linux)
export CCACHE_DISABLE=1
second="$root/build-relocated"
clone="$second/elsewhere/on/another/machine/zephrane-clone"
home="$second/home/otheruser"
cache="${XDG_CACHE_HOME:-$HOME/.cache}"

# The files compared, and which script builds each.
deb="zephrane_${version}_$(dpkg --print-architecture).deb"
windows_zip="zephrane-$version-windows-x64.zip"
# Both builds lie in clones of the same layout: each file's place in one.
declare -A output=(
  [linux]="build/package/zephrane" [deb]="build/$deb"
  [exe]="build-windows/game/zephrane.exe" [windows_zip]="build-windows/$windows_zip"
  [wasm]="build-web/site/zephrane.wasm" [js]="build-web/site/zephrane.js"
  [data]="build-web/site/zephrane.data"
  [linux_download]="build-linux/game/zephrane" [linux_tarball]="build-linux/$linux_tarball")
declare -A first=() again=()
for name in "${!output[@]}"; do
  first[$name]="$root/${output[$name]}"
  again[$name]="$clone/${output[$name]}"
done
declare -A made_by=(
  [package]="linux deb" [windows]="exe windows_zip" [web]="wasm js data web_zip"
  [linux]="linux_download linux_tarball")
compared=()
for script in "${scripts[@]}"; do
  [ -n "${made_by[$script]:-}" ] || { echo "no such build: $script" >&2; exit 2; }
  read -ra names <<<"${made_by[$script]}"
  compared+=("${names[@]}")
done
for name in "${compared[@]}"; do
  if [ "$name" != web_zip ] && [ ! -f "${first[$name]}" ]; then
    echo "No first build: ${first[$name]} is missing; build it with scripts/${scripts[*]}" >&2
    exit 1
  fi
done

# The other clone: this commit, then every file the work tree changed, added
# (not ignored) or deleted, so that it holds what the first build was made
# from. Its build folders, ignored, are kept.
mkdir -p "$second"
if [ ! -d "$clone/.git" ]; then
  rm -rf "$clone"
  git clone -q --no-checkout "$root" "$clone"
fi
git -C "$clone" fetch -q "$root" HEAD
git -C "$clone" checkout -q -f --detach FETCH_HEAD
git -C "$clone" clean -q -fd
while IFS= read -r -d '' path; do
  if [ -e "$root/$path" ]; then
    mkdir -p "$(dirname "$clone/$path")"
    cp --preserve=mode "$root/$path" "$clone/$path"
  else
    rm -f "$clone/$path"
  fi
done < <(git -C "$root" ls-files -z --modified --others --exclude-standard)
if [ "$(git -C "$clone" rev-parse HEAD)" != "$(git -C "$root" rev-parse HEAD)" ]; then
  echo "the other clone is not at this commit" >&2
  exit 1
fi
mkdir -p "$home"

# The second build's surroundings differ from the first's wherever a builder's
# may: another user's home and name, files made readable and writable by the
# group, the clock read in another zone, messages in another language and
# character set.
other_locale=C.UTF-8
if [ "$(locale charmap 2>/dev/null)" = UTF-8 ]; then other_locale=C; fi

# Each build's output goes to a log, shown only when it fails.
build_again() {
  local script="$1" log="$second/$1.log" start=$SECONDS
  if ! (cd "$clone" && umask 002 && HOME="$home" USER=otheruser LOGNAME=otheruser XDG_CACHE_HOME="$cache" \
      TZ=XST-05:30 LC_ALL="$other_locale" LANG="$other_locale" "$clone/scripts/$script") >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "FAIL: scripts/$script in $clone failed; its whole log is $log" >&2
    exit 1
  fi
  echo "built again: $script, in $((SECONDS - start)) s"
}
for script in "${scripts[@]}"; do build_again "$script"; done

# Both browser zips are kept beside the second build, for diffoscope.
if [[ " ${scripts[*]} " == *" web "* ]]; then
  first[web_zip]="$second/first-web.zip"
  again[web_zip]="$second/again-web.zip"
  /usr/bin/python3 "$root/tools/make_zip.py" "${first[web_zip]}" "$root/build-web/site"
  /usr/bin/python3 "$root/tools/make_zip.py" "${again[web_zip]}" "$clone/build-web/site"
fi

failed=0
for name in "${compared[@]}"; do
  if cmp -s "${first[$name]}" "${again[$name]}"; then
    echo "same: $name ($(stat -c %s "${first[$name]}") bytes)"
  else
    echo "FAIL: $name differs between ${first[$name]} and ${again[$name]} (diffoscope shows how)" >&2
    failed=1
  fi
done
exit "$failed"
