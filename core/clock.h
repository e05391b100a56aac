#pragma once

#include <cstdint>

// The one seam between the game and the passage of time. The shipped game
// reads SDL's millisecond counter and the calendar; tests and replays point
// these at their own sources so that every frame is reproducible.
struct Clock {
    std::uint32_t (*ticksMs)();
    std::uint32_t (*calendarSeconds)();
};

extern Clock theClock;

std::uint32_t platformTicksMs();
std::uint32_t platformCalendarSeconds();
