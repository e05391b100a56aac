/*
 * Drives single enemies through their flight rules by calling update with chosen times and reading
 * their public fields back, then checks where drawEnemies puts the hit point markers. The flight
 * tests need no game or renderer: an Enemy built with null pointers is placed by writing x, age or
 * the weave fields, and tick advances it by one movement step. Whole-flight tests start from the
 * constructor's position and count steps; table tests set up the moment just before a limit and
 * take one step. The drawing test needs a canvas and a headless game, and reads pixels back as
 * sheet cells.
 */
#include "core/picture_size.h"
#include "presentation/enemy_drawing.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Just long enough for one movement step per update: 16 ms moves and tests nothing, as the edge
// test below relies on.
constexpr float kTickMs = 17.0f;
// Far away from every enemy, so that no Chaser steers.
constexpr int kPlayerX = 100;
constexpr int kPlayerY = 300;

// The constructor takes y but not x, and starts an enemy at x 1280, so x is overwritten here to
// put it in mid-flight. Age and timers stay as constructed unless a test sets them.
Enemy makeEnemy(EnemyKind kind, int x, int y, int hitPoints = 3)
{
    Enemy enemy(nullptr, nullptr, kind, y, hitPoints);
    enemy.x = x;
    return enemy;
}

void tick(Enemy& enemy, float ms = kTickMs) { enemy.update(ms, kPlayerX, kPlayerY); }

// The entry covers 1280 - 1100 = 180 px at 4 px a tick, hence 45 ticks, or 765 ms.
TEST(EnemyFlight, PatrollerStopsAtExactly1100After45Ticks)
{
    Enemy enemy(nullptr, nullptr, EnemyKind::Patroller, 240, 3);
    int ticks = 0;
    // The cap on ticks ends the loop even if the enemy never reaches 1100; the count check then
    // fails instead of the test hanging.
    while (enemy.x > 1100 && ticks < 1000) {
        tick(enemy);
        ++ticks;
    }
    EXPECT_EQ(ticks, 45);
    EXPECT_EQ(enemy.x, 1100);
    // The condition looks one tick ahead, so the last tick taken ends at 58 * 17 = 986 ms. The
    // next would end at 1003 ms, when the patrol has begun and y changes.
    while (enemy.age + kTickMs <= 1000.0f) {
        tick(enemy);
        ASSERT_EQ(enemy.x, 1100);
        ASSERT_EQ(enemy.y, 240);
    }
}

// The age tests are strict on both ends: at exactly 1000 and exactly 5000 ms
// the Patroller neither patrols nor leaves.
TEST(EnemyFlight, PatrollerPhaseByAgeAtTheTick)
{
    struct Case {
        float ageAfterTick;
        int expectedDx;
        int expectedDy;
    };
    const Case cases[] = {
        {1000.0f, 0, 0}, {1001.0f, 0, 4}, {4999.0f, 0, 4}, {5000.0f, 0, 0}, {5001.0f, -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.ageAfterTick);
        Enemy enemy = makeEnemy(EnemyKind::Patroller, 1100, 300);
        // update adds the elapsed time before it picks the phase, so the age is set one tick
        // early: 1001 - 17 = 984 becomes 1001 within the tick and the patrol step of 4 is taken.
        enemy.age = c.ageAfterTick - kTickMs;
        tick(enemy);
        EXPECT_EQ(enemy.x, 1100 + c.expectedDx);
        EXPECT_EQ(enemy.y, 300 + c.expectedDy);
    }
}

