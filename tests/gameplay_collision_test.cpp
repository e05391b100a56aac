/*
 * Checks the rectangle overlap test and what a collision pass does to ships, enemies, shots and
 * packs. Most tests place objects on a headless game, run the pass once and read the lists, the
 * ship's power and the lines printed for removed objects. The last test steps whole frames
 * instead, because the death effects of a lost ship come from the frame step and not from the
 * collision pass.
 */
#include "tests/test_support.h"

#include "app/frame_step.h"
#include "game/phase.h"
#include "gameplay/collisions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kTickMs = 17.0f;
const std::string kShotLine = "Deleting a projectile";
const std::string kPackLine = "Destroy ammo pack";

TEST(Overlaps, StrictOnEveryEdge)
{
    struct Case {
        const char* name;
        SDL_Rect a;
        SDL_Rect b;
        bool expected;
    };
    // A rectangle covers its start up to, but not including, start plus size: {0, 0, 10, 10} ends
    // at pixel 9, so a neighbour starting at 10 shares nothing with it.
    const Case cases[] = {
        {"one pixel in common", {0, 0, 10, 10}, {9, 9, 10, 10}, true},
        {"right edge on left edge", {0, 0, 10, 10}, {10, 0, 10, 10}, false},
        {"left edge on right edge", {10, 0, 10, 10}, {0, 0, 10, 10}, false},
        {"bottom edge on top edge", {0, 0, 10, 10}, {0, 10, 10, 10}, false},
        {"top edge on bottom edge", {0, 10, 10, 10}, {0, 0, 10, 10}, false},
        {"corners touch", {0, 0, 10, 10}, {10, 10, 10, 10}, false},
        {"contained", {0, 0, 100, 100}, {40, 40, 5, 5}, true},
        {"container", {40, 40, 5, 5}, {0, 0, 100, 100}, true},
        {"apart", {0, 0, 10, 10}, {50, 50, 10, 10}, false},
        {"negative coordinates", {-20, -20, 15, 15}, {-6, -6, 4, 4}, true},
        {"crossing bars", {0, 40, 100, 5}, {40, 0, 5, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlaps(c.a, c.b), c.expected);
    }
}

// Members are initialised in the order declared, and each reference is taken from the one before,
// so headless must stay first and ship last.
struct CollisionTest : testing::Test {
    HeadlessGame headless;
    Game& game = *headless.game;
    Player& ship = *game.player;

    std::string resolve()
    {
        return captureStdoutOf([&] { resolveCollisions(game); });
    }
};

// Player shots are 128 x 32; this one covers a 128 x 128 enemy at (600, 300).
Projectile& addShotOver(Game& game, int enemyX, int enemyY)
{
    // The shot spans x from 64 before the enemy's left edge to 64 inside it. Vertically it is
    // centred: 48 above, 32 of shot and 48 below make 128.
    return addShot(game.playerProjectiles, enemyX - 64, enemyY + 48, 40, 0, kPlayerShotWidth);
}

TEST_F(CollisionTest, EnemyTakesOneHitPerFrame)
{
    Enemy& enemy = addEnemy(game, EnemyKind::Chaser, 600, 300, 3);
    for (int i = 0; i < 3; ++i) addShotOver(game, 600, 300);
    const std::string out = resolve();
    EXPECT_EQ(enemy.hitPoints, 2);
    EXPECT_FALSE(enemy.defeated);
    EXPECT_EQ(game.playerProjectiles.size(), 2u);
    EXPECT_EQ(countLines(out, kShotLine), 1);
    ASSERT_EQ(game.explosions.size(), 1u);
    // The explosion takes the enemy's position, not that of the shot, which stands at 536.
    EXPECT_EQ(game.explosions.front()->x, 600);
    EXPECT_EQ(game.explosions.front()->y, 300);

    resolve();
    EXPECT_EQ(enemy.hitPoints, 1);
    EXPECT_EQ(game.playerProjectiles.size(), 1u);
}

// The shot reaches from 536 to 664 and so overlaps both enemies. The swap exchanges only the
// owning pointers, so both references still name the same enemies, and the names describe their
// places after it.
TEST_F(CollisionTest, ShotIsSpentOnTheFirstEnemyInListOrder)
{
    Enemy& later = addEnemy(game, EnemyKind::Weaver, 620, 300, 3);
    Enemy& earlier = addEnemy(game, EnemyKind::Weaver, 600, 300, 3);
    // The list order decides, not the position on screen.
    std::swap(game.enemies[0], game.enemies[1]);
    addShotOver(game, 600, 300);
    resolve();
    EXPECT_EQ(earlier.hitPoints, 2);
    EXPECT_EQ(later.hitPoints, 3);
    EXPECT_TRUE(game.playerProjectiles.empty());
}

TEST_F(CollisionTest, LastHitPointDefeatsAtOnce)
{
    Enemy& enemy = addEnemy(game, EnemyKind::Patroller, 600, 300, 1);
    addShotOver(game, 600, 300);
    resolve();
    EXPECT_EQ(enemy.hitPoints, 0);
    EXPECT_TRUE(enemy.defeated);
    // The collision pass only marks the enemy as defeated; updateEnemies removes it and gives the
    // score and pickup.
    EXPECT_EQ(game.enemies.size(), 1u);
}

// Ramming costs all the power at once and leaves the enemy unhurt. The boss is 512 x 256: from
// (-300, -50) its far corner is (212, 206), inside the ship, while from (-412, -56) it is (100,
// 200), which only touches the ship's corner.
TEST_F(CollisionTest, RammingLosesTheShipWhateverItsPower)
{
    struct Case {
        const char* name;
        EnemyKind kind;
        int enemyX;
        int enemyY;
        int power;
        int expectedPower;
    };
    // The ship stands at (100, 200), 128 x 128.
    const Case cases[] = {
        {"full power", EnemyKind::Chaser, 150, 250, kMaxPower, 0},
        {"last unit", EnemyKind::Chaser, 150, 250, 1, 0},
        {"shared edge", EnemyKind::Chaser, 228, 200, 10, 10},
        {"boss's far corner", EnemyKind::Boss, -300, -50, 10, 0},
        {"boss one pixel short", EnemyKind::Boss, -412, -56, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so what the last one left must go before the next is
        // counted.
        game.enemies.clear();
        game.explosions.clear();
        ship.power = c.power;
        Enemy& enemy = addEnemy(game, c.kind, c.enemyX, c.enemyY, 3);
        resolve();
        EXPECT_EQ(ship.power, c.expectedPower);
        EXPECT_EQ(enemy.hitPoints, 3);
        EXPECT_FALSE(enemy.defeated);
        EXPECT_EQ(game.explosions.size(), c.expectedPower == 0 ? 1u : 0u);
        if (!game.explosions.empty()) {
            EXPECT_EQ(game.explosions.front()->x, ship.x);
            EXPECT_EQ(game.explosions.front()->y, ship.y);
        }
    }
}

// Both enemies overlap the ship, and the second still explodes although the first has already
// taken the power to 0. Ramming is settled before enemy shots and packs, so these meet a wreck and
// stay in their lists.
TEST_F(CollisionTest, EveryRammerBringsItsOwnExplosionAndEnemyShotsThenPassThrough)
{
    addEnemy(game, EnemyKind::Chaser, 150, 250, 3);
    addEnemy(game, EnemyKind::Weaver, 60, 160, 3);
    addShot(game.enemyProjectiles, 120, 260, -20, 0, kEnemyShotWidth);
    addAmmoPack(game, 120, 220);
    resolve();
    EXPECT_EQ(ship.power, 0);
    EXPECT_EQ(game.explosions.size(), 2u);
    EXPECT_EQ(game.enemyProjectiles.size(), 1u);
    EXPECT_EQ(game.ammoPacks.size(), 1u);
}

// A lost (0) or dead (below 0) ship is a wreck: it neither rams, takes hits
// nor collects, while its shots still in flight keep hitting.
TEST_F(CollisionTest, WreckLetsEverythingPassButItsShotsStillHit)
{
    for (int power : {0, -1}) {
        SCOPED_TRACE(testing::Message() << "power " << power);
        game.enemies.clear();
        game.enemyProjectiles.clear();
        game.playerProjectiles.clear();
        game.ammoPacks.clear();
        game.explosions.clear();
        ship.power = power;
        addEnemy(game, EnemyKind::Chaser, 150, 250, 3);
        Enemy& target = addEnemy(game, EnemyKind::Chaser, 800, 400, 3);
        addShotOver(game, 800, 400);
        addShot(game.enemyProjectiles, 120, 260, -20, 0, kEnemyShotWidth);
        addAmmoPack(game, 120, 220);
        resolve();
        EXPECT_EQ(ship.power, power);
        EXPECT_EQ(target.hitPoints, 2);
        EXPECT_EQ(game.enemyProjectiles.size(), 1u);
        EXPECT_EQ(game.ammoPacks.size(), 1u);
        // The single explosion belongs to the target that was shot; the enemy lying over the wreck
        // adds none.
        EXPECT_EQ(game.explosions.size(), 1u);
    }
}

TEST_F(CollisionTest, PackPowerIsHeldToTheCap)
{
    struct Case {
        int power;
        int expected;
    };
    // A pack is worth 5, so 28 becomes 33, while 32 would become 37 and is held at kMaxPower.
    const Case cases[] = {{32, kMaxPower}, {29, kMaxPower}, {28, 33}, {10, 15}, {1, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "power " << c.power);
        ship.power = c.power;
        addAmmoPack(game, 150, 210);
        const std::string out = resolve();
        EXPECT_EQ(ship.power, c.expected);
        EXPECT_TRUE(game.ammoPacks.empty());
        EXPECT_EQ(countLines(out, kPackLine), 1);
    }
}

// After a removal the entry that moves into the freed place is not tested
// until the next frame; the one after it is.
TEST_F(CollisionTest, EnemyShotsAndPacksBehindARemovalAreNotTested)
{
    struct Case {
        const char* name;
        std::vector<bool> overShip;
        int hits;
    };
    // With three in a row, the first hit is removed, the second moves to index 0 unseen, and index
    // 1 now holds the third, which hits: 2 hits, one shot left. With a miss first, the hit at
    // index 1 pulls the last shot into its place and the pass ends: 1 hit.
    const Case cases[] = {
        {"two in a row", {true, true}, 1},
        {"one apart", {true, false, true}, 2},
        {"three in a row", {true, true, true}, 2},
        {"miss first", {false, true, true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.enemyProjectiles.clear();
        game.ammoPacks.clear();
        ship.power = 20;
        for (bool over : c.overShip) addShot(game.enemyProjectiles, over ? 150 : 900, 250, -20, 0, kEnemyShotWidth);
        std::string out = resolve();
        EXPECT_EQ(ship.power, 20 - c.hits);
        EXPECT_EQ(game.enemyProjectiles.size(), c.overShip.size() - static_cast<std::size_t>(c.hits));
        EXPECT_EQ(countLines(out, kShotLine), c.hits);

        game.enemyProjectiles.clear();
        // Starting from 1 keeps two packs clear of the cap: 1 + 5 * 2 = 11.
        ship.power = 1;
        for (bool over : c.overShip) addAmmoPack(game, over ? 150 : 900, 250);
        out = resolve();
        EXPECT_EQ(ship.power, 1 + 5 * c.hits);
        EXPECT_EQ(countLines(out, kPackLine), c.hits);
    }
}

// Through whole frames: hits that take the ship past 0 have each played their
// effects, so the next frame adds no death explosion; a ship left at exactly 0
// gets one at the start of the next frame.
TEST(CollisionFrames, DeathEffectsOnlyForAShipLeftAtExactlyZero)
{
    struct Case {
        const char* name;
        int power;
        std::vector<bool> overShip;
        int powerAfterHits;
        std::size_t explosionsAfterHits;
        int powerNextFrame;
        std::size_t explosionsNextFrame;
    };
    // In the first case the miss moves into the freed place and the third shot hits, so power goes
    // 1, 0, -1 with two explosions, and the next frame adds none. In the second, power stops at 0;
    // the next frame adds the death explosion and sets -1. In the third, the skipped shot lands
    // one frame later and takes 2 to 1.
    const Case cases[] = {
        {"two hits at power 1", 1, {true, false, true}, -1, 2, -1, 2},
        {"one hit at power 1", 1, {true}, 0, 1, -1, 2},
        {"skipped shot hits a frame later", 3, {true, true}, 2, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame headless;
        Game& game = *headless.game;
        // Starting the clock at the end of the start screen makes the frames that follow play
        // frames.
        auto ticks = static_cast<std::uint32_t>(kStartScreenMs);
        stepFrameAt(game, ticks);
        // With the enemies and the wave's remaining entries gone, only the staged shots can change
        // the power or add explosions.
        game.enemies.clear();
        game.currentWave->entries.clear();
        Player& ship = *game.player;
        ship.power = c.power;
        for (bool over : c.overShip) {
            // Starting 60 pixels inside the ship's left edge leaves a skipped shot, which flies
            // left, still over the ship in the second frame.
            addShot(game.enemyProjectiles, over ? ship.x + 60 : 900, over ? ship.y + 40 : 600, -20, 0, kEnemyShotWidth);
        }
        const auto frame = [&] {
            ticks += static_cast<std::uint32_t>(kTickMs);
            captureStdoutOf([&] { stepFrameAt(game, ticks); });
        };
        frame();
        EXPECT_EQ(ship.power, c.powerAfterHits);
        EXPECT_EQ(game.explosions.size(), c.explosionsAfterHits);
        frame();
        EXPECT_EQ(ship.power, c.powerNextFrame);
        EXPECT_EQ(game.explosions.size(), c.explosionsNextFrame);
    }
}

} // namespace
