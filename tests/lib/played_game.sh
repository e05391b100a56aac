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

# Compares the transcript (standard output and error) of a game started
# elsewhere with the one the build tree's game gives from the source root.
expect_same_transcript() {
  local name="$1" out="$2" err="$3" reference_out="$4" reference_err="$5" failed=0
  if ! diff -u "$reference_out" "$out"; then
    echo "FAIL: $name: standard output differs from the game run from the source root" >&2
    failed=1
  fi
  if ! diff -u "$reference_err" "$err"; then
    echo "FAIL: $name: standard error differs from the game run from the source root" >&2
    failed=1
  fi
  if grep -q "Couldn't open" "$err"; then
    echo "FAIL: $name: a data file was not found" >&2
    failed=1
  fi
  return "$failed"
}
