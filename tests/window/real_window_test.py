"""The built game in a real window: an X server of its own, real key presses
through XTest, the console read line by line and the window read back from
screenshots. Every wait polls for what it expects, within a generous limit."""

import os
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

GAME = os.environ["ZEPHRANE_GAME"]
READ_GAUGE = os.environ["ZEPHRANE_READ_GAUGE"]
SOURCE = os.environ["ZEPHRANE_SOURCE"]
TICK = os.path.join(SOURCE, "Assets", "power_tick.png")

START_SCREEN_S = 5.0
START_POWER = 10
IMAGES = ("ship", "player_projectile", "ship_trail", "enemy_ships", "enemy_ship_trail", "enemy_projectile", "hud",
          "power_tick", "background_test", "star", "background_01_small", "background_02_small",
          "background_03_small", "background_05_small", "planet", "explosion", "ammo_pack", "boss", "start_screen",
          "enemy_power_tick")
TRANSCRIPT = ["window initialized", "renderer initialized", "loading main theme:", "Succesfully loaded music!"]
for image in IMAGES:
    TRANSCRIPT += ["Loading: Assets/%s.png..." % image, "Loaded!"]

# Losing the ship by holding still takes the enemies a while.
LOSS_LIMIT_S = 600.0
RESTART_ATTEMPTS = 25


class PlayedGame:
    """The game started from the repository root in its own X server, with
    its window found and focused for the key presses."""

    def __init__(self):
        self.xvfb = harness.Xvfb()

    def __enter__(self):
        self.xvfb.start()
        self.started = time.monotonic()
        self.program = harness.Program([GAME], cwd=SOURCE, env=harness.game_environment(self.xvfb))
        try:
            self.program.wait_for_line(TRANSCRIPT[-2])
            self.window = harness.find_window(self.xvfb, "Zephrane")
            harness.focus(self.xvfb, self.window)
        except BaseException:
            self.__exit__()
            raise
        self.screen = harness.Screen(self.xvfb, READ_GAUGE, TICK)
        return self

    def __exit__(self, *_):
        self.program.kill()
        self.xvfb.stop()

    def key(self, name):
        harness.press_key(self.xvfb, name)

    def wait_for_play(self):
        """Waits for the start screen to give way to the gauge at full power."""
        return self.screen.wait_for_gauge(lambda ticks: ticks == START_POWER, what="the start power in play")


def start_screen_pixels_shown(shot_rows, image):
    """How many sample points of the window show the start screen's pixel, and
    how many were sampled. The picture is stretched twice over and may be
    translucent, so a shown pixel lies between the picture's colour over black
    and over white; only points inside flat patches are sampled, where any
    scaling filter gives the picture's own colour."""
    width, height, rows = image
    shown = sampled = 0
    for y in range(1, height - 1, 9):
        for x in range(1, width - 1, 9):
            patch = {rows[y + dy][4 * (x + dx):4 * (x + dx) + 4] for dy in (-1, 0, 1) for dx in (-1, 0, 1)}
            if len(patch) != 1:
                continue
            sampled += 1
            red, green, blue, alpha = rows[y][4 * x:4 * x + 4]
            screen = shot_rows[2 * y + 1][3 * (2 * x + 1):3 * (2 * x + 1) + 3]
            low = [channel * alpha / 255 for channel in (red, green, blue)]
            if all(low[i] - 3 <= screen[i] <= low[i] + (255 - alpha) + 3 for i in range(3)):
                shown += 1
    return shown, sampled


class RealWindow(unittest.TestCase):
    def test_start_up_shows_the_transcript_a_titled_window_and_the_start_screen_for_five_seconds(self):
        with PlayedGame() as game:
            self.assertEqual(harness.window_title(game.xvfb, game.window), "Zephrane")
            self.assertEqual(harness.window_geometry(game.xvfb, game.window)[2:], (1280, 720))
            image = harness.read_png(os.path.join(SOURCE, "Assets", "start_screen.png"))

            def start_screen_shown():
                _, width, height, rows = game.screen.shot()
                self.assertEqual((width, height), (1280, 720))
                shown, sampled = start_screen_pixels_shown(rows, image)
                self.assertGreater(sampled, 500)
                return shown == sampled
            # Polled: the first frame may not be on the screen yet.
            harness.wait_until(start_screen_shown, what="the start screen over the whole window")
            game.wait_for_play()
            # The start screen cannot end before its five seconds since launch.
            self.assertGreaterEqual(time.monotonic() - game.started, START_SCREEN_S)
            self.assertEqual(game.program.lines()[:len(TRANSCRIPT)], TRANSCRIPT)
            self.assertEqual(game.program.lines("stderr"), [])

    def test_space_fires_one_shot_that_costs_a_tick_and_is_deleted_past_the_window(self):
        with PlayedGame() as game:
            game.wait_for_play()
            game.key("space")
            game.screen.wait_for_gauge(lambda ticks: ticks == START_POWER - 1, what="one tick fewer")
            game.program.wait_for_line("Deleting a projectile")

    def test_a_ship_held_still_is_lost_and_space_restarts_with_the_shot_it_fires(self):
        with PlayedGame() as game:
            game.wait_for_play()

            def lost():
                path, _, _, rows = game.screen.shot()
                return harness.read_gauge(READ_GAUGE, path, TICK) == 0 and prompt_shown(rows)
            harness.wait_until(lost, LOSS_LIMIT_S, "the empty gauge and the restart prompt")
            # Restart removes only the newest enemy; the chasers that rammed
            # the ship wait at its start and may ram the new one as play
            # resumes. Then the prompt is back and Space is pressed again: each
            # restart takes one more enemy away, so the field clears.
            for _ in range(RESTART_ATTEMPTS):
                game.key("space")
                harness.wait_until(lambda: not prompt_shown(game.screen.shot()[3]), what="the prompt to go")

                def resumed():
                    path, _, _, rows = game.screen.shot()
                    ticks = harness.read_gauge(READ_GAUGE, path, TICK)
                    return ("restarted" if ticks == START_POWER - 1 else
                            "lost again" if ticks == 0 and prompt_shown(rows) else None)
                # The restart's own Space fires once play resumes.
                if harness.wait_until(resumed, what="the restarted gauge at 9") == "restarted":
                    return
            self.fail("the ship was lost at once after each of %d restarts" % RESTART_ATTEMPTS)

    def test_escape_the_close_button_and_sigterm_each_end_the_game_with_status_zero(self):
        endings = {
            "escape": lambda game: game.key("Escape"),
            "close button": lambda game: harness.close_window(game.xvfb, game.window),
            "sigterm": lambda game: game.program.send_signal(signal.SIGTERM),
        }
        for name, end in endings.items():
            with self.subTest(ending=name), PlayedGame() as game:
                game.wait_for_play()
                end(game)
                self.assertEqual(game.program.wait_for_exit(), 0)


def prompt_shown(rows):
    """The restart prompt: a wide run of white text in its band of the window."""
    white = b"\xff\xff\xff"
    count = 0
    for y in range(300, 380, 2):
        row = rows[y]
        count += sum(1 for x in range(200, 1080, 2) if row[3 * x:3 * x + 3] == white)
    return count > 400


if __name__ == "__main__":
    unittest.main(verbosity=2)
