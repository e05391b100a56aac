#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

struct Game;

inline constexpr const char* kRestartPrompt = "PRESS SPACE TO RESTART!";

// The power gauge, the HUD frame, the score and, once the ship is lost, the
// restart prompt.
void drawHud(const Game& game);
