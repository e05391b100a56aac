/*
 * Adds explosions to Game's list and steps each through its frames on its own timer, removing it
 * once finished.
 */
#include "gameplay/explosion.h"

#include "core/list.h"
#include "core/pacing.h"
#include "entities/explosion.h"
#include "game/game.h"

namespace {

constexpr float kExplosionFrameMs = 90.0f;

} // namespace

void spawnExplosion(Game& game, int x, int y)
{
    game.explosions.push_back(std::make_unique<Explosion>(x, y, game.explosionTexture));
}

void updateExplosions(Game& game, float frameMs)
{
    List<Explosion>& explosions = game.explosions;
    for (std::size_t i = 0; i < explosions.size(); ++i) {
        Explosion& explosion = *explosions[i];
        explosion.timer += frameMs;
        if (takePeriod(explosion.timer, kExplosionFrameMs)) {
            // The last cell gets a period of its own before the explosion ends.
            if (explosion.frame > explosion.lastFrame) {
                explosion.finished = true;
            } else {
                // With lastFrame 2, frame still goes from 2 to 3 here, and the period after that
                // finishes the explosion.
                explosion.frame += 1;
            }
        }
        // The explosion that moves into place i waits a frame, its timer not advanced.
        if (explosion.finished) removeAt(explosions, i);
    }
}
