#pragma once

#include "presentation/ink.h"

#include <SDL.h>

#include <vector>

struct Game;

inline constexpr int kBackgroundLayerCount = 4;

struct BackgroundLayer {
    SDL_Texture* texture = nullptr;
    int firstX = 0;
    int secondX = 0;
    float offsetY = 0.0f;
};

// Where a layer's image holds ink, in steps of whole rows: the image is
// stretched to the window's height, `rowStep` image rows onto `pixelStep`
// window rows. A step of 0 means the rows cannot be told apart exactly, and the
// layer is copied whole.
struct LayerInk {
    SDL_Texture* texture = nullptr;
    int imageWidth = 0;
    int rowStep = 0;
    int pixelStep = 0;
    std::vector<RowRun> inkedSteps;
    // Steps opaque from edge to edge: whatever lies behind them never shows.
    std::vector<RowRun> opaqueSteps;
    // Layers always hang out of the window, and SDL's software renderer rounds
    // partly transparent pixels of such copies its own way: a layer that has
    // any is copied whole, and only hides what lies behind its opaque rows.
    bool partlyTransparent = false;
};

LayerInk measureLayer(const InkMask& mask);

// A layer of the game and its ink, by number from the front (0). Numbers are
// signed: the drawing counts down past the front layer.
BackgroundLayer& layerAt(Game& game, int layer);
const BackgroundLayer& layerAt(const Game& game, int layer);
const LayerInk& inkAt(const Game& game, int layer);

// Puts the layers at their start: copies side by side, each at its height.
void placeBackgroundLayers(Game& game);
// One horizontal scroll tick of every layer; clears the scroll timer.
void scrollBackground(Game& game);
// The vertical parallax of one frame, following the ship's climb or dive.
void shiftBackground(Game& game);
void drawBackground(const Game& game);
// Whether the window rows of `rect` lie wholly behind opaque rows of some
// layer, so that nothing drawn there before the background can show.
bool hiddenBehindBackground(const Game& game, const SDL_Rect& rect);
