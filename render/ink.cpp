#include "render/ink.h"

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

std::uint8_t alphaAt(const InkMask& mask, int x, int y)
{
    return mask.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(x)];
}

bool rowHasInk(const InkMask& mask, int y, int left, int right)
{
    for (int x = left; x < right; ++x) {
        if (alphaAt(mask, x, y) != 0) return true;
    }
    return false;
}

bool columnHasInk(const InkMask& mask, int x, int top, int bottom)
{
    for (int y = top; y < bottom; ++y) {
        if (alphaAt(mask, x, y) != 0) return true;
    }
    return false;
}

bool rowIsOpaque(const InkMask& mask, int y)
{
    for (int x = 0; x < mask.width; ++x) {
        if (alphaAt(mask, x, y) != SDL_ALPHA_OPAQUE) return false;
    }
    return mask.width > 0;
}

template <class RowTest>
std::vector<RowRun> rowRuns(const InkMask& mask, RowTest test)
{
    std::vector<RowRun> runs;
    for (int y = 0; y < mask.height; ++y) {
        if (!test(y)) continue;
        if (!runs.empty() && runs.back().end == y) {
            runs.back().end = y + 1;
        } else {
            runs.push_back(RowRun{y, y + 1});
        }
    }
    return runs;
}

// One axis of a copy, in texture and in target pixels.
struct Span {
    int sourceStart;
    int sourceLength;
    int destStart;
    int destLength;
};

// The part [boxStart, boxEnd) of the source span, widened to whole steps of
// the scale. Nearest sampling maps a step of `sourceStep` texels onto exactly
// `destStep` pixels only when the renderers' 16.16 fixed-point increment is
// exact; otherwise the whole span is kept, which is always right.
Span alignSpan(const Span& whole, int boxStart, int boxEnd)
{
    const std::int64_t scaled = static_cast<std::int64_t>(whole.sourceLength) << 16;
    if (whole.sourceLength <= 0 || whole.destLength <= 0 || scaled % whole.destLength != 0) return whole;
    const int common = std::gcd(whole.sourceLength, whole.destLength);
    const int sourceStep = whole.sourceLength / common;
    const int destStep = whole.destLength / common;
    const int first = (boxStart - whole.sourceStart) / sourceStep * sourceStep;
    int last = (boxEnd - whole.sourceStart + sourceStep - 1) / sourceStep * sourceStep;
    if (last > whole.sourceLength) last = whole.sourceLength;
    return Span{whole.sourceStart + first, last - first, whole.destStart + first / sourceStep * destStep,
                (last - first) / sourceStep * destStep};
}

// One row's ink, columns [left, right); left == right for none.
struct RowInk {
    int left;
    int right;
};

RowInk rowInk(const InkMask& mask, int y, int left, int right)
{
    while (left < right && alphaAt(mask, left, y) == 0) ++left;
    while (right > left && alphaAt(mask, right - 1, y) == 0) --right;
    return RowInk{left, right};
}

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

// Whether a nearest-texel copy of `sourceLength` texels onto `destLength`
// pixels maps every texel onto the same whole number of pixels, with the
// renderers' 16.16 fixed-point step exact.
bool texelsMapWhole(int sourceLength, int destLength)
{
    return sourceLength > 0 && destLength % sourceLength == 0 &&
           (static_cast<std::int64_t>(sourceLength) << 16) % destLength == 0;
}

bool liesWithin(const SDL_Rect& rect, int width, int height)
{
    return rect.x >= 0 && rect.y >= 0 && rect.x + rect.w <= width && rect.y + rect.h <= height;
}

bool hangsOutOfWindow(const SDL_Rect& rect) { return !liesWithin(rect, kPictureWidth, kPictureHeight); }

} // namespace

bool hasPartialAlpha(const InkMask& mask)
{
    for (const std::uint8_t alpha : mask.alpha) {
        if (alpha != 0 && alpha != SDL_ALPHA_OPAQUE) return true;
    }
    return false;
}

