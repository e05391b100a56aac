#pragma once

#include <SDL.h>

struct Game;

inline constexpr int kBackgroundLayerCount = 4;

struct BackgroundLayer {
    SDL_Texture* texture = nullptr;
    int firstX = 0;
    int secondX = 0;
    float offsetY = 0.0f;
};

// Puts the layers at their start: copies side by side, each at its height.
void placeBackgroundLayers(Game& game);
// One horizontal scroll tick of every layer; clears the scroll timer.
void scrollBackground(Game& game);
// The vertical parallax of one frame, following the ship's climb or dive.
void shiftBackground(Game& game);
void drawBackground(const Game& game);
