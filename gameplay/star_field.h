#pragma once

struct Game;

// One tick of the planet and every star once more than a movement tick has gathered.
void updateStars(Game& game, float frameMs);
