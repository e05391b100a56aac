#include "gameplay/projectile.h"

#include "core/console.h"
#include "core/sound.h"
#include "core/list.h"
#include "core/pacing.h"
#include "core/picture_size.h"
#include "entities/player.h"
#include "entities/projectile.h"
#include "game/game.h"

namespace {

constexpr int kPlayerShotStep = 40;

void moveList(List<Projectile>& shots, float ms)
{
    for (std::size_t i = 0; i < shots.size(); ++i) {
        Projectile& shot = *shots[i];
        shot.moveTimer += ms;
        shot.animTimer += ms;
        stepAnimation(shot.animTimer, shot.frame, kShotFrames);
        if (takePeriod(shot.moveTimer, kMovementTickMs)) {
            shot.x += shot.dx;
            shot.y += shot.dy;
            // Only x is tested: a shot leaving through the top or bottom lingers.
            if (shot.x > kPictureWidth || shot.x < -shot.width) shot.expired = true;
        }
        if (shot.expired) {
            reportProjectileDeleted();
            // The shot that moves into this place skips the rest of this frame.
            removeAt(shots, i);
        }
    }
}

} // namespace

void reportProjectileDeleted() { printLine("Deleting a projectile"); }

void fireShot(Game& game)
{
    Player& player = *game.player;
    if (!game.fireRequested || !player.alive()) return;

    playEffect(game.shootSound);
    // Spending the last unit of power loses the ship just as a hit does.
    player.power -= 1;
    capPower(player);
    game.playerProjectiles.push_back(std::make_unique<Projectile>(player.x + player.width,
                                                                  player.y + player.height / 2,
                                                                  game.playerProjectileTexture, kPlayerShotStep, 0,
                                                                  kPlayerShotWidth));
    game.fireRequested = false;
}

void moveProjectiles(Game& game, float ms)
{
    moveList(game.playerProjectiles, ms);
    moveList(game.enemyProjectiles, ms);
}
