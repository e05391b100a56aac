// Planning the bands of a copy: the cheapest cut of an area's rows into
// bands, the boxes and bands of each cell of a sheet, the few boxes of a
// scattered image, and a stretched layer's bands and opaque rows in steps.

#include "render/band_planning.h"

#include "core/picture_size.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

// What one more copy costs a software rasteriser, in texels of a copy: it
// shades whole blocks of 4x4 pixels, so a band edge at any row shades about
// three rows more across the band's width, and each copy costs its own setup.
constexpr long kBandEdgeRows = 3;
constexpr long kCopyCostTexels = 200;

// The box of the ink of rows [first, end), from each row's ink.
SDL_Rect bandBox(const std::vector<RowInk>& rows, int first, int end, const SDL_Rect& inside)
{
    int top = -1;
    int bottom = -1;
    int left = 0;
    int right = 0;
    for (int y = first; y < end; ++y) {
        const RowInk& ink = rows[static_cast<std::size_t>(y)];
        if (ink.left == ink.right) continue;
        if (top < 0) {
            top = y;
            left = ink.left;
            right = ink.right;
        }
        bottom = y + 1;
        left = std::min(left, ink.left);
        right = std::max(right, ink.right);
    }
    if (top < 0) return SDL_Rect{inside.x, inside.y + first, 0, 0};
    return SDL_Rect{left, inside.y + top, right - left, bottom - top};
}

} // namespace

bool texelsMapWhole(int sourceLength, int destLength)
{
    return sourceLength > 0 && destLength % sourceLength == 0 &&
           (static_cast<std::int64_t>(sourceLength) << 16) % destLength == 0;
}

long bandCost(const SDL_Rect& band)
{
    if (band.w == 0) return 0;
    return static_cast<long>(band.w) * (band.h + kBandEdgeRows) + kCopyCostTexels;
}

std::vector<SDL_Rect> inkBands(const InkMask& mask, const SDL_Rect& area)
{
    const SDL_Rect image{0, 0, mask.width, mask.height};
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&image, &area, &inside)) return {};
    std::vector<RowInk> rows;
    for (int y = inside.y; y < inside.y + inside.h; ++y) rows.push_back(rowInk(mask, y, inside.x, inside.x + inside.w));
    // The cheapest cut of the first `end` rows, and where its last band begins.
    const std::size_t count = rows.size();
    std::vector<long> cheapest(count + 1, 0);
    std::vector<int> lastBand(count + 1, 0);
    for (std::size_t end = 1; end <= count; ++end) {
        cheapest[end] = -1;
        // The last band grows upward one row at a time and its box with it:
        // recomputing each band's box from its rows would make a layer as tall
        // as a texture take many minutes to measure. Among equal costs the band
        // that begins highest wins, whichever way the walk goes: hence `<=` on
        // the way up.
        int top = -1;
        int bottom = -1;
        int left = 0;
        int right = 0;
        for (std::size_t first = end; first-- > 0;) {
            const RowInk& ink = rows[first];
            if (ink.left != ink.right) {
                if (top < 0) {
                    bottom = static_cast<int>(first) + 1;
                    left = ink.left;
                    right = ink.right;
                }
                top = static_cast<int>(first);
                left = std::min(left, ink.left);
                right = std::max(right, ink.right);
            }
            const SDL_Rect band{left, top, right - left, bottom - top};
            const long cost = cheapest[first] + bandCost(band);
            if (cheapest[end] < 0 || cost <= cheapest[end]) {
                cheapest[end] = cost;
                lastBand[end] = static_cast<int>(first);
            }
        }
    }
    std::vector<SDL_Rect> bands;
    for (int end = static_cast<int>(count); end > 0; end = lastBand[static_cast<std::size_t>(end)]) {
        const SDL_Rect band = bandBox(rows, lastBand[static_cast<std::size_t>(end)], end, inside);
        if (band.w > 0) bands.insert(bands.begin(), band);
    }
    return bands;
}

namespace {

// An image's sheet before any of its ink is measured: how its cells lie, and,
// for an image whose ink could be read, where its texels are.
SheetInk unmeasuredSheet(const InkMask& mask, const SheetLayout& layout)
{
    SheetInk ink;
    ink.layout = layout;
    if (mask.alpha.empty()) return ink;
    ink.texture = mask.texture;
    ink.width = mask.width;
    ink.height = mask.height;
    ink.texels = TexelSource{mask.texture, {0, 0}};
    return ink;
}

SheetLayout wholeImage(const InkMask& mask)
{
    return SheetLayout{mask.width, mask.height, mask.width, mask.height, 1, 1};
}

} // namespace

