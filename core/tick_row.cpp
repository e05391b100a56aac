/*
 * Builds a row of identical ticks in memory and draws gauges from it. The composed mask repeats
 * the tick's texels and alpha at a fixed step, and drawing copies just the leading part that
 * covers the requested count. A request that differs from the row in tick, size or spacing, or
 * exceeds its capacity, is drawn tick by tick.
 */
#include "core/tick_row.h"

#include <algorithm>

namespace {

bool composable(const InkMask& tick, const TickRow& row)
{
    // Spacing below the width would make each tick overwrite the end of the one before it.
    return !tick.texels.empty() && tick.texture == row.tick && tick.width == row.width && tick.height == row.height &&
           row.spacing >= row.width && row.capacity > 0;
}

} // namespace

InkMask composeTickRow(const InkMask& tick, const TickRow& row)
{
    InkMask composed;
    if (!composable(tick, row)) return composed;
    composed.texture = tick.texture;
    composed.format = tick.format;
    // No gap follows the last tick: 32 ticks of width 12 at spacing 15 take 31 * 15 + 12 = 477
    // texels.
    composed.width = (row.capacity - 1) * row.spacing + row.width;
    composed.height = row.height;
    const std::size_t texels = static_cast<std::size_t>(composed.width) * static_cast<std::size_t>(composed.height);
    composed.alpha.assign(texels, 0);
    // The gaps between ticks are not written again, so they keep these zeros.
    composed.texels.assign(texels, 0);
    for (int y = 0; y < row.height; ++y) {
        const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(y) * tick.width;
        const std::ptrdiff_t to = static_cast<std::ptrdiff_t>(y) * composed.width;
        for (int i = 0; i < row.capacity; ++i) {
            const std::ptrdiff_t left = to + static_cast<std::ptrdiff_t>(i) * row.spacing;
            std::copy_n(tick.texels.begin() + from, tick.width, composed.texels.begin() + left);
            std::copy_n(tick.alpha.begin() + from, tick.width, composed.alpha.begin() + left);
        }
    }
    return composed;
}

void drawTickRow(SDL_Renderer* renderer, const TickRow& row, SDL_Texture* tick, const SheetInk& ink, int left, int top,
                 int count, int width, int height, int spacing)
{
    if (count <= 0) return;
    if (row.texels.texture != nullptr && row.tick == tick && count <= row.capacity && row.width == width &&
        row.height == height && row.spacing == spacing) {
        // Three ticks of width 12 at spacing 15 need 2 * 15 + 12 = 42 pixels.
        const int length = (count - 1) * spacing + width;
        const SDL_Rect source{row.texels.origin.x, row.texels.origin.y, length, height};
        const SDL_Rect destination{left, top, length, height};
        SDL_RenderCopy(renderer, row.texels.texture, &source, &destination);
        return;
    }
    SDL_Rect place{left, top, width, height};
    for (int i = 0; i < count; ++i) {
        copyImage(renderer, tick, ink, place);
        place.x += spacing;
    }
}
