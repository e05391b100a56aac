#include "gameplay/background_scroll.h"

#include "core/picture_size.h"
#include "entities/background_layer.h"
#include "entities/player.h"
#include "game/game.h"

namespace {

// Layer 0 is the front: the nearer a layer, the larger its factor and the
// faster it scrolls and shifts.
constexpr int kLayerFactor[kBackgroundLayerCount] = {4, 3, 2, 1};

void shiftLayers(Game& game, float direction)
{
    for (int layer = 0; layer < kBackgroundLayerCount; ++layer) {
        layerAt(game, layer).offsetY += direction * static_cast<float>(kLayerFactor[layer]) * game.parallaxStep;
    }
}

} // namespace

BackgroundLayer& layerAt(Game& game, int layer) { return game.backgroundLayers[static_cast<std::size_t>(layer)]; }

const BackgroundLayer& layerAt(const Game& game, int layer)
{
    return game.backgroundLayers[static_cast<std::size_t>(layer)];
}

void scrollBackground(Game& game)
{
    for (int layer = kBackgroundLayerCount - 1; layer >= 0; --layer) {
        BackgroundLayer& copy = layerAt(game, layer);
        const int step = kLayerFactor[layer] * game.backgroundScrollStep;
        copy.secondX -= step;
        copy.firstX -= step;
        // A copy that has left on the left goes right behind its partner,
        // whatever the overshoot, so the two stay exactly a window apart.
        if (copy.firstX <= -kPictureWidth) copy.firstX = copy.secondX + kPictureWidth;
        if (copy.secondX <= -kPictureWidth) copy.secondX = copy.firstX + kPictureWidth;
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
