#!/usr/bin/env bash
# Writes the Linux download's README.txt from TEMPLATE into OUT, naming the
# glibc the program asks for as its newest GLIBC_ symbol version, read from
# PROGRAM itself: the build root's release decides it (Debian 11 gives 2.31),
# and a root of a newer release, once Debian's archive no longer carries the
# old one, must not leave the README promising an older one. The line after
# names the first releases that have it, up to Debian 13's glibc.
# Usage: write-readme.sh PROGRAM TEMPLATE OUT
set -euo pipefail
program="$1" template="$2" out="$3"
glibc="$(objdump -T "$program" | grep -o 'GLIBC_[0-9.]*' | sort -V | tail -n 1)"
glibc="${glibc#GLIBC_}"
if [ -z "$glibc" ]; then
  echo "write-readme.sh: $program names no glibc symbol version" >&2
  exit 1
fi
# The first releases of the large distributions whose glibc is that one or
# newer, by the glibc of each Debian release the download may be built in.
releases=(
  "2.31|Debian 11, Ubuntu 20.04, Fedora 32 and every release since have it, and so do Arch, openSUSE Tumbleweed and SteamOS."
  "2.36|Debian 12, Ubuntu 22.10, Fedora 37 and every release since have it, and so do Arch and openSUSE Tumbleweed."
  "2.41|Debian 13, Ubuntu 25.04, Fedora 42 and every release since have it, and so do Arch and openSUSE Tumbleweed.")
systems=""
for release in "${releases[@]}"; do
  if [ "$(printf '%s\n%s\n' "$glibc" "${release%%|*}" | sort -V | head -n 1)" = "$glibc" ]; then
    systems="${release#*|}"
    break
  fi
done
systems="$(printf '%s' "$systems" | fold -s -w 76 | sed 's/ *$//')"
awk -v glibc="$glibc" -v systems="$systems" '
  /^@SYSTEMS@$/ { if (systems != "") print systems; next }
  { gsub(/@GLIBC@/, glibc); print }
' "$template" >"$out.part"
mv "$out.part" "$out"
