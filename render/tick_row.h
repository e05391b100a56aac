#pragma once

#include "render/band_planning.h"

#include <SDL.h>

// A gauge draws the same small tick again and again a fixed step apart. On a
// renderer without a GPU each copy costs more than its few pixels, so the row
// of ticks is composed once, texel for texel, into an image of its own, and
// a gauge is then one copy of the row's first ticks.
struct TickRow {
    SDL_Texture* tick = nullptr;
    int capacity = 0;
    int width = 0;
    int height = 0;
    int spacing = 0;
    // Where the composed row is copied from; none until it is packed.
    TexelSource texels;
};

// The image of up to `row.capacity` ticks of the image `tick`, each
// `row.width` by `row.height` and `row.spacing` apart, on transparent texels.
// Empty when the tick image carries no texels or is not exactly the size it
// is drawn at (a row of stretched ticks might not sample as single copies do).
InkMask composeTickRow(const InkMask& tick, const TickRow& row);

// A gauge of `length` ticks of `tick`, from (left, top) to the right, each
// the row's size and spacing apart: one copy of the row when it was composed
// from this tick and holds that many, otherwise one copy of the tick's ink
// for each.
void drawGauge(SDL_Renderer* renderer, const TickRow& gauge, SDL_Texture* tick, const SheetInk& tickInk, int left,
               int top, int length);
