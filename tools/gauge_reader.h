#pragma once

#include <SDL.h>

// Reads the power gauge back from a picture of the game's window (a
// screenshot of a real window, a browser canvas, a Wine window), at any size
// with the window's aspect: how many tick slots, from the left, show the tick
// picture. Tests of the built game use it to see what the player sees.
int countGaugeTicks(SDL_Surface* screenshot, SDL_Surface* tickPicture);
