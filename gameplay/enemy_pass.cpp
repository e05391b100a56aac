#include "gameplay/enemy_pass.h"

#include "core/sound.h"
#include "core/list.h"
#include "game/game.h"

namespace {

constexpr int kEnemyShotStep = -20;
constexpr int kBossVolley[] = {-10, 10, 0};
constexpr int kBossScore = 1000;
constexpr int kEnemyScore = 250;

void fireEnemyShot(Game& game, const Enemy& enemy, int dy)
{
    game.enemyProjectiles.push_back(std::make_unique<Projectile>(
        enemy.x, enemy.y + enemy.height / 2, game.enemyProjectileTexture, kEnemyShotStep, dy, kEnemyShotWidth));
}

void fireVolley(Game& game, Enemy& enemy)
{
    if (enemy.kind == EnemyKind::Boss) {
        enemy.readyToFire = false;
        for (int dy : kBossVolley) fireEnemyShot(game, enemy, dy);
    } else {
        fireEnemyShot(game, enemy, 0);
        enemy.readyToFire = false;
    }
}

void retire(Game& game, const Enemy& enemy)
{
    playEffect(game.enemyExplodeSound);
    game.ammoPacks.push_back(std::make_unique<AmmoPack>(enemy.x, enemy.y, game.ammoPackTexture));
    game.score += enemy.kind == EnemyKind::Boss ? kBossScore : kEnemyScore;
}

} // namespace

void updateEnemies(Game& game, float frameMs)
{
    List<Enemy>& enemies = game.enemies;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        Enemy& enemy = *enemies[i];
        enemy.update(frameMs, game.player->x, game.player->y);
        if (enemy.readyToFire) fireVolley(game, enemy);
        if (enemy.defeated) {
            retire(game, enemy);
            // The enemy that moves into this place is not visited this frame.
            removeAt(enemies, i);
        }
    }
}
