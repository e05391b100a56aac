#pragma once

struct Drawing;
struct Game;

// The ship and its trail at the ship's place, tilted as it flies.
void drawPlayer(const Game& game, const Drawing& drawing);
