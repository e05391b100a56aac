#pragma once

struct Game;

// Turns SDL's pending events into the game's input flags. During the start
// screen only a window-close request is kept.
void pollInput(Game& game);
