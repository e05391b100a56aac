/*
 * Composes a strip of equal ticks in memory and draws gauges from it. The strip gets no texture
 * here, so drawGauge uses it only once the row's `texels` names one, and until then copies tick by
 * tick.
 */
#include "render/tick_row.h"

#include "render/cell_drawing.h"

#include <algorithm>

namespace {

bool composable(const InkMask& tick, const TickRow& row)
{
    // Spacing of at least a tick's width keeps ticks from overlapping, where copied texels would
    // overwrite each other instead of blending.
    return !tick.texels.empty() && tick.texture == row.tick && tick.width == row.width && tick.height == row.height &&
           row.spacing >= row.width && row.capacity > 0;
}

} // namespace

InkMask composeTickRow(const InkMask& tick, const TickRow& row)
{
    InkMask composed;
    if (!composable(tick, row)) return composed;
    // This is still the single tick's texture: it lends its blending and modulation to packing but
    // does not hold the strip.
    composed.texture = tick.texture;
    composed.format = tick.format;
    // No gap follows the last tick: 10 ticks 4 wide and 6 apart take 9 * 6 + 4 = 58 columns.
    composed.width = (row.capacity - 1) * row.spacing + row.width;
    composed.height = row.height;
    const std::size_t texels = static_cast<std::size_t>(composed.width) * static_cast<std::size_t>(composed.height);
    composed.alpha.assign(texels, 0);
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

void drawGauge(SDL_Renderer* renderer, const TickRow& gauge, SDL_Texture* tick, const SheetInk& tickInk, int left,
               int top, int length)
{
    if (length <= 0) return;
    if (gauge.texels.texture != nullptr && gauge.tick == tick && length <= gauge.capacity) {
        // Ends at the last wanted tick's edge, so 3 such ticks take 16 columns and the fourth,
        // from column 18, stays out.
        const int width = (length - 1) * gauge.spacing + gauge.width;
        const SDL_Rect source{gauge.texels.origin.x, gauge.texels.origin.y, width, gauge.height};
        const SDL_Rect destination{left, top, width, gauge.height};
        SDL_RenderCopy(renderer, gauge.texels.texture, &source, &destination);
        return;
    }
    SDL_Rect place{left, top, gauge.width, gauge.height};
    for (int i = 0; i < length; ++i) {
        drawImage(renderer, tick, tickInk, place);
        place.x += gauge.spacing;
    }
}
