#pragma once

// The game's own picture, in its own pixels: every place on the screen is
// worked out at this size, whatever size the window or the screen has (a
// frame of any other size is this picture scaled once).
inline constexpr int kPictureWidth = 1280;
inline constexpr int kPictureHeight = 720;
