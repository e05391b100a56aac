#pragma once

#include "entities/background_layer.h"

#include <SDL.h>

struct Drawing;
struct Game;

// The scene drawn the straightforward way, exactly as its draw list reads: the
// planet and every star, each background layer copied whole twice, every
// sprite from its whole cell, the HUD's ticks, frame picture over the whole
// window, score and prompt, the start-screen image over everything while the
// start screen lasts.
void drawReferenceLayers(const Game& game);
// The same between the clear and the present, presented as the game presents
// its frames. The game's own drawing must give the very same pixels; the
// tests hold it to that and the window benchmark measures both.
void drawReferenceScene(const Game& game, Drawing& drawing);

// Scenes staged straight into a freshly built game, for drawing both ways.
// Light play: a few enemies, shots, an explosion and a pickup around the ship.
void stageLightPlay(Game& game);
// Heavy play: every list crowded, the boss in, the gauge full, a long score.
void stageHeavyPlay(Game& game);
// The start screen over the light scene, as after a restart mid-wave.
void stageStartScreen(Game& game);
// The ship lost in the light scene: no ship, no ticks, the restart prompt.
void stageDeadShip(Game& game);

struct StagedScene {
    const char* name;
    void (*stage)(Game&);
};

inline constexpr StagedScene kStagedScenes[] = {
    {"start screen", stageStartScreen},
    {"light play", stageLightPlay},
    {"heavy play", stageHeavyPlay},
    {"dead ship", stageDeadShip},
};

// Where the layers stand: scroll ticks from the start, each layer's vertical
// offset, and where the planet is.
struct SceneryState {
    int scrollTicks;
    float offsetY[kBackgroundLayerCount];
    int planetX;
};

inline constexpr SceneryState kSceneryStates[] = {
    {0, {90.0f, 20.0f, 0.0f, -20.0f}, 5120},
    // Layer 1 in the middle of its wrap: its copies at -10 and 1270.
    {43, {90.0f, 20.0f, 0.0f, -20.0f}, 1200},
    // Truncation toward zero on either side of 0, half-covered planet.
    {17, {89.99f, 20.5f, -0.5f, -20.7f}, -100},
    // Odd offsets, so a nearer layer's opaque rows cut a farther one mid-row.
    {97, {131.3f, -7.2f, 45.9f, 3.1f}, 600},
    // Far shifts: layers reaching above the window and crossing each other.
    {64, {-60.0f, 171.0f, -95.0f, 233.0f}, 40},
    {200, {301.0f, 280.0f, 250.0f, 263.0f}, 333},
    // The farthest layer raised until its opaque rows hide the planet.
    {31, {90.0f, 20.0f, 0.0f, -300.4f}, 700},
};

// A few of them, for tests that draw each at many sizes.
inline constexpr SceneryState kSceneMoments[] = {kSceneryStates[0], kSceneryStates[3], kSceneryStates[4]};

void placeScenery(Game& game, const SceneryState& state);

// A later moment of a staged scene: the scenery placed and, in play, the
// frame step's updates run on over a few animation frames, so that sprites
// move and animate. A start screen begins afresh after it, as after a restart.
void advanceScene(Game& game, Drawing& drawing, const SceneryState& scenery);

// The output sizes players have, fullscreen or in a window, from a small
// laptop's to a 4K screen's.
inline constexpr SDL_Point kPlayerScreens[] = {
    {1920, 1080}, {1366, 768}, {1600, 900}, {1600, 1200}, {2560, 1440},
    {3840, 2160}, {1280, 800}, {1920, 1200}, {1024, 768},
};
