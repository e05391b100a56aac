#pragma once

struct Game;

// Appends a fresh explosion with its top-left corner at (x, y).
void spawnExplosion(Game& game, int x, int y);
void updateExplosions(Game& game, float frameMs);
