# Shared by the scripts that build the game for another platform (the browser,
# Windows, the Linux download): compiles SDL2, its three companions and
# FreeType from Debian's sources into a prefix, once. Each library keeps a
# stamp of its source folder, its options and the content of every file they
# name, so a second run with the same ones skips it.
#
# Source it, set these, then call build_sdl_deps:
#   label             what every message starts with ("web")
#   deps              the folder of sources, builds, logs and stamps (a link
#                     into the user's cache, made here)
#   prefix            where the libraries are installed
#   jobs              how many compilers run at once
#   configure         array: the cmake command that configures for the platform
#   in_platform       array, may be empty: what every cmake command runs
#                     through (the Linux download's builds run inside a root
#                     of an older Debian)
#   platform_recipe   what else, beside the options, the libraries depend on
#                     (the content of that root), or empty
#   sdl2_options      array: options of SDL2 only this platform needs
#   image_backends    array: SDL2_image's backends this platform turns off
# Those are set by the sourcing script, where shellcheck does not look:
# shellcheck shell=bash disable=SC2154

# Runs a command, then says how long it took.
timed() {
  local name="$1" start=$SECONDS
  shift
  "$@"
  echo "$label: $name built in $((SECONDS - start)) s"
}

# Configures, compiles and installs one library into the prefix. The
# libraries' builds are long and full of warnings that are not ours: the output
# goes to a log, shown only when something fails.
install_library() {
  local name="$1" source="$2"
  shift 2
  local build="$deps/build/$name" log="$deps/$name.log"
  rm -rf "$build"
  if ! { "${in_platform[@]}" "${configure[@]}" -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release \
      -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" &&
    "${in_platform[@]}" cmake --build "$build" --parallel "$jobs" &&
    "${in_platform[@]}" cmake --install "$build"; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "$label: building $name failed; its whole log is $log" >&2
    return 1
  fi
}

# Builds one library unless the same sources with the same options built it
# before, in whichever clone (the clone's own folder is left out of the
# stamp). A file the options name (a toolchain, precomputed configure results)
# counts by its content, which may differ between clones.
build_library() {
  local name="$1" source="$2"
  shift 2
  local stamp="$deps/stamps/$name" options="${configure[*]} $source $* ${platform_recipe:-}" word file
  for word in "${configure[@]}" "$@"; do
    file="${word#-D*=}"
    if [ -f "$file" ]; then options+=" ${file##*/}:$(sha256sum <"$file" | cut -d ' ' -f 1)"; fi
  done
  options="${options//$root/<clone>}"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$options" ]; then
    echo "$label: $name already built"
    return 0
  fi
  timed "$name" install_library "$name" "$source" "$@"
  mkdir -p "$deps/stamps"
  echo "$options" >"$stamp"
}

# The libraries do not change with the game: one build of them serves every
# clone on the machine, from the user's cache folder, which $deps links to.
# A clone builds them while holding the folder's lock.
share_deps() {
  local shared="${XDG_CACHE_HOME:-$HOME/.cache}/zephrane/$label-deps"
  mkdir -p "$shared"
  if [ ! -L "$deps" ]; then
    rm -rf "$deps"
    mkdir -p "$(dirname "$deps")"
    ln -s "$shared" "$deps"
  fi
  deps="$(realpath "$deps")"
  exec {deps_lock}>"$deps/.lock"
  flock "$deps_lock"
}

build_sdl_deps() {
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  share_deps
  local -A source
  local name path
  while IFS='=' read -r name path; do source[$name]="$path"; done < <("$root/scripts/sdl-sources" "$deps/src")
  # The libraries' own file names (SDL reports failed checks with them) are
  # recorded relative to the deps folder, so the game linked with them holds
  # no folder of the machine that built them.
  local relative_paths=(-DCMAKE_C_FLAGS="-ffile-prefix-map=$deps=.")

  build_library sdl2 "${source[libsdl2]}" "${relative_paths[@]}" "${sdl2_options[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  build_library freetype "${source[freetype]}" "${relative_paths[@]}" \
    -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE \
    -DFT_DISABLE_BROTLI=TRUE
  # The game's images are all PNG, decoded by the bundled stb_image.
  local image_formats=() format
  for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    image_formats+=("-DSDL2IMAGE_$format=OFF")
  done
  build_library sdl2-image "${source[libsdl2-image]}" "${relative_paths[@]}" \
    -DSDL2IMAGE_BACKEND_STB=ON "${image_backends[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF \
    "${image_formats[@]}"
  build_library sdl2-ttf "${source[libsdl2-ttf]}" "${relative_paths[@]}" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  # The game's sounds are WAV and its music MP3, decoded by the bundled dr_mp3.
  build_library sdl2-mixer "${source[libsdl2-mixer]}" "${relative_paths[@]}" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
}
