# Shared by the scripts that make what players download: every time they
# write into a binary or an archive is the last commit's, exported as
# SOURCE_DATE_EPOCH (which compilers, CPack and the packers read), so the
# same commit gives the same bytes whenever and wherever it is built. A
# time given from outside is kept; a source tree that is no clone (the
# source tarball) has every file dated to its commit. Files are made with
# the modes a umask of 022 gives, whatever the builder's own: CPack writes
# the modes of the files it packs into the .deb's ar members.
# shellcheck shell=bash disable=SC2154 # root is set by the sourcing script
umask 022
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if [ -e "$root/.git" ]; then
    SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct)"
  else
    SOURCE_DATE_EPOCH="$(stat -c %Y "$root/CMakeLists.txt")"
  fi
fi
export SOURCE_DATE_EPOCH
