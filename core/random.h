#pragma once

#include <cstdint>

// The game's own srand/rand: the classic C runtime linear congruential
// generator, so that one seed gives the same waves and stars everywhere.
inline constexpr int kRandomMax = 32767;

void seedRandom(std::uint32_t seed);
// A draw from 0 to kRandomMax.
int drawRandom();
// Seeds with the calendar time in seconds, as the game does at construction
// and whenever a wave is generated.
void seedRandomFromCalendar();
