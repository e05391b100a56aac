#pragma once

#include <SDL.h>

#include <array>

inline constexpr int kBackgroundLayerCount = 4;

// One layer of the scenery, kept as two copies of its image a window apart
// that scroll together.
struct BackgroundLayer {
    SDL_Texture* texture = nullptr;
    int firstX = 0;
    int secondX = 0;
    float offsetY = 0.0f;
};

using BackgroundLayers = std::array<BackgroundLayer, kBackgroundLayerCount>;

// Puts the layers at their start: copies side by side, each at its height.
void placeBackgroundLayers(BackgroundLayers& layers);
