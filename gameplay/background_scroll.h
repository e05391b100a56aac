#pragma once

struct BackgroundLayer;
struct Game;

// A layer of the game, by number from the front (0).
BackgroundLayer& layerAt(Game& game, int layer);
const BackgroundLayer& layerAt(const Game& game, int layer);

// One horizontal scroll tick of every layer; clears the scroll timer.
void scrollBackground(Game& game);
// The vertical parallax of one frame, following the ship's climb or dive.
void shiftBackground(Game& game);
