/*
 * Checks how a wave's schedule is drawn and how the spawner plays it out against the wave clock.
 * The first group builds Wave objects under a TestClock, whose calendar second is the seed, and
 * compares kinds, heights, hit points and times. The second group takes a HeadlessGame and feeds
 * milliseconds to spawnEnemies, which moves entries from currentWave->entries into game.enemies.
 * One test steps whole frames through stepFrameAt instead, because it depends on the order of
 * spawning and removal within a frame. A wave gives way to the next only when both its schedule
 * and the enemy list are empty.
 */
#include "tests/test_support.h"

#include "app/frame_step.h"
#include "game/phase.h"
#include "gameplay/wave.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Keep this a whole number: nextFrame casts it to integer ticks, and the clock is later compared
// with it exactly.
constexpr float kTickMs = 17.0f;

// Seeded with 1, the classic C runtime generator draws 41, 18467, 6334,
// 26500, 19169, 15724, 11478, 29358, 26962, 24464. Each entry takes two of
// them: its kind is the first % 3, its lane the second % 4, the lanes 120
// apart from y = 120. Worked by hand, those ten draws give these entries.
struct Drawn {
    EnemyKind kind;
    int y;
};
// For the first entry, 41 % 3 = 2 is Chaser and 18467 % 4 = 3 gives 120 + 3 * 120 = 480. For the
// fourth, 11478 % 3 = 0 is Patroller and 29358 % 4 = 2 gives 360.
constexpr Drawn kSeedOneEntries[] = {{EnemyKind::Chaser, 480},
                                     {EnemyKind::Weaver, 120},
                                     {EnemyKind::Chaser, 120},
                                     {EnemyKind::Patroller, 360},
                                     {EnemyKind::Weaver, 120}};

