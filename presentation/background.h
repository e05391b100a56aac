#pragma once

#include <SDL.h>

struct Drawing;
struct Game;

void drawBackground(const Game& game, const Drawing& drawing);
// Whether the window rows of `rect` lie wholly behind opaque rows of some
// layer, so that nothing drawn there before the background can show.
bool hiddenBehindBackground(const Game& game, const Drawing& drawing, const SDL_Rect& rect);
