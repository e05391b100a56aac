#pragma once

// Planning the bands of a copy: from an image's ink, the boxes and bands of
// whole rows each sheet cell, scattered image and stretched background layer
// is copied in, cut where a cut saves more than the copy it adds costs, and
// only at whole steps of the scale, so that every pixel samples the texel the
// whole copy would.

#include "entities/sheet_layout.h"
#include "render/ink_reading.h"

#include <SDL.h>

#include <cstddef>
#include <vector>

// Where the texels of a measured image are copied from: its own texture, or
// an atlas holding it with its top-left corner at `origin`.
struct TexelSource {
    SDL_Texture* texture = nullptr;
    SDL_Point origin{0, 0};
};

// The smallest box holding every inked pixel of each cell, in the sheet's own
// coordinates; an empty box (width 0) for a cell with no ink at all. The
// boxes hold for `texture` only: a copy from any other texture is made whole.
// Copies of the image's known cells take their texels from `texels`.
struct SheetInk {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    SheetLayout layout{0, 0, 0, 0, 0, 0};
    std::vector<SDL_Rect> boxes;
    // The ink of each cell again, as the boxes of bands of whole rows, for
    // shapes that leave much of their box empty: the bands of cell i are
    // bands[firstBand[i]] up to bands[firstBand[i + 1]].
    std::vector<SDL_Rect> bands;
    std::vector<std::size_t> firstBand;
    TexelSource texels;
};

// An image whose ink could not be read keeps its layout, and is copied whole.
SheetInk measureSheet(const InkMask& mask, const SheetLayout& layout);
// A whole image as a sheet of one cell.
SheetInk measureImage(const InkMask& mask);
// A whole image whose ink lies scattered: its one cell holds the boxes of
// inkRectangles instead of a single one.
SheetInk measureScatteredImage(const InkMask& mask);
// The rows of `area` cut into bands, each the box of its ink, where the cuts
// save more than the copies they add cost; rows without ink are left out.
std::vector<SDL_Rect> inkBands(const InkMask& mask, const SDL_Rect& area);
// What copying one band costs, in texels of a copy; nothing for no ink.
long bandCost(const SDL_Rect& band);

// Whether a nearest-texel copy of `sourceLength` texels onto `destLength`
// pixels maps every texel onto the same whole number of pixels, with the
// renderers' 16.16 fixed-point step exact.
bool texelsMapWhole(int sourceLength, int destLength);

// A few boxes that together hold every inked pixel of a mostly empty image:
// the ink of each band of rows gathered into runs of columns, and runs of the
// same columns in following bands joined into one box. A gap narrower than
// kInkRectangleGapColumns is cheaper to copy along than to cut out. Each box
// is one more copy every frame, and an image speckled all over would gather
// millions: past kMostInkRectangles, the one box of all the ink.
inline constexpr int kInkRectangleBandRows = 4;
inline constexpr int kInkRectangleGapColumns = 8;
inline constexpr std::size_t kMostInkRectangles = 4096;
std::vector<SDL_Rect> inkRectangles(const InkMask& mask);

// Integer division rounded down, and up, whatever the signs.
inline int floorDiv(int a, int b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }
inline int ceilDiv(int a, int b) { return -floorDiv(-a, b); }

// Steps [steps.first, steps.end) of a layer that hold ink, and the columns
// [left, right) of the image that hold all of it.
struct LayerBand {
    RowRun steps;
    int left;
    int right;
};

// Where an image stretched to the window's size holds ink, in steps of whole
// rows: `rowStep` image rows onto `pixelStep` window rows. A step of 0 means
// the rows cannot be told apart exactly, and the image is copied whole. Each
// image column spans `columnStep` window columns; where no whole number does,
// bands span the image's whole width.
struct LayerInk {
    SDL_Texture* texture = nullptr;
    int imageWidth = 0;
    int rowStep = 0;
    int pixelStep = 0;
    int columnStep = 0;
    std::vector<LayerBand> inkedBands;
    // Steps opaque from edge to edge: whatever lies behind them never shows.
    std::vector<RowRun> opaqueSteps;
    // Layers always hang out of the window, and SDL's software renderer rounds
    // partly transparent pixels of such copies its own way: a layer that has
    // any is copied whole, and only hides what lies behind its opaque rows.
    bool partlyTransparent = false;
};

LayerInk measureLayer(const InkMask& mask);
