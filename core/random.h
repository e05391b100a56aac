#pragma once

#include <cstdint>

// The game's own srand/rand: the classic C runtime linear congruential
// generator, so that one seed gives the same waves and stars everywhere.
void seedRandom(std::uint32_t seed);
// A draw from 0 to 32767.
int drawRandom();
// Seeds with the calendar time in seconds, as the game does at construction
// and whenever a wave is generated.
void seedRandomFromCalendar();
