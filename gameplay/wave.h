#pragma once

struct Game;

// Advances the wave clock, spawns at most one due enemy, and starts the next
// wave once the schedule is used up and no enemy is left.
void spawnEnemies(Game& game, float frameMs);
