#!/usr/bin/env bash
# Debian's archive, as the scripts read it from apt's sources: the binary
# source of the machine's own release with the main component, in deb822
# .sources files and one-line .list files alike, and never a source of
# another kind (source packages, security updates, a disabled entry, another
# vendor's packages). Where none names it, one line says so and the scripts
# stop: they have no address of their own to fall back on.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/apt.sh"
codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
work="$(mktemp -d /tmp/zephrane-apt-sources-XXXXXX)"
trap 'rm -rf "$work"' EXIT
failed=0

# Each case: a name, the expected address (empty: none), then its files as
# NAME=CONTENT.
check() {
  local name="$1" expected="$2" files=() file
  shift 2
  mkdir -p "$work/$name"
  for file in "$@"; do
    printf '%s\n' "${file#*=}" >"$work/$name/${file%%=*}"
    files+=("$work/$name/${file%%=*}")
  done
  local found
  found="$(debian_archive "${files[@]}")"
  if [ "$found" != "$expected" ]; then
    echo "FAIL: $name: found '$found', expected '$expected'" >&2
    failed=1
  fi
}

check "deb822" "http://mirror.example/debian" "debian.sources=Types: deb
URIs: http://mirror.example/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian-security
Suites: $codename-security
Components: main"
check "deb822, the archive second, after sources of other kinds" "http://second.example/debian" \
  "a.sources=Types: deb-src
URIs: http://sources.example/debian
Suites: $codename
Components: main

Types: deb
URIs: http://disabled.example/debian
Suites: $codename
Components: main
Enabled: no

Types: deb
URIs: http://vendor.example/apt
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/vendor.gpg" \
  "b.sources=# the archive
Types: deb deb-src
URIs: http://second.example/debian http://third.example/debian
Suites: $codename
Components: main contrib"
check "one line" "http://line.example/debian" "sources.list=# deb http://commented.example/debian $codename main
deb-src http://sources.example/debian $codename main
deb http://security.example/debian-security $codename-security main
deb https://vendor.example/apt $codename stable
deb [arch=amd64 signed-by=/usr/share/keyrings/vendor.gpg] https://vendor.example/debian $codename main
deb [arch=amd64] http://line.example/debian $codename main contrib"
check "both forms, the first file's first" "http://list.example/debian" \
  "a.list=deb http://list.example/debian $codename main" \
  "b.sources=Types: deb
URIs: http://deb822.example/debian
Suites: $codename
Components: main"
check "another release only" "" "old.list=deb http://old.example/debian oldstable-release-name main"
check "an empty file" "" "empty.list="

# With none, one line on standard error and a failure.
if require_debian_archive "$work/no such file" >"$work/out" 2>"$work/err"; then
  echo "FAIL: require_debian_archive succeeded with no source" >&2
  failed=1
fi
[ ! -s "$work/out" ] || { echo "FAIL: require_debian_archive printed an address" >&2; failed=1; }
[ "$(wc -l <"$work/err")" = 1 ] && grep -q "Debian's archive" "$work/err" ||
  { echo "FAIL: not one line naming Debian's archive:" >&2; cat "$work/err" >&2; failed=1; }
[ "$failed" = 1 ] || echo "Debian's archive found in every form, and nothing else taken for it"
exit "$failed"
