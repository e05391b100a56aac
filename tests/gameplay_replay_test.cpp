#include "tests/test_support.h"

#include "app/frame_step.h"
#include "game/phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Wave 1 from this calendar second: a Weaver at 240, a Chaser at 360, a
// Patroller at 480 and the boss. Every frame lasts 17 ms, so every frame is a
// movement tick and the scoring clock fires every second frame of play.
constexpr std::uint32_t kSeedSeconds = 1000;
constexpr std::uint32_t kFrameMs = 17;
constexpr int kLastFrame = 1360;

enum class Action { Press, Release, Tap };

struct Input {
    int frame;
    Action action;
    SDL_Keycode key;
};

// Events go on SDL's queue just before the frame that polls them.
const Input kTimeline[] = {
    {300, Action::Press, SDLK_RIGHT},
    {320, Action::Release, SDLK_RIGHT},
    // The Weaver, as it enters.
    {466, Action::Tap, SDLK_SPACE},
    {470, Action::Tap, SDLK_SPACE},
    {474, Action::Tap, SDLK_SPACE},
    // The Chaser, once it has climbed to the ship's row.
    {660, Action::Tap, SDLK_SPACE},
    {664, Action::Tap, SDLK_SPACE},
    {668, Action::Tap, SDLK_SPACE},
    // Down to the Patroller's row, and three shots before it can fire.
    {780, Action::Press, SDLK_DOWN},
    {804, Action::Release, SDLK_DOWN},
    {820, Action::Tap, SDLK_SPACE},
    {824, Action::Tap, SDLK_SPACE},
    {828, Action::Tap, SDLK_SPACE},
    // Back up into the boss's path, and three shots before it stops.
    {900, Action::Press, SDLK_UP},
    {914, Action::Release, SDLK_UP},
    {1175, Action::Tap, SDLK_SPACE},
    {1179, Action::Tap, SDLK_SPACE},
    {1183, Action::Tap, SDLK_SPACE},
};

void pushInputsOf(int frame)
{
    for (const Input& input : kTimeline) {
        if (input.frame != frame) continue;
        if (input.action != Action::Release) pushKey(SDL_KEYDOWN, input.key);
        if (input.action != Action::Press) pushKey(SDL_KEYUP, input.key);
    }
}

int tapsOf(SDL_Keycode key)
{
    int taps = 0;
    for (const Input& input : kTimeline) taps += input.key == key && input.action == Action::Tap;
    return taps;
}

// Frames for which `key` was held: a press before frame p and its release
// before frame r hold it through r - p frames.
int framesHeld(SDL_Keycode key)
{
    int frames = 0;
    for (const Input& input : kTimeline) {
        if (input.key != key || input.action == Action::Tap) continue;
        frames += input.action == Action::Release ? input.frame : -input.frame;
    }
    return frames;
}

int firstPressOf(SDL_Keycode key)
{
    for (const Input& input : kTimeline) {
        if (input.key == key && input.action == Action::Press) return input.frame;
    }
    return -1;
}

TEST(Replay, ScriptedFirstWaveFromConstructionToTheNextWave)
{
    HeadlessGame headless(kSeedSeconds);
    Game& game = *headless.game;
    drainEvents();
    const int waveOneEnemies = static_cast<int>(game.currentWave->entries.size());
    int waveOneHitPoints = 0;
    int waveOnePoints = 0;
    for (const SpawnEntry& entry : game.currentWave->entries) {
        waveOneHitPoints += entry.hitPoints;
        waveOnePoints += entry.kind == EnemyKind::Boss ? 1000 : 250;
    }

    int playFrames = 0;
    int firstPlayFrame = 0;
    int farthestRight = 0;
    int shotDown = 0;
    int lastEnemyGoneFrame = 0;
    int waveTwoFrame = 0;
    const std::string transcript = captureStdoutOf([&] {
        for (int frame = 1; frame <= kLastFrame; ++frame) {
            // An enemy found defeated between frames was shot down; one that
            // flies off the left edge is retired within the frame it leaves.
            for (const auto& enemy : game.enemies) shotDown += enemy->defeated;
            pushInputsOf(frame);
            stepFrameAt(game, static_cast<std::uint32_t>(frame) * kFrameMs);
            if (inStartScreen(game)) continue;
            const bool waveOneOver = game.currentWave->entries.empty() && game.enemies.empty();
            if (waveOneOver && game.waveNumber == 1 && lastEnemyGoneFrame == 0) lastEnemyGoneFrame = frame;
            if (game.waveNumber == 2 && waveTwoFrame == 0) waveTwoFrame = frame;
            ++playFrames;
            if (firstPlayFrame == 0) firstPlayFrame = frame;
            farthestRight = std::max(farthestRight, game.player->x);
        }
    });

    const int shotsFired = tapsOf(SDLK_SPACE);
    EXPECT_EQ(shotDown, waveOneEnemies);
    EXPECT_TRUE(game.enemies.empty());
    EXPECT_EQ(game.waveNumber, 2);
    EXPECT_EQ(game.currentWave->number, 2);
    // The spawner runs before the pass that retires the last enemy.
    EXPECT_GT(lastEnemyGoneFrame, 0);
    EXPECT_EQ(waveTwoFrame, lastEnemyGoneFrame + 1);
    // Wave 2 has begun but none of its six ordinary entries and its boss is due yet.
    EXPECT_EQ(game.currentWave->entries.size(), 7u);

    EXPECT_EQ(game.score, 10 * (playFrames / 2) + waveOnePoints);

    // Just enough shots to take every hit point of the wave: every shot hit,
    // so every shot left exactly one console line and nothing is in flight.
    EXPECT_EQ(shotsFired, waveOneHitPoints);
    EXPECT_EQ(countLines(transcript, "Deleting a projectile"), shotsFired);
    EXPECT_TRUE(game.playerProjectiles.empty());
    EXPECT_TRUE(game.enemyProjectiles.empty());

    // Every retired enemy left one pack; each one gone was collected, and
    // none of the enemies lived long enough to fire at the ship.
    const int packsCollected = countLines(transcript, "Destroy ammo pack");
    EXPECT_GT(packsCollected, 0);
    EXPECT_EQ(packsCollected + static_cast<int>(game.ammoPacks.size()), waveOneEnemies);
    EXPECT_EQ(game.player->power, kPlayerStartPower - shotsFired + 5 * packsCollected);

    // The last hit is long enough ago for its explosion to be over.
    EXPECT_TRUE(game.explosions.empty());

    // Steering: the ship drifts a pixel a tick from the start of play until
    // Right is pressed, moves 5 a tick while it is held, drifts back to the
    // left bound, and stands where its dive and climb left it.
    const int driftBeforePush = firstPressOf(SDLK_RIGHT) - firstPlayFrame;
    EXPECT_EQ(farthestRight, kPlayerStartX - driftBeforePush + 5 * framesHeld(SDLK_RIGHT));
    EXPECT_EQ(game.player->x, kShipLeftBound);
    EXPECT_EQ(game.player->y, kPlayerStartY + 10 * framesHeld(SDLK_DOWN) - 10 * framesHeld(SDLK_UP));
    EXPECT_TRUE(game.running);
}

} // namespace
