/*
 * Feeds enemies into the game from the current wave's schedule, in list order.
 */
#include "gameplay/wave.h"

#include "entities/enemy.h"
#include "entities/wave.h"
#include "game/game.h"

void spawnEnemies(Game& game, float frameMs)
{
    Wave& wave = *game.currentWave;
    wave.clock += frameMs;

    if (!wave.entries.empty()) {
        const SpawnEntry& due = wave.entries.front();
        // Only the front entry is tested, so an entry with an earlier time further back waits its
        // turn.
        if (wave.clock > due.spawnTime) {
            game.enemies.push_back(std::make_unique<Enemy>(game.enemyShipsTexture, game.enemyShipTrailTexture,
                                                           due.kind, due.y, due.hitPoints));
            // due refers into entries and must not be used after this erase.
            wave.entries.erase(wave.entries.begin());
        }
    } else if (game.enemies.empty()) {
        game.waveNumber += 1;
        game.currentWave = std::make_unique<Wave>(game.waveNumber);
    }
}
