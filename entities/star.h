#pragma once

#include "core/list.h"

#include <SDL.h>

struct Star {
    SDL_Texture* texture;
    int width;
    int height;
    float speed;
    int x;
    int y;
    int frame;
};

// The planet drifts behind the stars along one row, one of these squares.
inline constexpr int kPlanetY = 200;
inline constexpr int kPlanetSize = 128;

// The field is built depth by depth, x then y drawn for each star; a star's
// size is its depth's number from 1.
void createStars(List<Star>& field, SDL_Texture* texture, int depthCount, int starsPerDepth);
