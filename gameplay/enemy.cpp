/*
 * Draws each enemy in three steps: its trail, its ship picture over that, then a row of ticks for
 * its hit points. The ticks are placed from the rectangle the ship was drawn in, so the boss's own
 * size carries over to them.
 */
#include "gameplay/enemy.h"

#include "core/ink.h"
#include "core/tick_row.h"
#include "entities/enemy.h"
#include "game/game.h"

void drawEnemies(const Game& game)
{
    for (const auto& enemyPtr : game.enemies) {
        const Enemy& enemy = *enemyPtr;
        const SDL_Rect trailSource{kEnemyTrailCell * enemy.frame, 0, kEnemyTrailCell, kEnemyTrailCell};
        const SDL_Rect trailDestination{enemy.x + kEnemyTrailOffsetX, enemy.y, enemy.width, enemy.height};
        copyCell(game.renderer, enemy.trailTexture, game.ink.enemyShipTrail, enemy.frame, 0, trailSource,
                 trailDestination);

        SDL_Rect shipDestination{enemy.x, enemy.y, enemy.width, enemy.height};
        if (enemy.kind == EnemyKind::Boss) {
            shipDestination.w = kBossWidth;
            shipDestination.h = kBossHeight;
            copyImage(game.renderer, game.bossTexture, game.ink.boss, shipDestination);
        } else {
            // The kind's enum value is used as the sheet row, so the order of EnemyKind has to
            // match the sheet.
            const int row = static_cast<int>(enemy.kind);
            const SDL_Rect shipSource{0, kEnemySize * row, enemy.width, enemy.height};
            copyCell(game.renderer, enemy.texture, game.ink.enemyShips, 0, row, shipSource, shipDestination);
        }

        // Each hit point moves the row's start one spacing to the left: 3 hit points start three
        // spacings left of the offset centre.
        drawTickRow(game.renderer, game.ink.enemyPowerTicks, game.enemyPowerTickTexture, game.ink.enemyPowerTick,
                    enemy.x + shipDestination.w / 2 + kEnemyTickRowOffset - kEnemyTickSpacing * enemy.hitPoints,
                    enemy.y + shipDestination.h, enemy.hitPoints, kEnemyTickWidth, kEnemyTickHeight,
                    kEnemyTickSpacing);
    }
}
