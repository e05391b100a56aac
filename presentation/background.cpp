#include "presentation/background.h"

#include "core/ink.h"
#include "core/world.h"
#include "entities/background_layer.h"
#include "entities/player.h"
#include "game/game.h"

#include <algorithm>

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

int layerTop(const BackgroundLayer& copy) { return static_cast<int>(copy.offsetY); }

// The two copies of a layer as the game keeps them, a window apart with the
// left one at or past the left edge, span the whole width of the window; its
// opaque rows then hide everything drawn before it.
bool spansWindowWidth(const BackgroundLayer& copy)
{
    const int left = std::min(copy.firstX, copy.secondX);
    const int right = std::max(copy.firstX, copy.secondX);
    return right - left == kWindowWidth && left <= 0 && right <= kWindowWidth;
}

void copyWholeLayer(const Game& game, const BackgroundLayer& copy)
{
    const int top = layerTop(copy);
    const SDL_Rect first{copy.firstX, top, kWindowWidth, kWindowHeight};
    const SDL_Rect second{copy.secondX, top, kWindowWidth, kWindowHeight};
    SDL_RenderCopy(game.renderer, copy.texture, nullptr, &first);
    SDL_RenderCopy(game.renderer, copy.texture, nullptr, &second);
}

// Steps [first, end) of a layer, in the columns of `band`, in both copies.
void copyLayerSteps(const Game& game, int layer, const LayerBand& band, int first, int end)
{
    const BackgroundLayer& copy = layerAt(game, layer);
    const LayerInk& ink = inkAt(game, layer);
    const SDL_Rect source{band.left, first * ink.rowStep, band.right - band.left, (end - first) * ink.rowStep};
    const int left = band.left * ink.columnStep;
    const int width = ink.columnStep == 0 ? kWindowWidth : source.w * ink.columnStep;
    SDL_Rect destination{copy.firstX + left, layerTop(copy) + first * ink.pixelStep, width,
                         (end - first) * ink.pixelStep};
    SDL_RenderCopy(game.renderer, copy.texture, &source, &destination);
    destination.x = copy.secondX + left;
    SDL_RenderCopy(game.renderer, copy.texture, &source, &destination);
}

// Steps [first, end) of a layer's band, less the window rows that the layers
// in front of it, from `front` down to layer 0, cover with opaque rows.
void copyUncoveredSteps(const Game& game, int layer, const LayerBand& band, int first, int end, int front)
{
    if (first >= end) return;
    if (front < 0) {
        copyLayerSteps(game, layer, band, first, end);
        return;
    }
    const int step = inkAt(game, layer).pixelStep;
    const int top = layerTop(layerAt(game, layer));
    const BackgroundLayer& cover = layerAt(game, front);
    const LayerInk& coverInk = inkAt(game, front);
    int from = first;
    if (coverInk.pixelStep > 0 && coverInk.texture == cover.texture && cover.texture != nullptr &&
        spansWindowWidth(cover)) {
        const int coverTop = layerTop(cover);
        for (const RowRun& run : coverInk.opaqueSteps) {
            // The steps of this layer that lie wholly under the run.
            const int hiddenFirst = ceilDiv(coverTop + run.first * coverInk.pixelStep - top, step);
            const int hiddenEnd = floorDiv(coverTop + run.end * coverInk.pixelStep - top, step);
            if (hiddenFirst >= hiddenEnd || hiddenEnd <= from) continue;
            if (hiddenFirst >= end) break;
            copyUncoveredSteps(game, layer, band, from, hiddenFirst, front - 1);
            from = hiddenEnd;
            if (from >= end) return;
        }
    }
    copyUncoveredSteps(game, layer, band, from, end, front - 1);
}

} // namespace

BackgroundLayer& layerAt(Game& game, int layer) { return game.backgroundLayers[static_cast<std::size_t>(layer)]; }

const BackgroundLayer& layerAt(const Game& game, int layer)
{
    return game.backgroundLayers[static_cast<std::size_t>(layer)];
}

const LayerInk& inkAt(const Game& game, int layer) { return game.ink.backgroundLayers[static_cast<std::size_t>(layer)]; }

void scrollBackground(Game& game)
{
    for (int layer = kBackgroundLayerCount - 1; layer >= 0; --layer) {
        BackgroundLayer& copy = layerAt(game, layer);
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

bool hiddenBehindBackground(const Game& game, const SDL_Rect& rect)
{
    for (int layer = 0; layer < kBackgroundLayerCount; ++layer) {
        const BackgroundLayer& cover = layerAt(game, layer);
        const LayerInk& ink = inkAt(game, layer);
        if (ink.pixelStep == 0 || ink.texture != cover.texture || cover.texture == nullptr || !spansWindowWidth(cover))
            continue;
        const int top = layerTop(cover);
        for (const RowRun& run : ink.opaqueSteps) {
            if (top + run.first * ink.pixelStep <= rect.y && rect.y + rect.h <= top + run.end * ink.pixelStep) return true;
        }
    }
    return false;
}

// Each layer copies only its inked bands of rows within the window, each as
// wide as its ink, and of those rows only the ones that no nearer layer hides
// behind opaque rows; the picture is the same as copying every layer whole,
// back to front.
void drawBackground(const Game& game)
{
    for (int layer = kBackgroundLayerCount - 1; layer >= 0; --layer) {
        const BackgroundLayer& copy = layerAt(game, layer);
        const LayerInk& ink = inkAt(game, layer);
        if (ink.pixelStep == 0 || ink.texture != copy.texture || ink.partlyTransparent) {
            copyWholeLayer(game, copy);
            continue;
        }
        const int top = layerTop(copy);
        const int visibleFirst = floorDiv(-top, ink.pixelStep);
        const int visibleEnd = ceilDiv(kWindowHeight - top, ink.pixelStep);
        for (const LayerBand& band : ink.inkedBands) {
            copyUncoveredSteps(game, layer, band, std::max(band.steps.first, visibleFirst),
                               std::min(band.steps.end, visibleEnd), layer - 1);
        }
    }
}
