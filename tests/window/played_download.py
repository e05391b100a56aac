"""What every download of the game must show when a player starts it: the
loading transcript in full on standard output, no file it could not load,
a window of the game's own size, the power gauge full after the start screen,
one tick gone after a shot, and status 0 after Escape. Shared by the tests
of the Windows zip (under Wine) and of the Linux download (here and in
other Debian releases)."""

import harness

WINDOW_TITLE = "Zephrane"
STARTING_POWER = 10
IMAGE_PATHS = [
    "Assets/ship.png", "Assets/player_projectile.png", "Assets/ship_trail.png", "Assets/enemy_ships.png",
    "Assets/enemy_ship_trail.png", "Assets/enemy_projectile.png", "Assets/hud.png", "Assets/power_tick.png",
    "Assets/background_test.png", "Assets/star.png", "Assets/background_01_small.png",
    "Assets/background_02_small.png", "Assets/background_03_small.png", "Assets/background_05_small.png",
    "Assets/planet.png", "Assets/explosion.png", "Assets/ammo_pack.png", "Assets/boss.png",
    "Assets/start_screen.png", "Assets/enemy_power_tick.png",
]
FULL_TRANSCRIPT = (["window initialized", "renderer initialized", "loading main theme:",
                    "Succesfully loaded music!"]
                   + [line for path in IMAGE_PATHS for line in (f"Loading: {path}...", "Loaded!")])


def play_a_shot_and_quit(test, game, xvfb, screen, start_limit_s, play_limit_s, before_quitting=None,
                         exit_status=None):
    """Checks a started `game` (a harness.Program) on `xvfb`, reading the
    gauge through `screen`, up to its end with status 0. `before_quitting`,
    given, is called with the window while the game still runs;
    `exit_status`, given, reads the game's status in place of the process's
    own (called with `game` and a limit in seconds)."""
    harness.wait_until(lambda: len(game.lines()) >= len(FULL_TRANSCRIPT) or game.process.poll() is not None,
                       start_limit_s, "the loading transcript")
    test.assertEqual(game.lines()[:len(FULL_TRANSCRIPT)], FULL_TRANSCRIPT, "\n".join(game.lines("stderr")))
    test.assertEqual([line for line in game.lines("stderr") if line.startswith("Could not load")], [])

    window = harness.find_window(xvfb, WINDOW_TITLE, limit_s=start_limit_s)
    # The window opens at the game's own size where the screen has room for
    # it, title bar and borders included; its inside is the game's picture.
    geometry = harness.window_geometry(xvfb, window)
    test.assertEqual(geometry[2:], (harness.SCREEN_WIDTH, harness.SCREEN_HEIGHT))
    screen.region = geometry
    screen.wait_for_gauge(lambda ticks: ticks == STARTING_POWER, play_limit_s,
                          f"the gauge at {STARTING_POWER} after the start screen")

    harness.focus(xvfb, window)
    harness.press_key(xvfb, "space")
    screen.wait_for_gauge(lambda ticks: ticks == STARTING_POWER - 1, play_limit_s,
                          f"the gauge at {STARTING_POWER - 1} after a shot")
    if before_quitting is not None:
        before_quitting(window)

    harness.press_key(xvfb, "Escape")
    status = exit_status(game, play_limit_s) if exit_status is not None else game.wait_for_exit(play_limit_s)
    test.assertEqual(status, 0)
