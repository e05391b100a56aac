#pragma once

#include <SDL.h>

struct BackgroundLayer;
struct Game;
struct LayerInk;

// A layer of the game and its ink, by number from the front (0). Numbers are
// signed: the drawing counts down past the front layer.
BackgroundLayer& layerAt(Game& game, int layer);
const BackgroundLayer& layerAt(const Game& game, int layer);
const LayerInk& inkAt(const Game& game, int layer);

// One horizontal scroll tick of every layer; clears the scroll timer.
void scrollBackground(Game& game);
// The vertical parallax of one frame, following the ship's climb or dive.
void shiftBackground(Game& game);
void drawBackground(const Game& game);
// Whether the window rows of `rect` lie wholly behind opaque rows of some
// layer, so that nothing drawn there before the background can show.
bool hiddenBehindBackground(const Game& game, const SDL_Rect& rect);
