#pragma once

#include "presentation/ink.h"

#include <SDL.h>

struct Game;

// Eight frames and the cell after the last, which the animation still shows
// for one period before the explosion ends.
inline constexpr int kExplosionCell = 64;
inline constexpr int kExplosionCells = 9;
inline constexpr SheetLayout kExplosionSheet{kExplosionCell, kExplosionCell, kExplosionCell, kExplosionCell,
                                             kExplosionCells, 1};

struct Explosion {
    SDL_Texture* texture;
    float timer = 0.0f;
    int frame = 0;
    int lastFrame = 7;
    bool finished = false;
    int x;
    int y;

    Explosion(int left, int top, SDL_Texture* sheet);
};

// Appends a fresh explosion with its top-left corner at (x, y).
void spawnExplosion(Game& game, int x, int y);
void updateExplosions(Game& game, float frameMs);
void drawExplosions(const Game& game);
