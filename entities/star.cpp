/*
 * Appends square stars at random picture positions, smallest depth first, without emptying the
 * field beforehand.
 */
#include "entities/star.h"

#include "core/random.h"
#include "core/picture_size.h"

void createStars(List<Star>& field, SDL_Texture* texture, int depthCount, int starsPerDepth)
{
    field.reserve(static_cast<std::size_t>(depthCount * starsPerDepth));
    for (int depth = 0; depth < depthCount; ++depth) {
        for (int i = 0; i < starsPerDepth; ++i) {
            const int x = drawRandom() % kPictureWidth;
            const int y = drawRandom() % kPictureHeight;
            // Depth 0 gives 1 by 1; the game's seven depths end at 7 by 7.
            const int size = depth + 1;
            field.push_back(std::make_unique<Star>(Star{texture, size, size, 1.0f, x, y, 0}));
        }
    }
}
