#!/usr/bin/env bash
# Installs the build into a fresh prefix, in folders named in Cyrillic and
# Japanese as a player's may be, and plays the installed game from an
# unrelated folder: every file where a desktop looks for it, and the same
# transcript as from the source root. Then moves the data away: one clear
# line, status 1, no window.
# Usage: install_test.sh BUILD_DIR GAME CONFIGURED_DATA_FOLDER
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tests/lib/played_game.sh"
build="$1" game="$2" configured="$3"

work="$(mktemp -d /tmp/zephrane-install-XXXXXX)"
trap 'rm -rf "$work"' EXIT
prefix="$work/Дмитрий/ゲーム/prefix"
# The folder it is started from has an Assets folder of some other program,
# which must not capture the game.
mkdir -p "$work/elsewhere/Assets"
: >"$work/elsewhere/Assets/texture.png"
cmake --install "$build" --prefix "$prefix" >/dev/null

failed=0
expected_files=(
  games/zephrane
  share/games/zephrane/Assets/ship.png
  share/games/zephrane/Sound/Main_Theme.mp3
  share/games/zephrane/Fonts/Thirteen-Pixel-Fonts.ttf
  share/applications/zephrane.desktop
  share/metainfo/zephrane.metainfo.xml
  share/man/man6/zephrane.6.gz
)
for size in 16 32 48 64 128 256; do expected_files+=("share/icons/hicolor/${size}x${size}/apps/zephrane.png"); done
for file in "${expected_files[@]}"; do
  [ -f "$prefix/$file" ] || { echo "FAIL: not installed: $file" >&2; failed=1; }
done
[ -x "$prefix/games/zephrane" ] || { echo "FAIL: the game is not executable" >&2; failed=1; }
for size in 16 32 48 64 128 256; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/zephrane.png" | grep -q "PNG image data, $size x $size," ||
    { echo "FAIL: the ${size}px icon is not ${size}x${size}" >&2; failed=1; }
done
zcat "$prefix/share/man/man6/zephrane.6.gz" | grep -q '^\.TH ZEPHRANE 6' || { echo "FAIL: no manual page" >&2; failed=1; }

expect_plays_like_source_root "installed game" "$game" "$root" "$prefix/games/zephrane" "$work/elsewhere" \
  "$work" installed || failed=1
grep -qx "Succesfully loaded music!" "$work/installed.out" || { echo "FAIL: the music was not loaded" >&2; failed=1; }

# Without its data the game must not open a black window that runs forever.
if [ -d "$configured/Assets" ]; then
  echo "This machine has the game's data in $configured: the moved-away case cannot be tried" >&2
  exit 77
fi
mv "$prefix/share/games/zephrane" "$work/moved-away"
status=0
(cd "$work/elsewhere" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 "$prefix/games/zephrane") \
  >"$work/missing.out" 2>"$work/missing.err" || status=$?
[ "$status" = 1 ] || { echo "FAIL: without data the game ended with $status, not 1" >&2; failed=1; }
[ ! -s "$work/missing.out" ] || { echo "FAIL: without data the game still printed:" >&2; cat "$work/missing.out" >&2; failed=1; }
[ "$(wc -l <"$work/missing.err")" = 1 ] || { echo "FAIL: not one line on standard error:" >&2; cat "$work/missing.err" >&2; failed=1; }
for folder in "$work/elsewhere" "$prefix/games" "$prefix" "$prefix/share/games/zephrane" "$configured"; do
  grep -qF -- "$folder" "$work/missing.err" || { echo "FAIL: the error line does not name $folder" >&2; failed=1; }
done
cat "$work/missing.err"
exit "$failed"
