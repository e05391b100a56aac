#pragma once

struct Drawing;
struct Game;

// The one game of the process and its drawing, reached by the main loop.
extern Game* theGame;
extern Drawing* theDrawing;

// Exit status of the game when the window cannot be opened.
inline constexpr int kWindowFailureStatus = 1;

// The whole program: start-up, the one game, and frames until it stops
// running. Returns the process's exit status.
int runGame();
