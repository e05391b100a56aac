#pragma once

#include "core/ink.h"

#include <SDL.h>

// A gauge draws the same small tick again and again a fixed step apart. On a
// renderer without a GPU each copy costs more than its few pixels, so the row
// of ticks is composed once, texel for texel, into a texture of its own, and
// a gauge is then one copy of the row's first ticks.
struct TickRow {
    SDL_Texture* tick = nullptr;
    SDL_Texture* texture = nullptr;
    int capacity = 0;
    int width = 0;
    int height = 0;
    int spacing = 0;
};

// Composes up to `capacity` ticks of `tick`, each `width` by `height` and
// `spacing` apart. None when the renderer cannot draw into textures, or when
// the tick image is not exactly the size it is drawn at (a row of stretched
// ticks might not sample as the single copies do).
TickRow composeTickRow(SDL_Renderer* renderer, SDL_Texture* tick, int width, int height, int spacing, int capacity);

// `count` ticks of `tick` from (left, top) to the right: one copy of the row
// when it was composed from this tick and holds that many, otherwise one
// copy of the tick's ink for each.
void drawTickRow(SDL_Renderer* renderer, const TickRow& row, SDL_Texture* tick, const SheetInk& ink, int left, int top,
                 int count, int width, int height, int spacing);
