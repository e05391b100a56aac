#include "tests/test_support.h"

#include "app/frame_step.h"
#include "game/phase.h"
#include "gameplay/enemy_pass.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kTickMs = 17.0f;

TEST(EnemyPass, ReadinessBecomesShotsOnTheEnemysCentreLine)
{
    struct Case {
        EnemyKind kind;
        int x;
        int y;
        std::vector<int> dys;
        int shotY;
    };
    const Case cases[] = {
        {EnemyKind::Boss, 755, 240, {-10, 10, 0}, 368},
        {EnemyKind::Patroller, 1100, 300, {0}, 364},
        {EnemyKind::Weaver, 700, 151, {0}, 215},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind));
        HeadlessGame headless;
        Game& game = *headless.game;
        // Shots already in flight keep their place ahead of the new ones.
        const Projectile& earlier = addShot(game.enemyProjectiles, 900, 500, -20, 0, 32);
        Enemy& enemy = addEnemy(game, c.kind, c.x, c.y, 3);
        enemy.readyToFire = true;
        // No time passes, so the enemy neither moves nor readies itself again.
        updateEnemies(game, 0.0f);

        EXPECT_FALSE(enemy.readyToFire);
        ASSERT_EQ(game.enemyProjectiles.size(), c.dys.size() + 1);
        EXPECT_EQ(game.enemyProjectiles.front().get(), &earlier);
        for (std::size_t i = 0; i < c.dys.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "shot " << i);
            const Projectile& shot = *game.enemyProjectiles[i + 1];
            EXPECT_EQ(shot.x, c.x);
            EXPECT_EQ(shot.y, c.shotY);
            EXPECT_EQ(shot.width, 32);
            EXPECT_EQ(shot.height, 32);
            EXPECT_EQ(shot.dx, -20);
            EXPECT_EQ(shot.dy, c.dys[i]);
            EXPECT_EQ(shot.texture, game.enemyProjectileTexture);
        }
    }
}

TEST(EnemyPass, BossFiresItsFirstVolleyInThePassThatStopsIt)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    Enemy& boss = addEnemy(game, EnemyKind::Boss, 760, 240, 3);
    boss.fireTimer = 900.0f;
    updateEnemies(game, kTickMs);
    EXPECT_EQ(boss.x, 755);
    EXPECT_TRUE(game.enemyProjectiles.empty());
    updateEnemies(game, kTickMs);
    EXPECT_EQ(game.enemyProjectiles.size(), 3u);
    // The pass fires after the move, from the boss's new centre line.
    EXPECT_EQ(boss.y, 246);
    EXPECT_EQ(game.enemyProjectiles.front()->y, 246 + 128);
}

TEST(EnemyPass, RetiresTheDefeatedWithPickupAndScore)
{
    struct Case {
        EnemyKind kind;
        int points;
    };
    const Case cases[] = {
        {EnemyKind::Patroller, 250}, {EnemyKind::Weaver, 250}, {EnemyKind::Chaser, 250}, {EnemyKind::Boss, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind));
        HeadlessGame headless;
        Game& game = *headless.game;
        game.score = 70;
        Enemy& enemy = addEnemy(game, c.kind, 640, 333, 0);
        enemy.defeated = true;
        updateEnemies(game, 0.0f);
        EXPECT_TRUE(game.enemies.empty());
        EXPECT_EQ(game.score, 70 + c.points);
        ASSERT_EQ(game.ammoPacks.size(), 1u);
        const AmmoPack& pack = *game.ammoPacks.front();
        EXPECT_EQ(pack.x, 640);
        EXPECT_EQ(pack.y, 333);
        EXPECT_EQ(pack.width, 68);
        EXPECT_EQ(pack.height, 80);
        EXPECT_EQ(pack.speed, 3);
        EXPECT_EQ(pack.powerValue, 5);
        EXPECT_FALSE(pack.collected);
    }
}

TEST(EnemyPass, FiresBeforeItRetiresInTheSameIteration)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    Enemy& enemy = addEnemy(game, EnemyKind::Patroller, 500, 200, 0);
    enemy.readyToFire = true;
    enemy.defeated = true;
    updateEnemies(game, 0.0f);
    EXPECT_TRUE(game.enemies.empty());
    ASSERT_EQ(game.enemyProjectiles.size(), 1u);
    EXPECT_EQ(game.enemyProjectiles.front()->y, 264);
    EXPECT_EQ(game.ammoPacks.size(), 1u);
    EXPECT_EQ(game.score, 250);
}

// Leaving on the left is retired like a defeat, at the position after the
// tick's step, outside the window.
TEST(EnemyPass, EnemyLeavingOnTheLeftScoresAndLeavesAPickup)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    addEnemy(game, EnemyKind::Weaver, -129, 400, 3);
    updateEnemies(game, kTickMs);
    EXPECT_TRUE(game.enemies.empty());
    EXPECT_EQ(game.score, 250);
    ASSERT_EQ(game.ammoPacks.size(), 1u);
    EXPECT_EQ(game.ammoPacks.front()->x, -132);
}

// The ammo-pack pass follows the enemy pass, so a pack drifts in the very
// frame its enemy is retired.
TEST(EnemyPass, PickupDriftsInTheFrameItIsLeft)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    auto ticks = static_cast<std::uint32_t>(kStartScreenMs);
    stepFrameAt(game, ticks);
    game.enemies.clear();
    game.currentWave->entries.clear();
    // A boss at rest keeps its x through its last tick.
    addEnemy(game, EnemyKind::Boss, 700, 300, 0).defeated = true;
    stepFrameAt(game, ticks + static_cast<std::uint32_t>(kTickMs));
    ASSERT_EQ(game.ammoPacks.size(), 1u);
    EXPECT_EQ(game.ammoPacks.front()->x, 697);
}

// A removal moves the next enemy into the freed place, where this pass does
// not look again: it gets no time this frame.
TEST(EnemyPass, EnemyBehindARetirementWaitsAFrame)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    addEnemy(game, EnemyKind::Chaser, 400, 300, 0).defeated = true;
    Enemy& secondDefeated = addEnemy(game, EnemyKind::Chaser, 500, 300, 0);
    secondDefeated.defeated = true;
    Enemy& third = addEnemy(game, EnemyKind::Chaser, 600, 300, 3);

    updateEnemies(game, kTickMs);
    ASSERT_EQ(game.enemies.size(), 2u);
    EXPECT_EQ(game.enemies[0].get(), &secondDefeated);
    EXPECT_EQ(secondDefeated.age, 0.0f);
    EXPECT_EQ(secondDefeated.x, 500);
    EXPECT_EQ(third.age, kTickMs);
    EXPECT_EQ(game.score, 250);

    updateEnemies(game, kTickMs);
    ASSERT_EQ(game.enemies.size(), 1u);
    EXPECT_EQ(game.enemies[0].get(), &third);
    EXPECT_EQ(game.score, 500);
    // It was updated once more before it left.
    EXPECT_EQ(game.ammoPacks.back()->x, 494);
    // The third moved into the freed place and was skipped again.
    EXPECT_EQ(third.age, kTickMs);
}

} // namespace