// A patrol turns at a bound but still takes this tick's step past it.
TEST(EnemyFlight, PatrolTurnsOneStepPastEachBound)
{
    // Both kinds turn at 128 at the top; at the bottom the Patroller turns at 600 and the Boss at
    // 450. The bound is tested before the step of 4 or 6 px: from 128 going up, the direction
    // flips but y still becomes 124 or 122.
    struct Case {
        EnemyKind kind;
        int x;
        int y;
        bool movingUp;
        int expectedY;
        bool expectedMovingUp;
    };
    const Case cases[] = {
        {EnemyKind::Patroller, 1100, 128, true, 124, false},
        {EnemyKind::Patroller, 1100, 129, true, 125, true},
        {EnemyKind::Patroller, 1100, 600, false, 604, true},
        {EnemyKind::Patroller, 1100, 599, false, 603, false},
        {EnemyKind::Boss, 755, 128, true, 122, false},
        {EnemyKind::Boss, 755, 129, true, 123, true},
        {EnemyKind::Boss, 755, 450, false, 456, true},
        {EnemyKind::Boss, 755, 449, false, 455, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " y " << c.y);
        Enemy enemy = makeEnemy(c.kind, c.x, c.y);
        // An age of 2000 ms lies inside the Patroller's patrol phase. The Boss patrols here
        // because x 755 is not right of its stopping limit of 758.
        enemy.age = 2000.0f;
        enemy.movingUp = c.movingUp;
        // The direction is kept in two flags that must stay opposite, so both are set here and the
        // check below holds them to it.
        enemy.movingDown = !c.movingUp;
        tick(enemy);
        EXPECT_EQ(enemy.y, c.expectedY);
        EXPECT_EQ(enemy.x, c.x);
        EXPECT_EQ(enemy.movingUp, c.expectedMovingUp);
        EXPECT_NE(enemy.movingUp, enemy.movingDown);
    }
}

// Follows one Patroller through entry, rest, patrol and exit. From 360 it first dives to 604, then
// climbs to 124, so the two extremes show a full sweep with the one-step overshoot at each bound.
TEST(EnemyFlight, PatrollerLifeFromEntryToExit)
{
    Enemy enemy(nullptr, nullptr, EnemyKind::Patroller, 360, 3);
    std::vector<float> fireAges;
    int lowest = enemy.y;
    int highest = enemy.y;
    // The last pass starts at 4998 ms and ends at 5015 ms, so it is already an exit step. The tick
    // after the loop therefore checks a second one.
    while (enemy.age <= 5000.0f) {
        tick(enemy);
        if (enemy.readyToFire) {
            fireAges.push_back(enemy.age);
            // The test takes the role of the code that fires the shot and clears the flag, so each
            // recorded age stands for a new shot.
            enemy.readyToFire = false;
        }
        lowest = std::min(lowest, enemy.y);
        highest = std::max(highest, enemy.y);
    }
    EXPECT_EQ(lowest, 124);
    EXPECT_EQ(highest, 604);
    ASSERT_FALSE(fireAges.empty());
    // Its fire timer has run since construction, so it fires at the first
    // patrol tick, then whenever more than 800 ms have gathered at a tick.
    EXPECT_GT(fireAges.front(), 1000.0f);
    EXPECT_LE(fireAges.front(), 1000.0f + kTickMs);
    // The smallest number of whole ticks that exceeds 800 ms: 800 / 17 truncates to 47, plus 1
    // gives 48 ticks, or 816 ms. Shots then fall at 1003, 1819, 2635, 3451 and 4267 ms; the next
    // would come at 5083, after the patrol is over.
    const float gap = kTickMs * static_cast<float>(static_cast<int>(800.0f / kTickMs) + 1);
    for (std::size_t i = 1; i < fireAges.size(); ++i) EXPECT_FLOAT_EQ(fireAges[i] - fireAges[i - 1], gap);
    EXPECT_GT(fireAges.back() + gap, 5000.0f);

    const int exitY = enemy.y;
    const int exitX = enemy.x;
    tick(enemy);
    EXPECT_EQ(enemy.x, exitX - 4);
    EXPECT_EQ(enemy.y, exitY);
    EXPECT_FALSE(enemy.readyToFire);
}

TEST(EnemyFlight, BossRestsAt755AndFiresInItsFirstTickThere)
{
    Enemy boss(nullptr, nullptr, EnemyKind::Boss, 240, 3);
    std::vector<int> xs;
    // The Boss enters 5 px a tick and goes on while x is above 758. At 760 it still steps, which
    // brings it to 755 after 105 ticks.
    while (boss.x > 758) {
        tick(boss);
        ASSERT_FALSE(boss.readyToFire);
        ASSERT_EQ(boss.y, 240);
        xs.push_back(boss.x);
    }
    EXPECT_EQ(boss.x, 755);
    EXPECT_EQ(xs.size(), static_cast<std::size_t>((1280 - 755) / 5));
    tick(boss);
    EXPECT_TRUE(boss.readyToFire);
    EXPECT_EQ(boss.x, 755);
    EXPECT_EQ(boss.y, 246);
}

