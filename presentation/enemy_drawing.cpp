/*
 * Draws each enemy's trail, then its ship over it, then its gauge of hit points. The numbers of
 * its kind decide whether the ship comes from a row of the shared sheet or from the boss image,
 * and the rectangle chosen there also places the gauge.
 */
#include "presentation/enemy_drawing.h"

#include "entities/enemy.h"
#include "game/game.h"
#include "render/drawing.h"

void drawEnemies(const Game& game, const Drawing& drawing)
{
    SDL_Renderer* renderer = game.renderer;
    const SceneInk& ink = drawing.ink;
    for (const auto& enemyPtr : game.enemies) {
        const Enemy& enemy = *enemyPtr;
        const SDL_Rect trailPlace{enemy.x + kEnemyTrailOffsetX, enemy.y, enemy.width, enemy.height};
        drawCell(renderer, enemy.trailTexture, ink.enemyShipTrail, enemy.frame, 0, trailPlace);

        SDL_Rect shipPlace{enemy.x, enemy.y, enemy.width, enemy.height};
        const EnemyKindNumbers& kind = numbersOf(enemy.kind);
        if (kind.sheetRow == kOwnImage) {
            // The boss, the one kind with an image of its own, is drawn at
            // its kind's size, whatever the enemy holds.
            shipPlace.w = kind.width;
            shipPlace.h = kind.height;
            drawImage(renderer, game.bossTexture, ink.boss, shipPlace);
        } else {
            drawCell(renderer, enemy.texture, ink.enemyShips, 0, kind.sheetRow, shipPlace);
        }

        // The gauge starts one tick spacing further left per hit point, so 4 points start four
        // spacings left of the offset centre. shipPlace has to be final by now, since the boss
        // branch changes its size.
        const int gaugeLeft = enemy.x + shipPlace.w / 2 + kEnemyTickRowOffset - kEnemyTickSpacing * enemy.hitPoints;
        drawGauge(renderer, ink.enemyPowerTicks, game.enemyPowerTickTexture, ink.enemyPowerTick, gaugeLeft,
                  enemy.y + shipPlace.h, enemy.hitPoints);
    }
}
