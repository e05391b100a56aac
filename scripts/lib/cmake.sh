# Shared by the scripts that build: configures a build folder from one of the
# presets in CMakePresets.json, with ccache in front of the compilers where it
# is installed, so that rebuilding unchanged sources, in this clone or in
# another on the same machine, takes seconds. Source it, then call
# configure_preset PRESET [-B FOLDER] [-DVAR=VALUE...].

# The presets are read from the source root, whatever folder a script is
# run from.
presets_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# Sets `launcher` to the options that put ccache in front of the compilers.
# Paths under the clone are hashed relative to it, so every clone shares the
# cache; but not in the builds that are handed out, which map the clone's
# and the build's folders away (-ffile-prefix-map): ccache would turn those
# paths into relative ones, beyond the map's reach. The tests' precompiled
# header is made in the same build just before its users, so its time stamps
# say nothing.
set_launcher() {
  launcher=()
  command -v ccache >/dev/null || return 0
  local ccache=ccache
  case "$1" in
    package | windows | web) ;;
    *) ccache="env;CCACHE_BASEDIR=$presets_root;CCACHE_NOHASHDIR=1;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;ccache" ;;
  esac
  launcher=("-DCMAKE_C_COMPILER_LAUNCHER=$ccache" "-DCMAKE_CXX_COMPILER_LAUNCHER=$ccache")
}

configure_preset() {
  local preset="$1" output launcher
  shift
  set_launcher "$preset"
  if output="$(cd "$presets_root" && cmake --preset "$preset" "${launcher[@]}" "$@" 2>&1)"; then return; fi
  # A folder set up by an older version of the scripts, with another
  # generator, is set up afresh.
  if grep -q "Does not match the generator used previously" <<<"$output"; then
    (cd "$presets_root" && cmake --preset "$preset" --fresh "${launcher[@]}" "$@" >/dev/null)
    return
  fi
  echo "$output" >&2
  return 1
}
