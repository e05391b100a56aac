# Shared by the scripts that build: configures a build folder from one of the
# presets in CMakePresets.json, through ccache where it is installed, so that
# rebuilding unchanged sources, in this clone or in another on the same
# machine, takes seconds. Source it, then call
# configure_preset PRESET [-B FOLDER] [-DVAR=VALUE...].

# The presets are read from the source root, whatever folder a script is
# run from.
presets_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

configure_preset() {
  local preset="$1" output ccache=OFF
  shift
  if command -v ccache >/dev/null; then ccache=ON; fi
  if output="$(cd "$presets_root" && cmake --preset "$preset" -DZEPHRANE_CCACHE="$ccache" "$@" 2>&1)"; then return; fi
  # A folder set up by an older version of the scripts, with another
  # generator, is set up afresh.
  if grep -q "Does not match the generator used previously" <<<"$output"; then
    (cd "$presets_root" && cmake --preset "$preset" --fresh -DZEPHRANE_CCACHE="$ccache" "$@" >/dev/null)
    return
  fi
  echo "$output" >&2
  return 1
}
