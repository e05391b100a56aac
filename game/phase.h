#pragma once

#include "game/game.h"

// A game opens on the start screen, and every restart goes back through it:
// for its first 5 s nothing moves and only a window-close request is heard.
inline constexpr float kStartScreenMs = 5000.0f;

inline bool inStartScreen(const Game& game) { return game.elapsedMs < kStartScreenMs; }
