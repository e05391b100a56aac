#pragma once

#include "entities/enemy.h"

#include <vector>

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
