#pragma once

// Reading an image's ink: the alpha of every pixel of an image as it loads,
// with the texels of its texture, and what those pixels alone say: where the
// ink of an area lies, which rows are opaque from edge to edge, whether any
// pixel is partly transparent. Where an image holds ink is measured once, when
// it is loaded. A copy that leaves out fully transparent pixels draws exactly
// the same picture, and on a renderer without a GPU every textured pixel costs
// the same whether it shows or not, so the drawing copies only the inked parts.

#include <SDL.h>

#include <cstdint>
#include <vector>

// The alpha of every pixel of a loaded image, row by row, and the texture
// made from it. With the texture come its texels, in the texture's own pixel
// format, so that the image can be packed into an atlas texel for texel.
struct InkMask {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    std::vector<Uint32> texels;
};

// Whether readInk copies the texels of the texture too. Only an image packed
// into an atlas is drawn from them; for a layer as tall as a texture the copy
// would cost more than the rest of reading its ink.
enum class TexelCopy { Keep, Skip };

// Reads the alpha of a freshly loaded surface, whatever its pixel format,
// and, given the texture made from it, its texels unless told to skip them.
InkMask readInk(SDL_Surface* surface, SDL_Texture* texture = nullptr, TexelCopy texels = TexelCopy::Keep);
// Whether any pixel is neither fully transparent nor fully opaque.
bool hasPartialAlpha(const InkMask& mask);

// The smallest box holding every inked pixel of `area`; an empty box at the
// area's corner when it holds none.
SDL_Rect inkBox(const InkMask& mask, const SDL_Rect& area);

// A run of rows [first, end).
struct RowRun {
    int first;
    int end;
};

// The runs of rows that are opaque from edge to edge.
std::vector<RowRun> opaqueRows(const InkMask& mask);

// One row's ink, columns [left, right); left == right for none.
struct RowInk {
    int left;
    int right;
};

// The ink of row `y` between columns `left` and `right`.
RowInk rowInk(const InkMask& mask, int y, int left, int right);
// Whether column `x` holds ink between rows `top` and `bottom`.
bool columnHasInk(const InkMask& mask, int x, int top, int bottom);
