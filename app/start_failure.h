#pragma once

#include <SDL.h>

// A failure at start-up that stops the game, or leaves its window black: one
// line on standard error, in printf's format, and on Windows, where the game
// has no console to show it, the same text in a message box the player must
// dismiss.
void reportStartFailure(SDL_PRINTF_FORMAT_STRING const char* format, ...) SDL_PRINTF_VARARG_FUNC(1);