namespace {

// The texels of `surface` as `texture` holds them, row by row; none when the
// texture's format has other than four bytes a texel.
void readTexels(InkMask& mask, SDL_Surface* surface, SDL_Texture* texture)
{
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 || SDL_BYTESPERPIXEL(format) != 4) return;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    if (converted == nullptr) return;
    mask.format = format;
    mask.texels.resize(static_cast<std::size_t>(converted->w) * static_cast<std::size_t>(converted->h));
    SDL_LockSurface(converted);
    for (int y = 0; y < converted->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(converted->pixels) + y * converted->pitch);
        std::copy(row, row + converted->w, mask.texels.begin() + static_cast<std::ptrdiff_t>(y) * converted->w);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
}

// Where each pixel holds eight bits of alpha of its own, or none and is
// opaque, the alpha is read in place: converting a layer as tall as a texture
// first would copy all of it to read one byte a pixel. False where a colour
// key, a palette or alpha of another depth decides it: the conversion then
// works it out.
bool readAlphaInPlace(InkMask& mask, SDL_Surface* surface)
{
    const SDL_PixelFormat& format = *surface->format;
    const bool ownAlpha = format.BytesPerPixel == 4 && (format.Amask >> format.Ashift) == 0xffu;
    const bool opaque = format.Amask == 0 && !SDL_ISPIXELFORMAT_INDEXED(format.format);
    if ((!ownAlpha && !opaque) || SDL_HasColorKey(surface) || SDL_LockSurface(surface) != 0) return false;
    mask.width = surface->w;
    mask.height = surface->h;
    const auto width = static_cast<std::size_t>(mask.width);
    mask.alpha.assign(width * static_cast<std::size_t>(mask.height), SDL_ALPHA_OPAQUE);
    for (int y = 0; ownAlpha && y < mask.height; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        std::uint8_t* alpha = mask.alpha.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) alpha[x] = static_cast<std::uint8_t>(row[x] >> format.Ashift);
    }
    SDL_UnlockSurface(surface);
    return true;
}

bool readConvertedAlpha(InkMask& mask, SDL_Surface* surface)
{
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA8888, 0);
    if (pixels == nullptr) return false;
    mask.width = pixels->w;
    mask.height = pixels->h;
    mask.alpha.resize(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height));
    SDL_LockSurface(pixels);
    for (int y = 0; y < mask.height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < mask.width; ++x) {
            mask.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(row[x] & 0xffu);
        }
    }
    SDL_UnlockSurface(pixels);
    SDL_FreeSurface(pixels);
    return true;
}

} // namespace

InkMask readInk(SDL_Surface* surface, SDL_Texture* texture, TexelCopy texels)
{
    InkMask mask;
    if (surface == nullptr || (!readAlphaInPlace(mask, surface) && !readConvertedAlpha(mask, surface))) return mask;
    mask.texture = texture;
    if (texture != nullptr && texels == TexelCopy::Keep) readTexels(mask, surface, texture);
    return mask;
}

SDL_Rect inkBox(const InkMask& mask, const SDL_Rect& area)
{
    const SDL_Rect image{0, 0, mask.width, mask.height};
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&image, &area, &inside)) return SDL_Rect{area.x, area.y, 0, 0};
    const int right = inside.x + inside.w;
    const int bottom = inside.y + inside.h;
    int top = inside.y;
    while (top < bottom && !rowHasInk(mask, top, inside.x, right)) ++top;
    if (top == bottom) return SDL_Rect{area.x, area.y, 0, 0};
    int last = bottom - 1;
    while (!rowHasInk(mask, last, inside.x, right)) --last;
    int left = inside.x;
    while (!columnHasInk(mask, left, top, last + 1)) ++left;
    int lastColumn = right - 1;
    while (!columnHasInk(mask, lastColumn, top, last + 1)) --lastColumn;
    return SDL_Rect{left, top, lastColumn - left + 1, last - top + 1};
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

