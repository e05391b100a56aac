#pragma once

#include "gameplay/enemy.h"

#include <vector>

struct Game;

struct SpawnEntry {
    float spawnTime;
    EnemyKind kind;
    int y;
    int hitPoints;
};

// One wave's schedule: three ordinary entries per wave number, 3000 ms apart,
// closed by a boss 6000 ms after the last of them.
struct Wave {
    int number;
    int entryCount;
    float clock = 0.0f;
    std::vector<SpawnEntry> entries;

    // Reseeds the generator from the calendar, then draws the schedule.
    explicit Wave(int waveNumber);
};

// Advances the wave clock, spawns at most one due enemy, and starts the next
// wave once the schedule is used up and no enemy is left.
void spawnEnemies(Game& game, float frameMs);
