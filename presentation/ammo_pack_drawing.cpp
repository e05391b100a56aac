/*
 * Draws each ammo pack at its own position and size, its frame choosing the column in row 0 of the
 * sheet.
 */
#include "presentation/ammo_pack_drawing.h"

#include "entities/ammo_pack.h"
#include "game/game.h"
#include "render/drawing.h"

void drawAmmoPacks(const Game& game, const Drawing& drawing)
{
    for (const auto& pack : game.ammoPacks) {
        const SDL_Rect place{pack->x, pack->y, pack->width, pack->height};
        drawCell(game.renderer, pack->texture, drawing.ink.ammoPack, pack->frame, 0, place);
    }
}
