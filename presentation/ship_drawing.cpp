/*
 * Draws the trail first, then the ship over it. The trail's column follows ship.frame; the ship
 * stays in column 0 and only its row changes, with facing.
 */
#include "presentation/ship_drawing.h"

#include "entities/player.h"
#include "game/game.h"
#include "render/drawing.h"

void drawPlayer(const Game& game, const Drawing& drawing)
{
    const Player& ship = *game.player;
    const SDL_Rect trailPlace{ship.x - kShipTrailOffsetX, ship.y, ship.width, ship.height};
    drawCell(game.renderer, ship.trailTexture, drawing.ink.shipTrail, ship.frame, shipTrailSheetRow(ship), trailPlace);
    const SDL_Rect shipPlace{ship.x, ship.y, ship.width, ship.height};
    drawCell(game.renderer, ship.texture, drawing.ink.ship, 0, shipSheetRow(ship.facing), shipPlace);
}
