#pragma once

#include "entities/sheet_layout.h"

#include <SDL.h>

// Eight frames and the cell after the last, which the animation still shows
// for one period before the explosion ends.
inline constexpr int kExplosionCell = 64;
inline constexpr int kExplosionCells = 9;
inline constexpr SheetLayout kExplosionSheet{kExplosionCell, kExplosionCell, kExplosionCell, kExplosionCell,
                                             kExplosionCells, 1};
// Every explosion covers a ship-sized square, whatever the size of the ship.
inline constexpr int kExplosionDrawnSize = 128;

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
