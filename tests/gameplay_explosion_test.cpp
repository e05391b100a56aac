/*
 * Checks the life of an explosion: how gathered time advances its picture index, when it is
 * removed, and what a removal does to the others in the list. Each test spawns into a headless
 * game's explosions list and steps it with updateExplosions, which both animates and removes in
 * one pass. Because that pass removes while it walks by index, the order of the list decides which
 * explosions are updated, and several tests pin this down.
 */
#include "gameplay/explosion.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr float kFrameMs = 17.0f;
constexpr float kExplosionPeriodMs = 90.0f;

// Frames of kFrameMs until more than a period has gathered.
int framesPerPeriod() { return static_cast<int>(kExplosionPeriodMs / kFrameMs) + 1; }

// The comparison is strict, so exactly 90 ms does not advance. However long a call is, it gives at
// most one step: 1000 ms yields index 1, and three such calls yield 3.
TEST(Explosions, IndexAdvancesOncePerCallAfterMoreThan90Ms)
{
    struct Case {
        std::vector<float> frames;
        int expectedFrame;
    };
    const Case cases[] = {
        {{90.0f}, 0},         {{90.5f}, 1},        {{1000.0f}, 1},
        {{45.0f, 45.0f}, 0},  {{45.0f, 45.5f}, 1}, {{1000.0f, 1000.0f, 1000.0f}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first frame " << c.frames.front() << " of " << c.frames.size());
        HeadlessGame headless;
        Game& game = *headless.game;
        spawnExplosion(game, 10, 20);
        for (float ms : c.frames) updateExplosions(game, ms);
        ASSERT_EQ(game.explosions.size(), 1u);
        EXPECT_EQ(game.explosions.front()->frame, c.expectedFrame);
        EXPECT_EQ(game.explosions.front()->x, 10);
        EXPECT_EQ(game.explosions.front()->y, 20);
    }
}

// Eight advances take index 0 to 8; a ninth period marks it finished, and the
// same pass removes it.
TEST(Explosions, LastsNinePeriodsFromCreationToRemoval)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    spawnExplosion(game, 0, 0);
    // 5 frames gather 85 ms and the sixth 102 ms, so a period is 6 frames and the life 54. The
    // timer restarts from zero after an advance; if the spare 12 ms were carried over, the second
    // advance would come at frame 11 instead of 12.
    const int lifeFrames = 9 * framesPerPeriod();
    for (int frame = 1; frame < lifeFrames; ++frame) {
        updateExplosions(game, kFrameMs);
        ASSERT_EQ(game.explosions.size(), 1u) << "frame " << frame;
        EXPECT_EQ(game.explosions.front()->frame, std::min(frame / framesPerPeriod(), 8)) << "frame " << frame;
    }
    updateExplosions(game, kFrameMs);
    EXPECT_TRUE(game.explosions.empty());
}

// Removing index 0 moves the second explosion into its place while the walk goes on to index 1,
// which now holds the third. The second therefore gains no time in this pass.
TEST(Explosions, NeighbourOfARemovalIsSkippedForThePass)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    for (int i = 0; i < 3; ++i) spawnExplosion(game, 100 * i, 0);
    // The list owns its elements through pointers, so these addresses stay valid when the removal
    // shifts the entries.
    Explosion* second = game.explosions[1].get();
    Explosion* third = game.explosions[2].get();
    // Only the first is one period from its end.
    game.explosions[0]->frame = 8;
    // 80 + 17 = 97 passes the 90 ms period, and at index 8 that ends the explosion.
    game.explosions[0]->timer = 80.0f;
    updateExplosions(game, kFrameMs);
    ASSERT_EQ(game.explosions.size(), 2u);
    EXPECT_EQ(second->timer, 0.0f);
    EXPECT_EQ(third->timer, kFrameMs);
}

// Both twins are due at frame 54, but removing the first makes the walk pass over the second,
// which stays at index 8 with 85 ms gathered. One more frame brings it to 102 ms and removes it.
TEST(Explosions, TwinsCreatedTogetherNeverLeaveInTheSamePass)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    spawnExplosion(game, 0, 0);
    spawnExplosion(game, 0, 0);
    int frames = 0;
    while (game.explosions.size() == 2u && frames < 1000) {
        updateExplosions(game, kFrameMs);
        ++frames;
    }
    EXPECT_EQ(frames, 9 * framesPerPeriod());
    ASSERT_EQ(game.explosions.size(), 1u);
    // The survivor was skipped in that pass and leaves in the next.
    EXPECT_EQ(game.explosions.front()->frame, 8);
    EXPECT_FALSE(game.explosions.front()->finished);
    updateExplosions(game, kFrameMs);
    EXPECT_TRUE(game.explosions.empty());
}

} // namespace