TEST(WaveSchedule, DrawsKindThenHeightPerEntryFromTheCalendarSeed)
{
    // Every wave reseeds, so each starts on the same draws.
    struct Case {
        int number;
        std::size_t known; // entries the ten draws cover
    };
    // Wave 1 has only three drawn entries before its boss, so it uses six of the ten draws; the
    // larger waves can be checked against all five rows.
    const Case cases[] = {{1, 3}, {2, 5}, {5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wave " << c.number);
        // The clock must be in place before the Wave is built, since the constructor does the
        // drawing.
        TestClock clock(0, 1);
        const Wave wave(c.number);
        ASSERT_GT(wave.entries.size(), c.known);
        for (std::size_t i = 0; i < c.known; ++i) {
            SCOPED_TRACE(testing::Message() << "entry " << i);
            EXPECT_EQ(wave.entries[i].kind, kSeedOneEntries[i].kind);
            EXPECT_EQ(wave.entries[i].y, kSeedOneEntries[i].y);
        }
    }
}

TEST(WaveSchedule, EntriesThenTheBossOnTheWavesTimetable)
{
    struct Case {
        std::uint32_t seconds;
        int number;
    };
    // Waves 30 and 31 take the first entry's time to 0 and to -100 ms.
    const Case cases[] = {{1000, 1}, {1000, 2}, {1700000000u, 1}, {424242, 5}, {77, 30}, {77, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seconds << " wave " << c.number);
        TestClock clock(0, c.seconds);
        const Wave wave(c.number);

        EXPECT_EQ(wave.number, c.number);
        EXPECT_EQ(wave.entryCount, 3 * c.number);
        EXPECT_EQ(wave.clock, 0.0f);
        // Fatal on mismatch, because the code below indexes the entries and reads the last two.
        ASSERT_EQ(wave.entries.size(), static_cast<std::size_t>(3 * c.number + 1));
        for (int i = 0; i < wave.entryCount; ++i) {
            SCOPED_TRACE(testing::Message() << "entry " << i);
            const SpawnEntry& entry = wave.entries[static_cast<std::size_t>(i)];
            EXPECT_TRUE(entry.kind == EnemyKind::Patroller || entry.kind == EnemyKind::Weaver ||
                        entry.kind == EnemyKind::Chaser);
            EXPECT_TRUE(entry.y == 120 || entry.y == 240 || entry.y == 360 || entry.y == 480) << entry.y;
            // Wave 1 gives 2900, 5900 and 8900 ms. These are whole numbers a float holds exactly,
            // so plain equality is enough.
            EXPECT_EQ(entry.spawnTime, static_cast<float>(3000 * (i + 1) - 100 * c.number));
            EXPECT_EQ(entry.hitPoints, c.number + 2);
        }
        const SpawnEntry& boss = wave.entries.back();
        EXPECT_EQ(boss.kind, EnemyKind::Boss);
        EXPECT_EQ(boss.y, 240);
        EXPECT_EQ(boss.hitPoints, 3 * c.number);
        // In wave 1 the last drawn entry is due at 8900 ms, so the boss follows at 14900 ms.
        EXPECT_EQ(boss.spawnTime, wave.entries[wave.entries.size() - 2].spawnTime + 6000.0f);
    }
}

TEST(WaveSchedule, SameSecondSameSchedule)
{
    TestClock clock(0, 31337);
    const Wave first(3);
    const Wave second(3);
    ASSERT_EQ(first.entries.size(), second.entries.size());
    bool differsFromNextSecond = false;
    // Changed only after both equal waves exist, so that just the third one sees the next second.
    TestClock::calendarSeconds = 31338;
    const Wave later(3);
    for (std::size_t i = 0; i < first.entries.size(); ++i) {
        EXPECT_EQ(first.entries[i].kind, second.entries[i].kind);
        EXPECT_EQ(first.entries[i].y, second.entries[i].y);
        // One differing entry is enough: with three kinds and four heights, two seeds can agree on
        // some entries, and the boss is the same in both.
        differsFromNextSecond |= first.entries[i].kind != later.entries[i].kind || first.entries[i].y != later.entries[i].y;
    }
    EXPECT_TRUE(differsFromNextSecond);
}

// Wave 1's first entry is due at 2900 ms: the clock must pass it, not reach it.
TEST(SpawnEnemies, EntrySpawnsOnlyOnceTheClockIsStrictlyPastIt)
{
    struct Case {
        float clockBefore;
        float ms;
        bool spawns;
    };
    // The sums are 2900, 2901, 2900 and 2900.25, all exact in a float, so the cases sit right on
    // either side of the due time.
    const Case cases[] = {
        {2883.0f, 17.0f, false},
        {2884.0f, 17.0f, true},
        {2899.5f, 0.5f, false},
        {2899.5f, 0.75f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clock " << c.clockBefore << " + " << c.ms);
        HeadlessGame headless;
        Game& game = *headless.game;
        // A copy, because spawning takes the entry out of the schedule.
        const SpawnEntry first = game.currentWave->entries.front();
        ASSERT_EQ(first.spawnTime, 2900.0f);
        game.currentWave->clock = c.clockBefore;
        spawnEnemies(game, c.ms);
        EXPECT_EQ(game.currentWave->clock, c.clockBefore + c.ms);
        ASSERT_EQ(game.enemies.size(), c.spawns ? 1u : 0u);
        if (!c.spawns) continue;
        const Enemy& enemy = *game.enemies.front();
        EXPECT_EQ(enemy.kind, first.kind);
        EXPECT_EQ(enemy.x, 1280);
        EXPECT_EQ(enemy.y, first.y);
        EXPECT_EQ(enemy.hitPoints, first.hitPoints);
        EXPECT_EQ(game.currentWave->entries.size(), 3u);
    }
}

TEST(SpawnEnemies, AtMostOneEntryPerFrame)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    // Copied before the first spawn, as the entries are used up while the loop still compares
    // against them.
    const std::vector<SpawnEntry> schedule = game.currentWave->entries;
    // One long frame makes every entry of the wave due at once.
    spawnEnemies(game, 60000.0f);
    for (std::size_t frame = 1; frame < schedule.size(); ++frame) {
        ASSERT_EQ(game.enemies.size(), frame);
        EXPECT_EQ(game.enemies.back()->kind, schedule[frame - 1].kind);
        // Adding 0 ms leaves the clock alone, so each further enemy comes from an entry that was
        // already due.
        spawnEnemies(game, 0.0f);
    }
    EXPECT_EQ(game.enemies.size(), schedule.size());
    EXPECT_EQ(game.enemies.back()->kind, EnemyKind::Boss);
    EXPECT_TRUE(game.currentWave->entries.empty());
}

// From wave 30 on the first entry falls due at 0 ms or before.
TEST(SpawnEnemies, EarlyEntriesOfLateWaves)
{
    struct Case {
        int number;
        float ms;
        bool spawns;
    };
    // The first entry is due at 3000 - 100 * number: 100 ms in wave 29, 0 in wave 30 and -100 in
    // wave 31, where even a frame of 0 ms is past it.
    const Case cases[] = {{29, 100.0f, false}, {29, 101.0f, true}, {30, 0.0f, false},
                          {30, 0.5f, true},    {31, 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wave " << c.number << " first frame " << c.ms);
        HeadlessGame headless;
        Game& game = *headless.game;
        game.currentWave = std::make_unique<Wave>(c.number);
        spawnEnemies(game, c.ms);
        EXPECT_EQ(game.enemies.size(), c.spawns ? 1u : 0u);
    }
}

// The pass that removes the last enemy runs after the spawner, so the next
// wave begins in the following frame, its clock still at 0.
TEST(SpawnEnemies, NextWaveOnlyInTheFrameAfterTheLastEnemyIsGone)
{
    HeadlessGame headless(5555);
    Game& game = *headless.game;
    auto ticks = static_cast<std::uint32_t>(kStartScreenMs);
    stepFrameAt(game, ticks);
    game.enemies.clear();
    // Entries left here would hold back the next wave, so the enemy added below becomes the only
    // thing keeping wave 1 going.
    game.currentWave->entries.clear();
    Enemy& last = addEnemy(game, EnemyKind::Weaver, 600, 300, 3);

    const auto nextFrame = [&] {
        ticks += static_cast<std::uint32_t>(kTickMs);
        captureStdoutOf([&] { stepFrameAt(game, ticks); });
    };
    nextFrame();
    EXPECT_EQ(game.waveNumber, 1);
    EXPECT_EQ(game.enemies.size(), 1u);

    last.defeated = true;
    nextFrame();
    EXPECT_TRUE(game.enemies.empty());
    EXPECT_EQ(game.waveNumber, 1);
    EXPECT_TRUE(game.currentWave->entries.empty());

    nextFrame();
    EXPECT_EQ(game.waveNumber, 2);
    EXPECT_EQ(game.currentWave->number, 2);
    EXPECT_EQ(game.currentWave->clock, 0.0f);
    EXPECT_EQ(game.currentWave->entries.size(), 7u);

    nextFrame();
    // The frame that creates the wave adds nothing to its clock; the one after it adds the first
    // 17 ms.
    EXPECT_EQ(game.currentWave->clock, kTickMs);
}

TEST(SpawnEnemies, EmptyScheduleWithEnemiesLeftStartsNoWave)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    game.currentWave->entries.clear();
    addEnemy(game, EnemyKind::Chaser, 600, 300, 3);
    for (int frame = 0; frame < 3; ++frame) spawnEnemies(game, kTickMs);
    EXPECT_EQ(game.waveNumber, 1);
    // The clock runs on to 51 ms with nothing left to spawn; a new wave would have started again
    // from 0.
    EXPECT_EQ(game.currentWave->clock, 3 * kTickMs);
}

} // namespace
