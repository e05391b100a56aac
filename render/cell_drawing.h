#pragma once

// Drawing a sheet's cells with their bands: a measured image or cell of a
// sheet copied part by part, only where it holds ink, each part placed and
// widened so that the picture is pixel for pixel that of the whole copy, and
// the whole copy made wherever no part can be.

#include "render/band_planning.h"

#include <SDL.h>

// Copies the inked part `box` of `source` (both in the image's coordinates,
// read from `texels`) to the part of `destination` where the whole copy would
// put it. The part is widened to whole steps of the scale, so that every pixel
// samples the same texel as in the whole copy; on an axis whose scale no exact
// step fits, the whole extent is copied. An empty box copies nothing.
void copyInk(SDL_Renderer* renderer, const TexelSource& texels, const SDL_Rect& source, const SDL_Rect& box,
             const SDL_Rect& destination);
// The same for a cell of a sheet, band by band where its rows map onto whole
// pixel rows and the copy stays inside the window: the whole source, from
// `texture` itself, when the cell is unknown or the source reaches out of the
// image.
void copyCell(SDL_Renderer* renderer, SDL_Texture* texture, const SheetInk& ink, int column, int row,
              const SDL_Rect& source, const SDL_Rect& destination);
// A whole image, measured by measureImage or measureScatteredImage, copied to
// `destination`: the whole image when its ink is unknown.
void drawImage(SDL_Renderer* renderer, SDL_Texture* texture, const SheetInk& ink, const SDL_Rect& destination);
