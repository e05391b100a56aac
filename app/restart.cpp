#include "app/restart.h"

#include "game/game.h"

void restart(Game& game)
{
    // Only the most recently spawned enemy leaves; the others resume later.
    if (!game.enemies.empty()) game.enemies.pop_back();
    game.player = std::make_unique<Player>(game.shipTexture, game.shipTrailTexture);
    game.elapsedMs = 0.0f;
    game.score = 0;
    // The unused entries of the current wave fall due again once play resumes.
    game.currentWave->clock = 0.0f;
    game.waveNumber = 1;
}
