#include "core/clock.h"

#include <SDL.h>

#include <ctime>

std::uint32_t platformTicksMs() { return SDL_GetTicks(); }

std::uint32_t platformCalendarSeconds()
{
    // The generator is seeded with the low 32 bits of the calendar time.
    return static_cast<std::uint32_t>(std::time(nullptr));
}

Clock theClock{platformTicksMs, platformCalendarSeconds};
