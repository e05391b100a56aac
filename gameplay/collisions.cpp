/*
 * Settles one frame of contact between the ship, the enemies, the shots and the ammo packs.
 * Rectangles are built from each thing's position and size, and contacts change power, hit points
 * and the lists in Game directly. Enemies beaten here are only marked defeated; updateEnemies
 * removes them later and adds their score.
 */
#include "gameplay/collisions.h"

#include "core/sound.h"
#include "core/list.h"
#include "game/game.h"
#include "gameplay/ammo_pack.h"
#include "gameplay/explosion.h"
#include "gameplay/projectile.h"

namespace {

template <class T>
SDL_Rect boundsOf(const T& thing)
{
    return SDL_Rect{thing.x, thing.y, thing.width, thing.height};
}

// A shot is spent on its first enemy, and an enemy takes one hit per frame.
void hitEnemyWithFirstShot(Game& game, Enemy& enemy)
{
    const SDL_Rect enemyBounds = boundsOf(enemy);
    List<Projectile>& shots = game.playerProjectiles;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        if (!overlaps(enemyBounds, boundsOf(*shots[i]))) continue;
        reportProjectileDeleted();
        removeAt(shots, i);
        spawnExplosion(game, enemy.x, enemy.y);
        enemy.hitPoints -= 1;
        // With 1 hit point left, this hit brings 0 and marks the enemy. It stays in the list, so
        // the caller's reference and index remain valid.
        if (enemy.hitPoints <= 0) enemy.defeated = true;
        return;
    }
}

void strikeShipWithEnemyShots(Game& game, Player& ship)
{
    List<Projectile>& shots = game.enemyProjectiles;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        if (!overlaps(boundsOf(ship), boundsOf(*shots[i]))) continue;
        reportProjectileDeleted();
        // The shot that moves into place i is not tested this frame.
        removeAt(shots, i);
        ship.power -= 1;
        capPower(ship);
        showShipHit(game);
    }
}

void collectAmmoPacks(Game& game, Player& ship)
{
    List<AmmoPack>& packs = game.ammoPacks;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        if (!overlaps(boundsOf(ship), boundsOf(*packs[i]))) continue;
        playEffect(game.ammoPackSound);
        // powerValue has to be read before removeAt, after which packs[i] is no longer this pack.
        ship.power += packs[i]->powerValue;
        capPower(ship);
        reportAmmoPackDestroyed();
        removeAt(packs, i);
    }
}

} // namespace

void showShipHit(Game& game)
{
    playEffect(game.playerExplodeSound);
    spawnExplosion(game, game.player->x, game.player->y);
}

bool overlaps(const SDL_Rect& a, const SDL_Rect& b)
{
    // With a.x 0 and a.w 10, b.x 9 overlaps across, while b.x 10 fails 10 < 10.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void resolveCollisions(Game& game)
{
    Player& ship = *game.player;
    // Read once before the loop: two enemies ramming in the same frame both give a sound and an
    // explosion, though the first has already set power to 0.
    const bool shipWasAlive = ship.alive();

    for (std::size_t i = 0; i < game.enemies.size(); ++i) {
        Enemy& enemy = *game.enemies[i];
        // Ramming loses the ship whatever its power; the enemy flies on unharmed.
        if (shipWasAlive && overlaps(boundsOf(ship), boundsOf(enemy))) {
            ship.power = 0;
            showShipHit(game);
        }
        hitEnemyWithFirstShot(game, enemy);
    }

    // A lost or dead ship lets enemy shots and pickups pass through its wreck.
    if (!ship.alive()) return;
    strikeShipWithEnemyShots(game, ship);
    collectAmmoPacks(game, ship);
}
