#include "render/layer_drawing.h"

#include "core/picture_size.h"

#include <algorithm>

namespace {

const BackgroundLayer& layerAt(const BackgroundLayers& layers, int layer)
{
    return layers[static_cast<std::size_t>(layer)];
}

const LayerInk& inkAt(const LayerInks& inks, int layer) { return inks[static_cast<std::size_t>(layer)]; }

int layerTop(const BackgroundLayer& copy) { return static_cast<int>(copy.offsetY); }

// The two copies of a layer as the game keeps them, a window apart with the
// left one at or past the left edge, span the whole width of the window; its
// opaque rows then hide everything drawn before it.
bool spansWindowWidth(const BackgroundLayer& copy)
{
    const int left = std::min(copy.firstX, copy.secondX);
    const int right = std::max(copy.firstX, copy.secondX);
    return right - left == kPictureWidth && left <= 0 && right <= kPictureWidth;
}

// Whether the layer's opaque steps are known for the image it shows, and its
// copies cover the window from edge to edge.
bool coversWindowWidth(const BackgroundLayer& cover, const LayerInk& ink)
{
    return ink.pixelStep > 0 && ink.texture == cover.texture && cover.texture != nullptr && spansWindowWidth(cover);
}

void copyWholeLayer(SDL_Renderer* renderer, const BackgroundLayer& copy)
{
    const int top = layerTop(copy);
    const SDL_Rect first{copy.firstX, top, kPictureWidth, kPictureHeight};
    const SDL_Rect second{copy.secondX, top, kPictureWidth, kPictureHeight};
    SDL_RenderCopy(renderer, copy.texture, nullptr, &first);
    SDL_RenderCopy(renderer, copy.texture, nullptr, &second);
}

// The layers and their ink, and the renderer the layers are copied with.
struct LayerScene {
    SDL_Renderer* renderer;
    const BackgroundLayers& layers;
    const LayerInks& inks;
};

// Steps [first, end) of a layer, in the columns of `band`, in both copies.
void copyLayerSteps(const LayerScene& scene, int layer, const LayerBand& band, int first, int end)
{
    if (first >= end) return;
    const BackgroundLayer& copy = layerAt(scene.layers, layer);
    const LayerInk& ink = inkAt(scene.inks, layer);
    const SDL_Rect source{band.left, first * ink.rowStep, band.right - band.left, (end - first) * ink.rowStep};
    const int left = band.left * ink.columnStep;
    const int width = ink.columnStep == 0 ? kPictureWidth : source.w * ink.columnStep;
    SDL_Rect destination{copy.firstX + left, layerTop(copy) + first * ink.pixelStep, width,
                         (end - first) * ink.pixelStep};
    SDL_RenderCopy(scene.renderer, copy.texture, &source, &destination);
    destination.x = copy.secondX + left;
    SDL_RenderCopy(scene.renderer, copy.texture, &source, &destination);
}

// The same steps with the layer's own opaque runs among them copied without
// blending: blending an opaque texel gives that texel, so the pixels are the
// same, and a renderer without a GPU (a browser's software WebGL too) skips
// reading and mixing what lies beneath. A band holding an opaque run spans the
// image's whole width, so such a copy covers only opaque texels.
void copyLayerStepsUnblendedWhereOpaque(const LayerScene& scene, int layer, const LayerBand& band, int first,
                                        int end)
{
    SDL_Texture* texture = layerAt(scene.layers, layer).texture;
    SDL_BlendMode blending = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &blending);
    int from = first;
    for (const RowRun& run : inkAt(scene.inks, layer).opaqueSteps) {
        const int opaqueFirst = std::max(run.first, from);
        const int opaqueEnd = std::min(run.end, end);
        if (opaqueFirst >= opaqueEnd) continue;
        copyLayerSteps(scene, layer, band, from, opaqueFirst);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        copyLayerSteps(scene, layer, band, opaqueFirst, opaqueEnd);
        SDL_SetTextureBlendMode(texture, blending);
        from = opaqueEnd;
    }
    copyLayerSteps(scene, layer, band, from, end);
}

// Steps [first, end) of a layer's band, less the window rows that the layers
// in front of it, from `front` down to layer 0, cover with opaque rows.
void copyUncoveredSteps(const LayerScene& scene, int layer, const LayerBand& band, int first, int end, int front)
{
    if (first >= end) return;
    if (front < 0) {
        copyLayerStepsUnblendedWhereOpaque(scene, layer, band, first, end);
        return;
    }
    const int step = inkAt(scene.inks, layer).pixelStep;
    const int top = layerTop(layerAt(scene.layers, layer));
    const BackgroundLayer& cover = layerAt(scene.layers, front);
    const LayerInk& coverInk = inkAt(scene.inks, front);
    int from = first;
    if (coversWindowWidth(cover, coverInk)) {
        const int coverTop = layerTop(cover);
        for (const RowRun& run : coverInk.opaqueSteps) {
            // The steps of this layer that lie wholly under the run.
            const int hiddenFirst = ceilDiv(coverTop + run.first * coverInk.pixelStep - top, step);
            const int hiddenEnd = floorDiv(coverTop + run.end * coverInk.pixelStep - top, step);
            if (hiddenFirst >= hiddenEnd || hiddenEnd <= from) continue;
            if (hiddenFirst >= end) break;
            copyUncoveredSteps(scene, layer, band, from, hiddenFirst, front - 1);
            from = hiddenEnd;
            if (from >= end) return;
        }
    }
    copyUncoveredSteps(scene, layer, band, from, end, front - 1);
}

} // namespace

bool hiddenBehindLayers(const BackgroundLayers& layers, const LayerInks& inks, const SDL_Rect& rect)
{
    for (int layer = 0; layer < kBackgroundLayerCount; ++layer) {
        const BackgroundLayer& cover = layerAt(layers, layer);
        const LayerInk& ink = inkAt(inks, layer);
        if (!coversWindowWidth(cover, ink)) continue;
        const int top = layerTop(cover);
        for (const RowRun& run : ink.opaqueSteps) {
            if (top + run.first * ink.pixelStep <= rect.y && rect.y + rect.h <= top + run.end * ink.pixelStep) return true;
        }
    }
    return false;
}

void drawLayers(SDL_Renderer* renderer, const BackgroundLayers& layers, const LayerInks& inks)
{
    const LayerScene scene{renderer, layers, inks};
    for (int layer = kBackgroundLayerCount - 1; layer >= 0; --layer) {
        const BackgroundLayer& copy = layerAt(layers, layer);
        const LayerInk& ink = inkAt(inks, layer);
        if (ink.pixelStep == 0 || ink.texture != copy.texture || ink.partlyTransparent) {
            copyWholeLayer(renderer, copy);
            continue;
        }
        const int top = layerTop(copy);
        const int visibleFirst = floorDiv(-top, ink.pixelStep);
        const int visibleEnd = ceilDiv(kPictureHeight - top, ink.pixelStep);
        for (const LayerBand& band : ink.inkedBands) {
            copyUncoveredSteps(scene, layer, band, std::max(band.steps.first, visibleFirst),
                               std::min(band.steps.end, visibleEnd), layer - 1);
        }
    }
}