namespace {

// The number of a known cell of `texture`, or -1.
int cellNumber(const SheetInk& ink, const SDL_Texture* texture, int column, int row)
{
    const SheetLayout& layout = ink.layout;
    if (texture == nullptr || ink.texture != texture || column < 0 || row < 0 || column >= layout.columns || row >= layout.rows) return -1;
    return row * layout.columns + column;
}

// Band by band where the cell's rows map onto whole pixel rows, so that the
// bands widened to whole steps cannot overlap, and where the copy stays inside
// the window, so that no band falls back to the whole cell; otherwise its box.
void copyCellInk(SDL_Renderer* renderer, const SheetInk& ink, int cell, const SDL_Rect& source,
                 const SDL_Rect& destination)
{
    const auto number = static_cast<std::size_t>(cell);
    if (number + 1 >= ink.firstBand.size() || hangsOutOfWindow(destination) || !texelsMapWhole(source.h, destination.h)) {
        copyInk(renderer, ink.texels, source, ink.boxes[number], destination);
        return;
    }
    for (std::size_t band = ink.firstBand[number]; band < ink.firstBand[number + 1]; ++band) {
        copyInk(renderer, ink.texels, source, ink.bands[band], destination);
    }
}

} // namespace

void copyInk(SDL_Renderer* renderer, const TexelSource& texels, const SDL_Rect& source, const SDL_Rect& box,
             const SDL_Rect& destination)
{
    SDL_Rect part{};
    if (!SDL_IntersectRect(&source, &box, &part)) return;
    const Span across = alignSpan(Span{source.x, source.w, destination.x, destination.w}, part.x, part.x + part.w);
    const Span down = alignSpan(Span{source.y, source.h, destination.y, destination.h}, part.y, part.y + part.h);
    const SDL_Rect partSource{across.sourceStart, down.sourceStart, across.sourceLength, down.sourceLength};
    const SDL_Rect partDestination{across.destStart, down.destStart, across.destLength, down.destLength};
    // SDL's software renderer blends a scaled copy that hangs out of the window
    // through another path, which rounds partly transparent pixels its own
    // way: a part that would fit inside is then copied whole, like the rest.
    const bool whole = hangsOutOfWindow(destination) && !hangsOutOfWindow(partDestination);
    const SDL_Rect& copied = whole ? source : partSource;
    const SDL_Rect atlasSource{copied.x + texels.origin.x, copied.y + texels.origin.y, copied.w, copied.h};
    SDL_RenderCopy(renderer, texels.texture, &atlasSource, whole ? &destination : &partDestination);
}

void copyCell(SDL_Renderer* renderer, SDL_Texture* texture, const SheetInk& ink, int column, int row,
              const SDL_Rect& source, const SDL_Rect& destination)
{
    const int cell = cellNumber(ink, texture, column, row);
    // SDL cuts a source reaching out of its texture to the texture's edge,
    // which an atlas holding the image would not do.
    if (cell < 0 || !liesWithin(source, ink.width, ink.height)) {
        SDL_RenderCopy(renderer, texture, &source, &destination);
    } else {
        copyCellInk(renderer, ink, cell, source, destination);
    }
}

void drawImage(SDL_Renderer* renderer, SDL_Texture* texture, const SheetInk& ink, const SDL_Rect& destination)
{
    if (texture == nullptr || ink.texture != texture) {
        SDL_RenderCopy(renderer, texture, nullptr, &destination);
        return;
    }
    const SDL_Rect whole{0, 0, ink.layout.cellWidth, ink.layout.cellHeight};
    if (ink.boxes.empty()) return;
    if (ink.boxes.size() == 1) {
        copyCellInk(renderer, ink, 0, whole, destination);
        return;
    }
    // Boxes widened to steps of more than one texel, or each to the whole
    // extent where no exact step fits, could overlap and blend twice where
    // they meet, and boxes of a copy hanging out of the window may each fall
    // back to the whole image: then their union is copied once.
    const bool wholeTexels = texelsMapWhole(whole.w, destination.w) && texelsMapWhole(whole.h, destination.h);
    if (!wholeTexels || hangsOutOfWindow(destination)) {
        SDL_Rect all = ink.boxes.front();
        for (const SDL_Rect& box : ink.boxes) SDL_UnionRect(&all, &box, &all);
        copyInk(renderer, ink.texels, whole, all, destination);
        return;
    }
    for (const SDL_Rect& box : ink.boxes) copyInk(renderer, ink.texels, whole, box, destination);
}

std::vector<RowRun> opaqueRows(const InkMask& mask)
{
    return rowRuns(mask, [&](int y) { return rowIsOpaque(mask, y); });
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
