/*
 * Counts how many slots of the power gauge show a tick in a picture. Both pictures are first
 * converted to one pixel layout; then each slot in turn is compared with the tick picture, its
 * place scaled from the game's picture size to the screenshot's. The count ends at the first slot
 * that does not match.
 */
#include "tools/gauge_reader.h"

#include "entities/player.h"
#include "core/picture_size.h"
#include "render/drawing.h"

#include <cstdlib>

namespace {

// Scaling, compression and colour conversion move colours a little; a tick's
// pixels still stay far closer to the tick than the scenery behind it does.
constexpr int kColourTolerance = 60;
constexpr double kShareOfTickPixels = 0.6;

struct Rgba {
    int r, g, b, a;
};

Rgba pixelOf(SDL_Surface* surface, int x, int y)
{
    // Relies on SDL_PIXELFORMAT_RGBA32, whose bytes lie in the order r, g, b, a on any machine.
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool closeTo(Rgba a, Rgba b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= kColourTolerance;
}

bool slotShowsTick(SDL_Surface* shot, SDL_Surface* tick, int slot)
{
    const double scaleX = static_cast<double>(shot->w) / kPictureWidth;
    const double scaleY = static_cast<double>(shot->h) / kPictureHeight;
    int opaque = 0;
    int matching = 0;
    for (int ty = 0; ty < tick->h; ++ty) {
        for (int tx = 0; tx < tick->w; ++tx) {
            const Rgba expected = pixelOf(tick, tx, ty);
            if (expected.a != 255) continue;
            // The centre of this tick pixel where the HUD stretches it.
            const double wx = kTickLeft + slot * kTickSpacing + (tx + 0.5) * kTickWidth / tick->w;
            const double wy = kTickTop + (ty + 0.5) * kTickHeight / tick->h;
            const int sx = static_cast<int>(wx * scaleX);
            const int sy = static_cast<int>(wy * scaleY);
            if (sx >= shot->w || sy >= shot->h) continue;
            ++opaque;
            if (closeTo(pixelOf(shot, sx, sy), expected)) ++matching;
        }
    }
    // With 100 opaque pixels inside the screenshot, 60 must match. A slot with none fails, which
    // also ends the count.
    return opaque > 0 && matching >= kShareOfTickPixels * opaque;
}

} // namespace

int countGaugeTicks(SDL_Surface* screenshot, SDL_Surface* tickPicture)
{
    // A failed conversion gives null, which leaves the count at 0; SDL_FreeSurface accepts null.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(screenshot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* tick = SDL_ConvertSurfaceFormat(tickPicture, SDL_PIXELFORMAT_RGBA32, 0);
    int ticks = 0;
    if (shot != nullptr && tick != nullptr) {
        while (ticks < kMaxPower && slotShowsTick(shot, tick, ticks)) ++ticks;
    }
    SDL_FreeSurface(shot);
    SDL_FreeSurface(tick);
    return ticks;
}
