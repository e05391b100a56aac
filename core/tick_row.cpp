#include "core/tick_row.h"

TickRow composeTickRow(SDL_Renderer* renderer, SDL_Texture* tick, int width, int height, int spacing, int capacity)
{
    TickRow row;
    Uint32 format = 0;
    int tickWidth = 0;
    int tickHeight = 0;
    if (renderer == nullptr || tick == nullptr || !SDL_RenderTargetSupported(renderer) ||
        SDL_QueryTexture(tick, &format, nullptr, &tickWidth, &tickHeight) != 0 || tickWidth != width ||
        tickHeight != height || spacing < width)
        return row;
    // The tick's own format, so that blending the row rounds as the tick does.
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, (capacity - 1) * spacing + width, height);
    if (texture == nullptr) return row;
    if (SDL_SetRenderTarget(renderer, texture) != 0) {
        SDL_DestroyTexture(texture);
        return row;
    }
    // Texels copied as they are onto a transparent row; the draw colour and
    // the tick's blending are put back as they were.
    Uint8 red = 0, green = 0, blue = 0, alpha = 0;
    SDL_GetRenderDrawColor(renderer, &red, &green, &blue, &alpha);
    SDL_BlendMode blending = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(tick, &blending);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(tick, SDL_BLENDMODE_NONE);
    for (int i = 0; i < capacity; ++i) {
        const SDL_Rect place{i * spacing, 0, width, height};
        SDL_RenderCopy(renderer, tick, nullptr, &place);
    }
    SDL_SetTextureBlendMode(tick, blending);
    SDL_SetRenderDrawColor(renderer, red, green, blue, alpha);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetTextureBlendMode(texture, blending);
    row = TickRow{tick, texture, capacity, width, height, spacing};
    return row;
}

void drawTickRow(SDL_Renderer* renderer, const TickRow& row, SDL_Texture* tick, const SheetInk& ink, int left, int top,
                 int count, int width, int height, int spacing)
{
    if (count <= 0) return;
    if (row.texture != nullptr && row.tick == tick && count <= row.capacity && row.width == width &&
        row.height == height && row.spacing == spacing) {
        const int length = (count - 1) * spacing + width;
        const SDL_Rect source{0, 0, length, height};
        const SDL_Rect destination{left, top, length, height};
        SDL_RenderCopy(renderer, row.texture, &source, &destination);
        return;
    }
    SDL_Rect place{left, top, width, height};
    for (int i = 0; i < count; ++i) {
        copyImage(renderer, tick, ink, place);
        place.x += spacing;
    }
}
