/*
 * Builds a shot from its caller's values; timers, frame and height keep their defaults.
 */
#include "entities/projectile.h"

Projectile::Projectile(int startX, int startY, SDL_Texture* sheet, int stepX, int stepY, int drawnWidth)
    : texture(sheet), width(drawnWidth), x(startX), y(startY), dx(stepX), dy(stepY)
{
}
