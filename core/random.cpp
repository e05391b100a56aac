/*
 * Keeps one generator state shared by all draws, so each draw depends on those before it.
 */
#include "core/random.h"

#include "core/clock.h"

namespace {
std::uint32_t randomState = 1;
}

void seedRandom(std::uint32_t seed) { randomState = seed; }

int drawRandom()
{
    // Unsigned arithmetic wraps modulo 2^32; from state 1 the first draw is 41.
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7fffu);
}

void seedRandomFromCalendar() { seedRandom(theClock.calendarSeconds()); }
