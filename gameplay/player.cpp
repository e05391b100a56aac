/*
 * Draws the ship over its trail, both placed from the ship's position. The trail animates with
 * player.frame, while the ship picture stays in column 0 and changes only its row, with facing.
 */
#include "gameplay/player.h"

#include "core/ink.h"
#include "entities/player.h"
#include "game/game.h"

void drawPlayer(const Game& game)
{
    const Player& player = *game.player;
    const int row = shipSheetRow(player.facing);

    const int trailRow = shipTrailSheetRow(player);
    const SDL_Rect trailSource{kShipTrailCell * player.frame, trailRow * kShipTrailCell, kShipTrailCell, kShipTrailCell};
    const SDL_Rect trailDestination{player.x - kShipTrailOffsetX, player.y, player.width, player.height};
    copyCell(game.renderer, player.trailTexture, game.ink.shipTrail, player.frame, trailRow, trailSource,
             trailDestination);

    // Rows are taken one ship height apart, so player.height has to match the sheet's row height.
    const SDL_Rect shipSource{0, row * player.height, player.width, player.height};
    const SDL_Rect shipDestination{player.x, player.y, player.width, player.height};
    copyCell(game.renderer, player.texture, game.ink.ship, 0, row, shipSource, shipDestination);
}
