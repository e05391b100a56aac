#pragma once

struct Drawing;
struct Game;

inline constexpr const char* kRestartPrompt = "PRESS SPACE TO RESTART!";

// The power gauge, the HUD frame, the score and, once the ship is lost, the
// restart prompt.
void drawHud(const Game& game, const Drawing& drawing);
