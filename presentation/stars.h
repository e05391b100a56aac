#pragma once

struct Drawing;
struct Game;

// One tick of the planet and every star once more than a movement tick has gathered.
void updateStars(Game& game, float frameMs);
// The planet, then the stars over it.
void drawStars(const Game& game, const Drawing& drawing);
