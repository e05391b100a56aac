#!/usr/bin/env bash
# Packs FOLDER (inside STAGE) into OUT.tar.gz as the same bytes wherever and
# whenever it is made: entries in the order of their names, every one dated
# TIME (seconds since 1970) and owned by root, mode 0755 for folders and for
# files anyone may run and 0644 for the rest, whatever the builder's umask,
# user or clock; gzip records no name nor time. Written beside its final name
# and renamed, so a reader never sees half of one. The archive of an earlier
# build goes first: a packing that fails (tar or gzip, either side of the
# pipe) leaves no archive at all, rather than one that is not this build's.
# Usage: make-tarball.sh OUT STAGE FOLDER TIME
set -euo pipefail
out="$1" stage="$2" folder="$3" time="${4:-0}"
rm -f "$out" "$out.part"
if ! LC_ALL=C tar -C "$stage" --create --format=gnu --sort=name --mtime="@$time" --owner=0 --group=0 \
    --numeric-owner --mode=u=rwX,go=rX "$folder" | gzip -9 -n >"$out.part"; then
  rm -f "$out.part"
  echo "make-tarball.sh: packing $stage/$folder into $out failed" >&2
  exit 1
fi
mv "$out.part" "$out"
