#pragma once

struct Game;

// The scene drawn the straightforward way, exactly as its draw list reads:
// clear, the planet and every star, each background layer copied whole twice,
// every sprite from its whole cell, the HUD's ticks, frame picture over the
// whole window, score and prompt, the start-screen image over everything while
// the start screen lasts, present. The game's own drawing must give the very
// same pixels; the tests hold it to that and the window benchmark measures
// both.
void drawReferenceScene(const Game& game);

// Scenes staged straight into a freshly built game, for drawing both ways.
// Light play: a few enemies, shots, an explosion and a pickup around the ship.
void stageLightPlay(Game& game);
// Heavy play: every list crowded, the boss in, the gauge full, a long score.
void stageHeavyPlay(Game& game);
// The start screen over the light scene, as after a restart mid-wave.
void stageStartScreen(Game& game);
// The ship lost in the light scene: no ship, no ticks, the restart prompt.
void stageDeadShip(Game& game);
