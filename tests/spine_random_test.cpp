#include "tests/test_support.h"

#include "core/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The classic C runtime generator, written out here on its own.
struct ReferenceGenerator {
    std::uint32_t state;
    int next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>(state >> 16 & 0x7fffu);
    }
};

TEST(SpineRandom, DrawsFollowTheClassicGenerator)
{
    const std::uint32_t seeds[] = {0u, 1u, 1000u, 1734220800u, 0xffffffffu};
    for (const std::uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        seedRandom(seed);
        ReferenceGenerator reference{seed};
        for (int draw = 0; draw < 5; ++draw) {
            SCOPED_TRACE(draw);
            const int value = drawRandom();
            EXPECT_EQ(value, reference.next());
            EXPECT_GE(value, 0);
            EXPECT_LE(value, kRandomMax);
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
    constexpr std::uint32_t kSeconds = 1734220800u;
    TestClock clock(0, kSeconds);
    seedRandomFromCalendar();
    ReferenceGenerator reference{kSeconds};
    EXPECT_EQ(drawRandom(), reference.next());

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
