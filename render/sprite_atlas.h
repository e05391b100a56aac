#pragma once

#include "render/band_planning.h"

#include <SDL.h>

#include <vector>

// Switching textures between two copies costs a renderer without a GPU more
// than most sprites' pixels, and a busy frame switches with nearly every copy:
// trail, ship and gauge for each enemy in turn. So the sprite images are
// packed once, texel for texel, into one texture, and copied from there: the
// same texels, sampled at the same places, give the same picture.

// An image to pack, and where to note the place it is given.
struct AtlasItem {
    InkMask image;
    TexelSource* place;
};

// Packs the images into one texture with the pixel format, blending, colour
// and alpha modulation of the first one's texture that has texels. An image whose texture
// differs in any of these, is scaled other than by nearest texel, or comes
// without texels keeps its own texture. Returns the atlas; null when none
// could be made, and every place is then left as it was.
SDL_Texture* packAtlas(SDL_Renderer* renderer, const std::vector<AtlasItem>& items);