// The limit is compared with x before the step, so 759 still moves to 754, while 758 and 757 stay
// where they are.
TEST(EnemyFlight, BossStopsOnceAtOrLeftOf758)
{
    struct Case {
        int x;
        int expectedX;
    };
    const Case cases[] = {{764, 759}, {759, 754}, {758, 758}, {757, 757}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        Enemy boss = makeEnemy(EnemyKind::Boss, c.x, 240);
        tick(boss);
        EXPECT_EQ(boss.x, c.expectedX);
    }
}

TEST(EnemyFlight, WeaverClimbsASlowingStepThatTruncationRoundsUpward)
{
    Enemy weaver(nullptr, nullptr, EnemyKind::Weaver, 240, 3);
    std::vector<int> ys;
    // 21 ticks are 357 ms, well before the first change of direction past 1000 ms, so the whole
    // run is one climb.
    for (int t = 0; t < 21; ++t) {
        tick(weaver);
        ys.push_back(weaver.y);
        EXPECT_EQ(weaver.x, 1280 - 3 * (t + 1));
    }
    // The first step is a full 4 px, from 240 to 236; the ramp is taken off only from the second
    // step on.
    EXPECT_EQ(ys[0], 236);
    // -3.8 from 236 truncates toward zero: 232.2 becomes 232.
    EXPECT_EQ(ys[1], 232);
    // After 20 ramp steps of 0.2 kept in single precision the ramp lies just
    // above 4, so the 21st step is a sliver downward that truncation drops.
    EXPECT_GT(weaver.weaveRamp, 4.0f);
    EXPECT_EQ(ys[20], ys[19]);
    // The climb never reverses before the first flip.
    for (std::size_t i = 1; i < ys.size(); ++i) EXPECT_LE(ys[i], ys[i - 1]) << "tick " << i + 1;
}

// A fractional step truncates toward zero: a climb goes one pixel further
// than the same dive.
TEST(EnemyFlight, WeaverFractionalStepsTruncateTowardZero)
{
    // The step is 4 minus the ramp, and the new y is truncated as a whole. With ramp 0.2, climbing
    // gives 236 - 3.8 = 232.2, so 232, and diving gives 236 + 3.8 = 239.8, so 239: 4 px up against
    // 3 px down.
    struct Case {
        int y;
        bool weaveUp;
        float ramp;
        int expectedY;
    };
    const Case cases[] = {
        {236, true, 0.2f, 232}, {236, false, 0.2f, 239}, {228, true, 0.6f, 224}, {228, false, 0.6f, 231},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " up " << c.weaveUp << " ramp " << c.ramp);
        Enemy weaver = makeEnemy(EnemyKind::Weaver, 800, c.y);
        weaver.weaveUp = c.weaveUp;
        weaver.weaveRamp = c.ramp;
        tick(weaver);
        EXPECT_EQ(weaver.y, c.expectedY);
    }
}

// A Weaver that starts this high does not climb any further, so y holds at 120 through tick 58.
// Tick 59 reaches 1003 ms: the direction flips, the same tick already dives a full 4 px, and the
// period grows to 2000 ms.
TEST(EnemyFlight, WeaverAboveTheTopGuardWaitsForItsFirstFlip)
{
    Enemy weaver(nullptr, nullptr, EnemyKind::Weaver, 120, 3);
    while (weaver.age + kTickMs <= 1000.0f) {
        tick(weaver);
        ASSERT_EQ(weaver.y, 120);
    }
    tick(weaver);
    EXPECT_FALSE(weaver.weaveUp);
    EXPECT_EQ(weaver.y, 124);
    EXPECT_EQ(weaver.weavePeriod, 2000.0f);
}

