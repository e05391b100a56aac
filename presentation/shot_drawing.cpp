/*
 * Draws the shots of both sides through one shared loop.
 */
#include "presentation/shot_drawing.h"

#include "core/list.h"
#include "entities/projectile.h"
#include "game/game.h"
#include "render/drawing.h"

namespace {

// Both sides differ only in the list and the measured ink passed in, so the ink has to belong to
// the sheet those shots use.
void drawList(const Game& game, const List<Projectile>& shots, const SheetInk& ink)
{
    for (const auto& shot : shots) {
        drawCell(game.renderer, shot->texture, ink, shot->frame, 0, SDL_Rect{shot->x, shot->y, shot->width, shot->height});
    }
}

} // namespace

void drawProjectiles(const Game& game, const Drawing& drawing)
{
    drawList(game, game.playerProjectiles, drawing.ink.playerProjectile);
    drawList(game, game.enemyProjectiles, drawing.ink.enemyProjectile);
}
