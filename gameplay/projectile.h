#pragma once

#include <SDL.h>

struct Game;

inline constexpr int kProjectileHeight = 32;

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

// The console line that every destroyed shot leaves, here or in a collision.
void reportProjectileDeleted();

// Turns an owed Space press into a shot while the ship has power to spend.
void fireShot(Game& game);
// Times, animates, moves and discards the shots of both sides.
void moveProjectiles(Game& game, float ms);
void drawProjectiles(const Game& game);
