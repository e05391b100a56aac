#pragma once

#include "entities/background_layer.h"
#include "render/band_planning.h"

#include <SDL.h>

#include <array>

// Where each background layer's image holds ink, by number from the front.
using LayerInks = std::array<LayerInk, kBackgroundLayerCount>;

// Every layer back to front, each copy at its place and drawn down by its
// vertical offset: only its inked bands of rows within the window, each as
// wide as its ink, and of those rows only the ones that no nearer layer hides
// behind opaque rows. The picture is the same as copying every layer whole.
void drawLayers(SDL_Renderer* renderer, const BackgroundLayers& layers, const LayerInks& inks);

// Whether the window rows of `rect` lie wholly behind opaque rows of some
// layer, so that nothing drawn there before the layers can show.
bool hiddenBehindLayers(const BackgroundLayers& layers, const LayerInks& inks, const SDL_Rect& rect);
