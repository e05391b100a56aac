# Shared by the tests that start a built game as a player would. Source it.

# Starts GAME with the dummy drivers in FOLDER, writing its standard output
# and error to OUT and ERR. Once the window line shows SDL is up, asks the
# game to quit as the desktop would (SIGTERM becomes SDL's quit event); the
# game ends at its first frame of play, when the start screen is over. Every
# wait is bounded. Prints the exit status.
play_until_quit() {
  local game="$1" folder="$2" out="$3" err="$4" pid status waited=0
  (cd "$folder" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$game") >"$out" 2>"$err" &
  pid=$!
  until grep -qsx "window initialized" "$out" || ! kill -0 "$pid" 2>/dev/null; do
    if [ "$waited" -ge 600 ]; then
      echo "no window line from $game after 60 s" >&2
      kill "$pid"
      break
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -TERM "$pid" 2>/dev/null || true
  # The start screen lasts five seconds of the game's own clock.
  status=0
  timeout 60 tail --pid="$pid" -f /dev/null || { echo "$game did not quit within 60 s" >&2; kill -KILL "$pid"; }
  wait "$pid" || status=$?
  echo "$status"
}

# Plays the build tree's GAME from the source root ROOT and OTHER_GAME from
# FOLDER, both until they quit, keeping their output in WORK as
# reference.* and TAG.*: each must end with status 0 and give the same
# transcript (standard output and error), with every data file found.
expect_plays_like_source_root() {
  local name="$1" game="$2" root="$3" other_game="$4" folder="$5" work="$6" tag="$7" status failed=0
  local out="$work/$tag.out" err="$work/$tag.err"
  status="$(play_until_quit "$game" "$root" "$work/reference.out" "$work/reference.err")"
  [ "$status" = 0 ] || { echo "FAIL: the build tree's game ended with $status" >&2; failed=1; }
  status="$(play_until_quit "$other_game" "$folder" "$out" "$err")"
  [ "$status" = 0 ] || { echo "FAIL: the $name ended with $status" >&2; failed=1; }
  if ! diff -u "$work/reference.out" "$out"; then
    echo "FAIL: $name: standard output differs from the game run from the source root" >&2
    failed=1
  fi
  if ! diff -u "$work/reference.err" "$err"; then
    echo "FAIL: $name: standard error differs from the game run from the source root" >&2
    failed=1
  fi
  if grep -q "Couldn't open" "$err"; then
    echo "FAIL: $name: a data file was not found" >&2
    failed=1
  fi
  return "$failed"
}
