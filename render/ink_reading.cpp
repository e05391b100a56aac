// Reading an image's ink from its pixels: the alpha of a loaded surface, read
// in place or through a conversion, the texels of its texture, and the boxes,
// opaque rows and partial alpha those pixels show.

#include "render/ink_reading.h"

#include <algorithm>
#include <cstdint>

namespace {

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

} // namespace

bool columnHasInk(const InkMask& mask, int x, int top, int bottom)
{
    for (int y = top; y < bottom; ++y) {
        if (alphaAt(mask, x, y) != 0) return true;
    }
    return false;
}

RowInk rowInk(const InkMask& mask, int y, int left, int right)
{
    while (left < right && alphaAt(mask, left, y) == 0) ++left;
    while (right > left && alphaAt(mask, right - 1, y) == 0) --right;
    return RowInk{left, right};
}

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

std::vector<RowRun> opaqueRows(const InkMask& mask)
{
    return rowRuns(mask, [&](int y) { return rowIsOpaque(mask, y); });
}
