#pragma once

struct Game;

// Moves every enemy it visits, turns readiness into shots and retires the
// defeated with their sound, pickup and score.
void updateEnemies(Game& game, float frameMs);
