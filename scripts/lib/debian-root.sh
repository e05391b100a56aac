# shellcheck shell=bash
# Shared by the Linux download's build and its test: minimal roots of other
# Debian releases, made with debootstrap from the archive the machine's own
# apt sources name, kept in the user's cache folder for every clone on the
# machine, and programs run inside them. Source apt.sh first, then call
# debian_root or in_debian_root.
#
# A root is made in a folder of its own and counted as made only once a stamp
# beside it records what it holds, written after every step succeeded; a
# root half made (a failed download, an interrupted run) is made again. One
# clone makes a root while holding its lock; the others wait, then use it.
# Every root of a release starts as a copy of that release's bare root, so
# the release is downloaded and unpacked once.

debian_roots="${XDG_CACHE_HOME:-$HOME/.cache}/zephrane/roots"

# Holds the lock of one root (or bare root) for as long as the calling shell
# runs; the lock is let go when the shell ends.
lock_root() {
  local lock
  mkdir -p "$debian_roots"
  exec {lock}>"$debian_roots/$1.lock"
  flock "$lock"
}

# Whether Debian's archive still carries SUITE, asked with one small request
# for its Release file: Debian moves an ended release off its archive some
# months after its support ends. Status 0: it does; 1: the archive answered
# without it (one line on standard error says so); 2: the archive could not
# be asked (no network, no archive named), and only a root made before can
# tell.
suite_carried() {
  local suite="$1" archive status=0
  archive="$(require_debian_archive)" || return 2
  case "$archive" in
    file:/*) [ -f "${archive#file:}/dists/$suite/Release" ] || status=1 ;;
    http://* | https://* | ftp://*)
      ensure_packages wget >&2
      # wget's status 8: the server answered with an error, here "not found".
      wget -q --spider --tries=2 --timeout=20 "$archive/dists/$suite/Release" || status=$?
      case "$status" in 0) ;; 8) status=1 ;; *) status=2 ;; esac ;;
    *) status=2 ;;
  esac
  if [ "$status" = 1 ]; then echo "Debian's archive $archive no longer carries $suite" >&2; fi
  return "$status"
}

# Whether root NAME of SUITE was made before, whatever its packages.
root_made() {
  case "$(cat "$debian_roots/$1.stamp" 2>/dev/null)" in "$2: "*) return 0 ;; *) return 1 ;; esac
}

# Prints the folder of the bare root of SUITE (debootstrap's minbase), made
# first when missing.
bare_root() {
  local suite="$1" folder="$debian_roots/bare-$1" archive
  (
    lock_root "bare-$suite"
    [ -f "$folder.stamp" ] && exit 0
    ensure_packages debootstrap debian-archive-keyring >&2
    archive="$(require_debian_archive)"
    run_as_root rm -rf "$folder" "$folder.part"
    echo "Making a bare Debian $suite root in $folder (once per machine)" >&2
    run_as_root debootstrap --variant=minbase "$suite" "$folder.part" "$archive" >"$debian_roots/bare-$suite.log" 2>&1 ||
      { tail -n 20 "$debian_roots/bare-$suite.log" >&2; echo "debootstrap of $suite failed; its log is $debian_roots/bare-$suite.log" >&2; exit 1; }
    run_as_root mv "$folder.part" "$folder"
    echo "$suite from $archive" >"$folder.stamp"
  ) || return 1
  echo "$folder"
}

# Prints the folder of root NAME: Debian's SUITE with PACKAGES installed,
# made first when missing or when it was made with other packages.
debian_root() {
  local name="$1" suite="$2"
  shift 2
  local folder="$debian_roots/$name" recipe="$suite: $*" bare
  (
    lock_root "$name"
    [ "$(cat "$folder.stamp" 2>/dev/null)" = "$recipe" ] && exit 0
    bare="$(bare_root "$suite")" || exit 1
    run_as_root rm -rf "$folder" "$folder.part" "$folder.stamp"
    echo "Making the Debian $suite root $name in $folder (once per machine)" >&2
    run_as_root cp -a "$bare" "$folder.part"
    local archive
    archive="$(require_debian_archive)" || exit 1
    # Packages of the root's release, from the machine's archive; names
    # resolve as on the machine.
    printf 'deb %s %s main\n' "$archive" "$suite" | run_as_root tee "$folder.part/etc/apt/sources.list" >/dev/null
    run_as_root cp /etc/resolv.conf "$folder.part/etc/resolv.conf"
    local log="$debian_roots/$name.log"
    if ! { in_debian_root "$folder.part" --as-root -- apt-get update -qq &&
      in_debian_root "$folder.part" --as-root -- env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "$@" &&
      in_debian_root "$folder.part" --as-root -- apt-get clean; } >"$log" 2>&1; then
      tail -n 20 "$log" >&2
      echo "Installing packages into the $suite root $name failed; its log is $log" >&2
      exit 1
    fi
    run_as_root mv "$folder.part" "$folder"
    echo "$recipe" >"$folder.stamp"
  ) || return 1
  echo "$folder"
}

# Runs COMMAND inside ROOT: in a mount namespace of its own, where /proc is
# mounted (SDL finds its executable's folder through /proc/self/exe) and each
# FOLDER of the machine is bound at the same path inside, so the command sees
# the clone and the cache as the scripts do. The mounts end with the command,
# whatever way it ends, and are never seen outside; the root stays removable.
# The command runs as the calling user (or, with --as-root, as root) with a
# plain environment: PATH, HOME, the locale C.UTF-8 and the variables named
# in ROOT_ENV (an array of NAME=VALUE) only. X clients inside reach an X
# server outside through its abstract socket, which a chroot shares.
# Usage: in_debian_root ROOT [--as-root] [FOLDER...] -- COMMAND...
in_debian_root() {
  debian_root_command "$@"
  "${root_command[@]}"
}

# Sets root_command to the command in_debian_root runs, for a caller that
# execs it (every step of it execs the next, so its process is COMMAND's).
debian_root_command() {
  local root="$1" user
  user="$(id -u):$(id -g)"
  shift
  local folders=()
  while [ "$1" != -- ]; do
    if [ "$1" = --as-root ]; then user=0:0; else folders+=("$(realpath "$1")"); fi
    shift
  done
  shift
  local inside='
    root="$1" user="$2" count="$3"
    shift 3
    while [ "$count" -gt 0 ]; do
      mkdir -p "$root$1" && mount --bind "$1" "$root$1" || exit 1
      shift
      count=$((count - 1))
    done
    mount -t proc proc "$root/proc" || exit 1
    exec chroot --userspec="$user" "$root" "$@"'
  root_command=(unshare --mount --propagation private /bin/sh -c "$inside" in_debian_root "$root" "$user"
    "${#folders[@]}" "${folders[@]}"
    /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp LC_ALL=C.UTF-8
    "${ROOT_ENV[@]}" "$@")
  if [ "$(id -u)" -ne 0 ]; then root_command=(sudo "${root_command[@]}"); fi
}
