#!/usr/bin/env bash
# The minimal Debian roots the Linux download is played in: a release's bare
# system with what every desktop has for a program that brings its own SDL
# (glibc, Mesa's GL drivers, the X client libraries, ALSA's library) and no
# SDL. Each is made once per machine, in the user's cache, beside the Linux
# download's build root; a run that finds it needs no network.
#   desktop_root.sh make SUITE           prints the root's folder
#   desktop_root.sh carried SUITE        status 1, with a line saying so,
#       when Debian's archive no longer carries SUITE and no root of it was
#       made before: no root of it can be made
#   desktop_root.sh run ROOT -- COMMAND  runs COMMAND inside the root as the
#       caller, with /proc mounted for it alone, DISPLAY, SDL_VIDEODRIVER and
#       SDL_AUDIODRIVER passed in when set; its process becomes COMMAND's
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/scripts/lib/apt.sh"
source "$root/scripts/lib/debian-root.sh"

desktop_packages=(libgl1 libglx-mesa0 libgl1-mesa-dri libx11-6 libxext6 libxcursor1 libxi6 libxrandr2 libxss1
  libxxf86vm1 libxfixes3 libasound2)

case "${1:-}" in
  make)
    debian_root "desktop-$2" "$2" "${desktop_packages[@]}" ;;
  carried)
    status=0
    suite_carried "$2" || status=$?
    if [ "$status" = 1 ] && ! root_made "desktop-$2" "$2"; then exit 1; fi
    exit 0 ;;
  run)
    folder="$2"
    shift 3
    ROOT_ENV=()
    for name in DISPLAY SDL_VIDEODRIVER SDL_AUDIODRIVER; do
      if [ -n "${!name:-}" ]; then ROOT_ENV+=("$name=${!name}"); fi
    done
    debian_root_command "$folder" -- "$@"
    exec "${root_command[@]}" ;;
  *)
    echo "usage: desktop_root.sh make SUITE | carried SUITE | run ROOT -- COMMAND..." >&2
    exit 2 ;;
esac
