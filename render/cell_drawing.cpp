// Drawing a sheet's cells with their bands: each inked part aligned to whole
// steps of the copy's scale, and the cases where SDL's renderers would round
// a part differently from the whole, which copy the whole instead.

#include "render/cell_drawing.h"

#include "core/picture_size.h"

#include <cstdint>
#include <numeric>

namespace {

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

bool liesWithin(const SDL_Rect& rect, int width, int height)
{
    return rect.x >= 0 && rect.y >= 0 && rect.x + rect.w <= width && rect.y + rect.h <= height;
}

bool hangsOutOfWindow(const SDL_Rect& rect) { return !liesWithin(rect, kPictureWidth, kPictureHeight); }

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
