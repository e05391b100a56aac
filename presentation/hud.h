#pragma once

#include "presentation/tick_row.h"

#include <SDL.h>
#include <SDL_ttf.h>

struct Game;

inline constexpr const char* kRestartPrompt = "PRESS SPACE TO RESTART!";

// The power gauge: one tick a unit of power, left to right. Tools that read
// the gauge back from a screenshot use the same places.
inline constexpr int kTickLeft = 52;
inline constexpr int kTickTop = 65;
inline constexpr int kTickSpacing = 12;
inline constexpr int kTickWidth = 9;
inline constexpr int kTickHeight = 28;

// The power gauge, the HUD frame, the score and, once the ship is lost, the
// restart prompt.
void drawHud(const Game& game);
// The row that draws the whole power gauge in one copy.
TickRow composePowerTickRow(SDL_Renderer* renderer, SDL_Texture* tick);