// The dead band is 10 px inclusive: a player 10 px above or below is ignored, 11 px draws a 3 px
// step. The Chaser must also be right of the player before it moves: at 101 against 100 it still
// steers, though its own 6 px step takes it to 95.
TEST(EnemyFlight, ChaserSteersTowardThePlayerOnlyOutsideItsDeadBand)
{
    struct Case {
        int chaserX;
        int chaserY;
        int playerX;
        int playerY;
        int expectedDy;
    };
    const Case cases[] = {
        {800, 200, 100, 190, 0},  {800, 200, 100, 210, 0}, {800, 200, 100, 189, -3},
        {800, 200, 100, 211, 3},  {100, 200, 100, 0, 0},   {101, 200, 100, 0, -3},
        {50, 200, 100, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chaser (" << c.chaserX << "," << c.chaserY << ") player (" << c.playerX
                                        << "," << c.playerY << ")");
        Enemy chaser = makeEnemy(EnemyKind::Chaser, c.chaserX, c.chaserY);
        // tick would pass the fixed player position, so update is called directly with the case's
        // own.
        chaser.update(kTickMs, c.playerX, c.playerY);
        EXPECT_EQ(chaser.x, c.chaserX - 6);
        EXPECT_EQ(chaser.y, c.chaserY + c.expectedDy);
    }
}

// The limit is minus the ship's width, 128 or 512 px, and x is compared before the step: a Weaver
// at -128 moves on to -131 yet is not defeated until a later tick. With 16 ms no movement tick
// falls due, so even -129 passes untested.
TEST(EnemyFlight, DefeatedOnceWhollyPastTheLeftEdgeAtATick)
{
    struct Case {
        EnemyKind kind;
        int x;
        float ms;
        bool defeated;
    };
    const Case cases[] = {
        {EnemyKind::Weaver, -129, kTickMs, true}, {EnemyKind::Weaver, -128, kTickMs, false},
        {EnemyKind::Chaser, -129, kTickMs, true}, {EnemyKind::Chaser, -129, 16.0f, false},
        {EnemyKind::Boss, -513, kTickMs, true},   {EnemyKind::Boss, -512, kTickMs, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " x " << c.x << " ms " << c.ms);
        Enemy enemy = makeEnemy(c.kind, c.x, 300);
        tick(enemy, c.ms);
        EXPECT_EQ(enemy.defeated, c.defeated);
    }
}

// The row of power ticks ends on the ship's vertical centre line, directly
// under the ship.
TEST(EnemyDraw, PowerTicksUnderTheShip)
{
    SoftwareCanvas canvas;
    HeadlessGame headless(1000, canvas.renderer);
    Game& game = *headless.game;
    // A sheet of a single cell makes a marker pixel read as cell 0, while background reads as -1.
    game.enemyPowerTickTexture = makeCellSheet(canvas.renderer, 1, 1, 4, 4);
    struct Case {
        EnemyKind kind;
        int x;
        int y;
        int hitPoints;
        std::vector<int> lefts;
        int top;
    };
    const Case cases[] = {
        {EnemyKind::Boss, 755, 240, 3, {969, 984, 999}, 496},
        {EnemyKind::Weaver, 500, 300, 2, {537, 552}, 428},
        {EnemyKind::Chaser, 500, 300, 0, {}, 428},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " hit points " << c.hitPoints);
        // The canvas is shared by all cases, so the markers of the case before must be wiped or
        // they would be counted again.
        SDL_RenderClear(canvas.renderer);
        game.enemies.clear();
        addEnemy(game, c.kind, c.x, c.y, c.hitPoints);
        drawEnemies(game, headless.drawing);
        int ticksSeen = 0;
        // Counts left edges: a marker pixel whose left neighbour is none. The scan starts at 1
        // because it looks one pixel back. This catches surplus markers that the probes at the
        // expected places would not notice.
        for (int px = 1; px < kPictureWidth; ++px) {
            if (cellShownAt(canvas, px, c.top).x == 0 && cellShownAt(canvas, px - 1, c.top).x != 0) ++ticksSeen;
        }
        EXPECT_EQ(ticksSeen, static_cast<int>(c.lefts.size()));
        for (int left : c.lefts) {
            SCOPED_TRACE(testing::Message() << "tick at " << left);
            // Two opposite corners must lie inside the marker and the pixels just beyond its four
            // sides outside, which pins both position and size.
            EXPECT_EQ(cellShownAt(canvas, left, c.top).x, 0);
            EXPECT_EQ(cellShownAt(canvas, left + kEnemyTickWidth - 1, c.top + kEnemyTickHeight - 1).x, 0);
            EXPECT_EQ(cellShownAt(canvas, left - 1, c.top).x, -1);
            EXPECT_EQ(cellShownAt(canvas, left + kEnemyTickWidth, c.top).x, -1);
            EXPECT_EQ(cellShownAt(canvas, left, c.top - 1).x, -1);
            EXPECT_EQ(cellShownAt(canvas, left, c.top + kEnemyTickHeight).x, -1);
        }
    }
    // The test made this texture, so it frees it here, while the canvas and its renderer still
    // exist.
    SDL_DestroyTexture(game.enemyPowerTickTexture);
}

} // namespace