SheetInk measureSheet(const InkMask& mask, const SheetLayout& layout)
{
    SheetInk ink = unmeasuredSheet(mask, layout);
    if (mask.alpha.empty()) return ink;
    ink.boxes.reserve(static_cast<std::size_t>(layout.columns) * static_cast<std::size_t>(layout.rows));
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            const SDL_Rect cell{column * layout.strideX, row * layout.strideY, layout.cellWidth, layout.cellHeight};
            ink.boxes.push_back(inkBox(mask, cell));
            ink.firstBand.push_back(ink.bands.size());
            const std::vector<SDL_Rect> bands = inkBands(mask, cell);
            ink.bands.insert(ink.bands.end(), bands.begin(), bands.end());
        }
    }
    ink.firstBand.push_back(ink.bands.size());
    return ink;
}

SheetInk measureImage(const InkMask& mask) { return measureSheet(mask, wholeImage(mask)); }

SheetInk measureScatteredImage(const InkMask& mask)
{
    SheetInk ink = unmeasuredSheet(mask, wholeImage(mask));
    if (!mask.alpha.empty()) ink.boxes = inkRectangles(mask);
    return ink;
}

std::vector<SDL_Rect> inkRectangles(const InkMask& mask)
{
    std::vector<SDL_Rect> boxes;
    // Only a box that reached into the band just above may grow: the rows it
    // takes on then hold no other box, and no pixel is ever blended twice.
    // Those boxes, and the runs of each band, lie left to right.
    std::vector<std::size_t> reachedAbove;
    std::vector<std::size_t> reachedHere;
    for (int top = 0; top < mask.height; top += kInkRectangleBandRows) {
        const int bottom = std::min(top + kInkRectangleBandRows, mask.height);
        std::size_t above = 0;
        reachedHere.clear();
        int x = 0;
        while (x < mask.width) {
            if (!columnHasInk(mask, x, top, bottom)) {
                ++x;
                continue;
            }
            // A run of inked columns, bridging gaps narrower than kInkRectangleGapColumns.
            const int left = x;
            int right = x + 1;
            for (int probe = right; probe < mask.width && probe < right + kInkRectangleGapColumns; ++probe) {
                if (columnHasInk(mask, probe, top, bottom)) right = probe + 1;
            }
            x = right;
            const SDL_Rect run = inkBox(mask, SDL_Rect{left, top, right - left, bottom - top});
            while (above < reachedAbove.size() && boxes[reachedAbove[above]].x < run.x) ++above;
            if (above < reachedAbove.size() && boxes[reachedAbove[above]].x == run.x &&
                boxes[reachedAbove[above]].w == run.w) {
                SDL_Rect& grown = boxes[reachedAbove[above]];
                grown.h = run.y + run.h - grown.y;
                reachedHere.push_back(reachedAbove[above]);
            } else {
                if (boxes.size() == kMostInkRectangles) return {inkBox(mask, SDL_Rect{0, 0, mask.width, mask.height})};
                reachedHere.push_back(boxes.size());
                boxes.push_back(run);
            }
        }
        std::swap(reachedAbove, reachedHere);
    }
    return boxes;
}

LayerInk measureLayer(const InkMask& mask)
{
    LayerInk ink;
    const int rows = mask.height;
    // Rows can be cut apart only where the renderers' 16.16 fixed-point step
    // between window rows and image rows is exact.
    if (rows <= 0 || (static_cast<std::int64_t>(rows) << 16) % kPictureHeight != 0) return ink;
    const int common = std::gcd(rows, kPictureHeight);
    ink.texture = mask.texture;
    ink.imageWidth = mask.width;
    ink.partlyTransparent = hasPartialAlpha(mask);
    ink.rowStep = rows / common;
    ink.pixelStep = kPictureHeight / common;
    if (texelsMapWhole(mask.width, kPictureWidth)) ink.columnStep = kPictureWidth / mask.width;
    for (const SDL_Rect& band : inkBands(mask, SDL_Rect{0, 0, mask.width, mask.height})) {
        LayerBand steps{RowRun{band.y / ink.rowStep, ceilDiv(band.y + band.h, ink.rowStep)}, band.x, band.x + band.w};
        if (ink.columnStep == 0) {
            steps.left = 0;
            steps.right = mask.width;
        }
        // Bands that share a step become one, so that no pixel is copied twice.
        LayerBand* last = ink.inkedBands.empty() ? nullptr : &ink.inkedBands.back();
        if (last != nullptr && (last->steps.end > steps.steps.first ||
                                (ink.columnStep == 0 && last->steps.end == steps.steps.first))) {
            last->steps.end = std::max(last->steps.end, steps.steps.end);
            last->left = std::min(last->left, steps.left);
            last->right = std::max(last->right, steps.right);
        } else {
            ink.inkedBands.push_back(steps);
        }
    }
    for (const RowRun& run : opaqueRows(mask)) {
        const RowRun steps{ceilDiv(run.first, ink.rowStep), run.end / ink.rowStep};
        if (steps.first < steps.end) ink.opaqueSteps.push_back(steps);
    }
    return ink;
}
