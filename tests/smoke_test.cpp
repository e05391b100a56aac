/*
 * Builds a game, steps it once to 6000 ms and checks stars and score.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>

TEST(Smoke, GameBuildsWithoutAssets)
{
    ScopedWorkingFolder folder;
    TestClock clock;
    auto game = makeQuietGame();
    EXPECT_EQ(game->starField.size(), 490u);
    stepFrameAt(*game, 6000);
    EXPECT_EQ(game->score, 10);
}
