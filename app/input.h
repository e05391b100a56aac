#pragma once

#include <cstdint>

struct Game;

// Held fire repeats as a held key does with a desktop's usual settings: a
// first repeat half a second after the press, then thirty a second. A
// keyboard's repeats come from the system; a controller's are made here, and
// the browser page's FIRE button has these numbers written into its script by
// the build (web/stamp_page.cmake reads them from this file).
inline constexpr std::uint64_t kFireRepeatDelayMs = 500;
inline constexpr std::uint64_t kFireRepeatsPerSecond = 30;

// Turns SDL's pending events into the game's input flags. During the start
// screen only a window-close request is kept.
void pollInput(Game& game);
