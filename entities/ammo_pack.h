#pragma once

#include "entities/sheet_layout.h"

#include <SDL.h>

inline constexpr int kAmmoPackWidth = 68;
inline constexpr int kAmmoPackHeight = 80;

// Four animation frames side by side, each drawn at twice its size.
inline constexpr int kAmmoPackFrames = 4;
inline constexpr int kAmmoPackCellWidth = 34;
inline constexpr int kAmmoPackCellHeight = 40;
inline constexpr SheetLayout kAmmoPackSheet{kAmmoPackCellWidth, kAmmoPackCellHeight, kAmmoPackCellWidth,
                                            kAmmoPackCellHeight, kAmmoPackFrames, 1};

struct AmmoPack {
    int x;
    int y;
    int width = kAmmoPackWidth;
    int height = kAmmoPackHeight;
    int dx = 0;
    int dy = 0;
    int speed = 3;
    float moveTimer = 0.0f;
    float animTimer = 0.0f;
    int frame = 0;
    int lastFrame = 3;
    SDL_Texture* texture;
    int powerValue = 5;
    bool collected = false;

    AmmoPack(int left, int top, SDL_Texture* sheet);

    // Drifts left and, while still right of the ship, steers toward its row.
    void update(float frameMs, int playerX, int playerY);
};
