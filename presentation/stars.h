#pragma once

#include <SDL.h>

struct Game;

struct Star {
    SDL_Texture* texture;
    int width;
    int height;
    float speed;
    int x;
    int y;
    int frame;
};

// The field is built depth by depth, x then y drawn for each star.
void createStars(Game& game);
// One tick of the planet and every star once more than a movement tick has gathered.
void updateStars(Game& game, float frameMs);
// The planet, then the stars over it.
void drawStars(const Game& game);
