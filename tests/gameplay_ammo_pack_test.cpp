/*
 * Checks how an ammo pack steers while it drifts left, and how the pass over the game's packs
 * updates and removes them. The first test drives a single pack directly; the others go through
 * the pass on a headless game.
 */
#include "gameplay/ammo_pack.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Just over the 16 ms movement period, so one update makes exactly one movement step.
constexpr float kTickMs = 17.0f;
const std::string kPackLine = "Destroy ammo pack";

// A pack within 10 pixels of the ship's y is left alone; beyond that it moves 3 pixels closer, so
// 211 becomes 208.
TEST(AmmoPack, SteersTowardTheShipsTopEdgeOutsideItsDeadBand)
{
    struct Case {
        int x;
        int y;
        int expectedY;
    };
    // The ship stands at (100, 200).
    const Case cases[] = {
        {500, 210, 210}, {500, 190, 190}, {500, 211, 208}, {500, 189, 192},
        // Level with or past the ship's left edge it only drifts.
        {100, 300, 300}, {101, 300, 297}, {40, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pack at (" << c.x << "," << c.y << ")");
        AmmoPack pack(c.x, c.y, nullptr);
        pack.update(kTickMs, 100, 200);
        EXPECT_EQ(pack.x, c.x - 3);
        EXPECT_EQ(pack.y, c.expectedY);
    }
}

// A pack wholly past the left edge can never be reached, so the pass lets it go.
TEST(AmmoPackPass, RemovesAPackWhollyPastTheLeftEdge)
{
    struct Case {
        int x;
        bool removed;
    };
    // The step of 3 comes before the check. A pack is 68 wide: from -65 it reaches -68 and stays,
    // from -66 it reaches -69 and goes.
    const Case cases[] = {{-65, false}, {-66, true}, {500, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pack at " << c.x);
        HeadlessGame headless;
        Game& game = *headless.game;
        addAmmoPack(game, c.x, 400);
        const std::string out = captureStdoutOf([&] { updateAmmoPacks(game, kTickMs); });
        EXPECT_EQ(game.ammoPacks.size(), c.removed ? 0u : 1u);
        EXPECT_EQ(countLines(out, kPackLine), c.removed ? 1 : 0);
    }
}

TEST(AmmoPackPass, PackBehindARemovalWaitsAFrame)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    addAmmoPack(game, -66, 400);
    AmmoPack& skipped = addAmmoPack(game, 700, 400);
    captureStdoutOf([&] { updateAmmoPacks(game, kTickMs); });
    ASSERT_EQ(game.ammoPacks.size(), 1u);
    // The second pack took the first one's place, which the pass had already visited, so neither
    // its position nor its timer changed.
    EXPECT_EQ(skipped.x, 700);
    EXPECT_EQ(skipped.moveTimer, 0.0f);
    updateAmmoPacks(game, kTickMs);
    EXPECT_EQ(skipped.x, 697);
}

TEST(AmmoPackPass, PacksHomeOnTheWreckOfALostShip)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    game.player->power = -1;
    game.player->y = 500;
    AmmoPack& pack = addAmmoPack(game, 700, 300);
    updateAmmoPacks(game, kTickMs);
    EXPECT_EQ(pack.y, 303);
}

} // namespace
