/*
 * Runs the enemies' turn in a frame: each visited enemy is updated with the ship's position, fires
 * if ready, and is retired if defeated. New shots and ammo packs go into Game's lists, where their
 * own updates move them on.
 */
#include "gameplay/enemy_pass.h"

#include "core/sound.h"
#include "core/list.h"
#include "game/game.h"

namespace {

// Negative, so each movement tick takes the shot 20 pixels left.
constexpr int kEnemyShotStep = -20;

void fireEnemyShot(Game& game, const Enemy& enemy, int dy)
{
    game.enemyProjectiles.push_back(std::make_unique<Projectile>(
        enemy.x, enemy.y + enemy.height / 2, game.enemyProjectileTexture, kEnemyShotStep, dy, kEnemyShotWidth));
}

void fireVolley(Game& game, Enemy& enemy)
{
    const EnemyKindNumbers& kind = numbersOf(enemy.kind);
    for (int shot = 0; shot < kind.volleyShots; ++shot) fireEnemyShot(game, enemy, kind.volley[shot]);
    enemy.readyToFire = false;
}

void retire(Game& game, const Enemy& enemy)
{
    playEffect(game.enemyExplodeSound);
    game.ammoPacks.push_back(std::make_unique<AmmoPack>(enemy.x, enemy.y, game.ammoPackTexture));
    game.score += numbersOf(enemy.kind).score;
}

} // namespace

void updateEnemies(Game& game, float frameMs)
{
    List<Enemy>& enemies = game.enemies;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        Enemy& enemy = *enemies[i];
        enemy.update(frameMs, game.player->x, game.player->y);
        // Firing comes before the defeat test, so a defeated enemy that is ready still fires a
        // last volley.
        if (enemy.readyToFire) fireVolley(game, enemy);
        if (enemy.defeated) {
            // retire reads the enemy's position and kind, so it has to run before removeAt.
            retire(game, enemy);
            // The enemy that moves into this place is not visited this frame.
            removeAt(enemies, i);
        }
    }
}
