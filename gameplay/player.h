#pragma once

struct Game;

// The ship and its trail at the ship's place, tilted as it flies.
void drawPlayer(const Game& game);
