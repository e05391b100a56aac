#include "presentation/stars.h"

#include "core/random.h"
#include "core/pacing.h"
#include "core/window_size.h"
#include "entities/star.h"
#include "game/game.h"
#include "presentation/background.h"
#include "render/drawing.h"

namespace {

constexpr int kPlanetY = 200;
constexpr int kPlanetSize = 128;
constexpr int kPlanetStep = 2;
// Stars come back somewhere in the half window just beyond the right edge.
constexpr int kStarReentrySpread = 640;

} // namespace

void updateStars(Game& game, float frameMs)
{
    game.starTimer += frameMs;
    if (game.starTimer <= kMovementTickMs) return;

    // From its reset position in steps of 2 the planet always lands exactly here.
    game.planetX -= kPlanetStep * game.planetSpeed;
    if (game.planetX == -kPlanetSize) game.planetX = game.planetResetX;
    game.starTimer = 0.0f;

    for (const auto& star : game.starField) {
        star->x = static_cast<int>(static_cast<float>(star->x) - static_cast<float>(star->width) * star->speed);
        if (star->x < -star->width) star->x = drawRandom() % kStarReentrySpread + kWindowWidth;
    }
}

void drawStars(const Game& game, const Drawing& drawing)
{
    const SDL_Rect planet{game.planetX, kPlanetY, kPlanetSize, kPlanetSize};
    if (!hiddenBehindBackground(game, drawing, planet)) {
        drawImage(game.renderer, game.planetTexture, drawing.ink.planet, planet);
    }

    for (const auto& star : game.starField) {
        // Every star is one pixel of the sheet stretched to its size. Each
        // copy has a cost of its own, and the stars behind the background's
        // opaque rows would never show.
        const SDL_Rect source{star->frame, 0, 1, 1};
        const SDL_Rect destination{star->x, star->y, star->width, star->height};
        if (hiddenBehindBackground(game, drawing, destination)) continue;
        SDL_RenderCopy(game.renderer, star->texture, &source, &destination);
    }
}
