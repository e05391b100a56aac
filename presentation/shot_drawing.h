#pragma once

struct Drawing;
struct Game;

// The shots of both sides, the player's first.
void drawProjectiles(const Game& game, const Drawing& drawing);
