#pragma once

struct Drawing;
struct Game;

// Pixels per movement tick of the ship, from the arrow keys held.
struct Steering {
    float horizontalStep;
    float verticalStep;
};

Steering steerFromHeldKeys(const Game& game);

// The play phase of a frame: everything that moves, in its fixed order.
void updatePlayPhase(Game& game);
// Every drawing layer of a frame, cleared first and presented last.
void drawScene(const Game& game, Drawing& drawing);

// One whole frame of a game: timing, input, the play-phase updates in their
// fixed order, and the drawing of the scene.
void stepFrame(Game& game, Drawing& drawing);
// The two halves of stepFrame, in its order. The browser runs several first
// halves in one animation frame when it has fallen behind, and draws once.
void advanceFrame(Game& game);
void drawFrame(Game& game, Drawing& drawing);
