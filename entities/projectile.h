#pragma once

#include "entities/sheet_layout.h"

#include <SDL.h>

inline constexpr int kProjectileHeight = 32;
// The drawn widths of the two sides' shots.
inline constexpr int kPlayerShotWidth = 128;
inline constexpr int kEnemyShotWidth = 32;

// Both shot sheets hold four frames of 64 by 16; the enemy sheet is read
// through a window that slides a quarter cell per frame.
inline constexpr int kShotFrames = 4;
inline constexpr int kShotCellWidth = 64;
inline constexpr int kShotCellHeight = 16;
inline constexpr int kEnemyShotFrameStride = 16;
inline constexpr SheetLayout kPlayerShotSheet{kShotCellWidth, kShotCellHeight, kShotCellWidth, kShotCellHeight,
                                              kShotFrames, 1};
inline constexpr SheetLayout kEnemyShotSheet{kShotCellWidth, kShotCellHeight, kEnemyShotFrameStride, kShotCellHeight,
                                             kShotFrames, 1};

struct Projectile {
    SDL_Texture* texture;
    int width;
    int height = kProjectileHeight;
    int x;
    int y;
    int dx;
    int dy;
    float moveTimer = 0.0f;
    float animTimer = 0.0f;
    int frame = 0;
    bool expired = false;

    Projectile(int startX, int startY, SDL_Texture* sheet, int stepX, int stepY, int drawnWidth);
};
