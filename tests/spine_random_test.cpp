#include "tests/test_support.h"

#include "core/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// The first draws of the classic C runtime generator after seeding with 1.
constexpr int kSeedOneDraws[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};

TEST(SpineRandom, SeedOneGivesTheClassicSequence)
{
    seedRandom(1);
    for (std::size_t draw = 0; draw < std::size(kSeedOneDraws); ++draw) {
        SCOPED_TRACE(draw);
        EXPECT_EQ(drawRandom(), kSeedOneDraws[draw]);
    }
    // Seeding again starts the sequence over.
    seedRandom(1);
    EXPECT_EQ(drawRandom(), 41);
    EXPECT_EQ(drawRandom(), 18467);
}

TEST(SpineRandom, DrawsStayWithinFifteenBits)
{
    const std::uint32_t seeds[] = {0u, 1000u, 1734220800u, 0xffffffffu};
    for (const std::uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        seedRandom(seed);
        for (int draw = 0; draw < 1000; ++draw) {
            const int value = drawRandom();
            ASSERT_GE(value, 0) << "draw " << draw;
            ASSERT_LE(value, 32767) << "draw " << draw;
        }
    }
}

std::vector<std::tuple<float, int, int, int>> scheduleOf(const Wave& wave)
{
    std::vector<std::tuple<float, int, int, int>> schedule;
    for (const SpawnEntry& entry : wave.entries)
        schedule.emplace_back(entry.spawnTime, static_cast<int>(entry.kind), entry.y, entry.hitPoints);
    return schedule;
}

TEST(SpineRandom, TheCalendarSecondsSeedTheGenerator)
{
    constexpr std::uint32_t kSeconds = 1;
    TestClock clock(0, kSeconds);
    seedRandom(7); // so only the calendar can bring back seed 1's draws
    seedRandomFromCalendar();
    EXPECT_EQ(drawRandom(), 41);
    EXPECT_EQ(drawRandom(), 18467);

    // A wave reseeds itself, so within one second the schedule repeats
    // whatever was drawn in between; another second gives another schedule.
    const Wave first(4);
    drawRandom();
    const Wave again(4);
    EXPECT_EQ(scheduleOf(first), scheduleOf(again));
    TestClock::calendarSeconds = kSeconds + 1;
    const Wave nextSecond(4);
    EXPECT_NE(scheduleOf(first), scheduleOf(nextSecond));
}

} // namespace
