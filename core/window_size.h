#pragma once

// The window the game is played in, in the game's own pixels: every place on
// the screen is worked out at this size.
inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 720;
