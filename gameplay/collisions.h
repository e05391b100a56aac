#pragma once

#include <SDL.h>

struct Game;

// Strict overlap of two rectangles: a shared edge or corner is no contact.
bool overlaps(const SDL_Rect& a, const SDL_Rect& b);

// The ship struck, or lost, as heard and seen: its explosion sound, and an
// explosion over it.
void showShipHit(Game& game);

// Ramming, hits on enemies, hits on the ship and pickups, in that order.
void resolveCollisions(Game& game);
