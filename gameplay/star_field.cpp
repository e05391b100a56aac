#include "gameplay/star_field.h"

#include "core/pacing.h"
#include "core/picture_size.h"
#include "core/random.h"
#include "entities/star.h"
#include "game/game.h"

namespace {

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
        if (star->x < -star->width) star->x = drawRandom() % kStarReentrySpread + kPictureWidth;
    }
}
