#pragma once

#include <SDL.h>

struct Game;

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
