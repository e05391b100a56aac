#pragma once

struct Drawing;
struct Game;

// The planet, then the stars over it.
void drawStars(const Game& game, const Drawing& drawing);
