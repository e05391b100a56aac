/*
 * Draws each explosion at the fixed size kExplosionDrawnSize, its frame choosing the column in row
 * 0 of the sheet.
 */
#include "presentation/explosion_drawing.h"

#include "entities/explosion.h"
#include "game/game.h"
#include "render/drawing.h"

void drawExplosions(const Game& game, const Drawing& drawing)
{
    for (const auto& explosion : game.explosions) {
        const SDL_Rect place{explosion->x, explosion->y, kExplosionDrawnSize, kExplosionDrawnSize};
        drawCell(game.renderer, explosion->texture, drawing.ink.explosion, explosion->frame, 0, place);
    }
}
