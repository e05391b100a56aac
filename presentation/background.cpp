#include "presentation/background.h"

#include "game/game.h"
#include "game/world.h"

namespace {

// Layer 0 is the front: the nearer a layer, the larger its factor and the
// faster it scrolls and shifts.
constexpr int kLayerFactor[kBackgroundLayerCount] = {4, 3, 2, 1};
constexpr float kLayerStartOffsetY[kBackgroundLayerCount] = {90.0f, 20.0f, 0.0f, -20.0f};

void shiftLayers(Game& game, float direction)
{
    for (int layer = 0; layer < kBackgroundLayerCount; ++layer) {
        game.backgroundLayers[layer].offsetY += direction * static_cast<float>(kLayerFactor[layer]) * game.parallaxStep;
    }
}

} // namespace

void placeBackgroundLayers(Game& game)
{
    for (int layer = 0; layer < kBackgroundLayerCount; ++layer) {
        game.backgroundLayers[layer].firstX = 0;
        game.backgroundLayers[layer].secondX = kWindowWidth;
        game.backgroundLayers[layer].offsetY = kLayerStartOffsetY[layer];
    }
}

void scrollBackground(Game& game)
{
    for (int layer = kBackgroundLayerCount - 1; layer >= 0; --layer) {
        BackgroundLayer& copy = game.backgroundLayers[layer];
        const int step = kLayerFactor[layer] * game.backgroundScrollStep;
        copy.secondX -= step;
        copy.firstX -= step;
        // A copy that has left on the left goes right behind its partner,
        // whatever the overshoot, so the two stay exactly a window apart.
        if (copy.firstX <= -kWindowWidth) copy.firstX = copy.secondX + kWindowWidth;
        if (copy.secondX <= -kWindowWidth) copy.secondX = copy.firstX + kWindowWidth;
    }
    game.backgroundScrollTimer = 0.0f;
}

void shiftBackground(Game& game)
{
    const Player& ship = *game.player;
    // The ship's own vertical bounds, looked at before it moves this frame.
    if (game.downHeld && ship.y < kShipBottomBound - ship.height) shiftLayers(game, -1.0f);
    if (game.upHeld && ship.y > kShipTopBound) shiftLayers(game, 1.0f);
}

void drawBackground(const Game& game)
{
    for (int layer = kBackgroundLayerCount - 1; layer >= 0; --layer) {
        const BackgroundLayer& copy = game.backgroundLayers[layer];
        const int top = static_cast<int>(copy.offsetY);
        const SDL_Rect first{copy.firstX, top, kWindowWidth, kWindowHeight};
        const SDL_Rect second{copy.secondX, top, kWindowWidth, kWindowHeight};
        SDL_RenderCopy(game.renderer, copy.texture, nullptr, &first);
        SDL_RenderCopy(game.renderer, copy.texture, nullptr, &second);
    }
}
