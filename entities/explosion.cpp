/*
 * Sets only sheet and position; the animation state keeps its in-class defaults.
 */
#include "entities/explosion.h"

Explosion::Explosion(int left, int top, SDL_Texture* sheet) : texture(sheet), x(left), y(top) {}
