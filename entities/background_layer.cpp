/*
 * Resets the scroll positions and heights of all layers but leaves their textures alone, so it can
 * run again to restart the scenery.
 */
#include "entities/background_layer.h"

#include "core/picture_size.h"

namespace {

// Layer 0 is the front.
constexpr std::array<float, kBackgroundLayerCount> kLayerStartOffsetY = {90.0f, 20.0f, 0.0f, -20.0f};

} // namespace

void placeBackgroundLayers(BackgroundLayers& layers)
{
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
        layers[layer].firstX = 0;
        layers[layer].secondX = kPictureWidth;
        layers[layer].offsetY = kLayerStartOffsetY[layer];
    }
}
