#pragma once

#include "entities/sheet_layout.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Where an image holds ink, measured once when it is loaded. A copy that
// leaves out fully transparent pixels draws exactly the same picture, and on a
// renderer without a GPU every textured pixel costs the same whether it shows
// or not, so the drawing copies only the inked parts.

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
SDL_Rect inkBox(const InkMask& mask, const SDL_Rect& area);
// The rows of `area` cut into bands, each the box of its ink, where the cuts
// save more than the copies they add cost; rows without ink are left out.
std::vector<SDL_Rect> inkBands(const InkMask& mask, const SDL_Rect& area);
// What copying one band costs, in texels of a copy; nothing for no ink.
long bandCost(const SDL_Rect& band);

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

// A run of rows [first, end).
struct RowRun {
    int first;
    int end;
};

// The runs of rows that are opaque from edge to edge.
std::vector<RowRun> opaqueRows(const InkMask& mask);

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
