/*
 * Gathers the texels of many small images into one static texture and tells each image's place
 * which texture and corner to draw from. The first image with texels whose texture can be queried
 * sets the look of the atlas. Images that match it are laid out on shelves, copied into one buffer
 * and uploaded. The places are written last, after every step that can fail.
 */
#include "render/sprite_atlas.h"

#include <algorithm>
#include <cstddef>

namespace {

// Everything about a texture, besides its texels, that decides how a copy
// from it draws.
struct TextureLook {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    SDL_BlendMode blending = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scaling = SDL_ScaleModeNearest;
    Uint8 red = 0;
    Uint8 green = 0;
    Uint8 blue = 0;
    Uint8 alpha = 0;
};

// Stops at the first query that fails, so after a false result `look` may be partly filled and
// must not be used.
bool readLook(SDL_Texture* texture, TextureLook& look)
{
    return texture != nullptr && SDL_QueryTexture(texture, &look.format, nullptr, nullptr, nullptr) == 0 &&
           SDL_GetTextureBlendMode(texture, &look.blending) == 0 && SDL_GetTextureScaleMode(texture, &look.scaling) == 0 &&
           SDL_GetTextureColorMod(texture, &look.red, &look.green, &look.blue) == 0 &&
           SDL_GetTextureAlphaMod(texture, &look.alpha) == 0;
}

bool sameLook(const TextureLook& a, const TextureLook& b)
{
    return a.format == b.format && a.blending == b.blending && a.scaling == b.scaling && a.red == b.red &&
           a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Texels sampled only at their nearest, so that a neighbour in the atlas
// never bleeds into a copy.
bool packable(const InkMask& image, const TextureLook& atlasLook)
{
    // Texels are copied as raw values, so the formats must be equal. As the looks must match too,
    // a first image that is not scaled by nearest texel makes every image fail here, and packAtlas
    // then returns null.
    TextureLook look;
    return !image.texels.empty() && image.format == atlasLook.format && readLook(image.texture, look) &&
           sameLook(look, atlasLook) && look.scaling == SDL_ScaleModeNearest;
}

int powerOfTwoAtLeast(int length)
{
    int power = 1;
    while (power < length) power *= 2;
    return power;
}

// Lays the images out left to right on shelves `width` wide, tallest first;
// returns the height of all the shelves.
int placeOnShelves(const std::vector<const InkMask*>& images, int width, std::vector<SDL_Point>& origins)
{
    std::vector<std::size_t> order(images.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indexes are sorted instead of the images, so `origins` stays in the caller's order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return images[a]->height > images[b]->height; });
    origins.assign(images.size(), SDL_Point{0, 0});
    int shelfTop = 0;
    int shelfHeight = 0;
    int x = 0;
    for (const std::size_t i : order) {
        // No image is wider than `width`, so a fresh shelf has room for it. At width 64, images of
        // 40x30, 30x20 and 20x10 go to (0, 0), (0, 30) and (30, 30), 50 rows in all.
        if (x + images[i]->width > width) {
            shelfTop += shelfHeight;
            shelfHeight = 0;
            x = 0;
        }
        origins[i] = SDL_Point{x, shelfTop};
        x += images[i]->width;
        shelfHeight = std::max(shelfHeight, images[i]->height);
    }
    return shelfTop + shelfHeight;
}

// Both sides a power of two, so that texture coordinates in the atlas are
// exact binary fractions wherever they were in the image itself.
SDL_Point atlasSize(const std::vector<const InkMask*>& images, std::vector<SDL_Point>& origins)
{
    int widest = 1;
    for (const InkMask* image : images) widest = std::max(widest, image->width);
    int width = powerOfTwoAtLeast(widest);
    int height = powerOfTwoAtLeast(placeOnShelves(images, width, origins));
    // Each new width needs a fresh layout, since the origins hold for one width only. Three 32x32
    // images stack 96 rows at width 32, rounded up to 128; at width 64 they take 64 rows and the
    // loop ends.
    while (height > width) {
        width *= 2;
        height = powerOfTwoAtLeast(placeOnShelves(images, width, origins));
    }
    return SDL_Point{width, height};
}

bool fitsRenderer(SDL_Renderer* renderer, SDL_Point size)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    // A reported limit of 0 counts as no limit.
    return (info.max_texture_width == 0 || size.x <= info.max_texture_width) &&
           (info.max_texture_height == 0 || size.y <= info.max_texture_height);
}

std::vector<Uint32> composeTexels(const std::vector<const InkMask*>& images, const std::vector<SDL_Point>& origins,
                                  SDL_Point size)
{
    std::vector<Uint32> texels(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y), 0);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const InkMask& image = *images[i];
        for (int y = 0; y < image.height; ++y) {
            const auto from = image.texels.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
            // Rows in the buffer are as wide as the atlas, not the image: row 2 of an image at
            // (30, 30) in an atlas 64 wide starts at 32 * 64 + 30 = 2078.
            const std::ptrdiff_t to = static_cast<std::ptrdiff_t>(origins[i].y + y) * size.x + origins[i].x;
            std::copy(from, from + image.width, texels.begin() + to);
        }
    }
    return texels;
}

SDL_Texture* makeAtlasTexture(SDL_Renderer* renderer, const TextureLook& look, SDL_Point size,
                              const std::vector<Uint32>& texels)
{
    SDL_Texture* texture = SDL_CreateTexture(renderer, look.format, SDL_TEXTUREACCESS_STATIC, size.x, size.y);
    if (texture == nullptr) return nullptr;
    // The pitch is in bytes, 256 for 64 texels. If any setting fails, the texture is destroyed, so
    // the caller gets either a finished atlas or null.
    if (SDL_UpdateTexture(texture, nullptr, texels.data(), size.x * static_cast<int>(sizeof(Uint32))) != 0 ||
        SDL_SetTextureBlendMode(texture, look.blending) != 0 || SDL_SetTextureScaleMode(texture, look.scaling) != 0 ||
        SDL_SetTextureColorMod(texture, look.red, look.green, look.blue) != 0 ||
        SDL_SetTextureAlphaMod(texture, look.alpha) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

} // namespace

SDL_Texture* packAtlas(SDL_Renderer* renderer, const std::vector<AtlasItem>& items)
{
    TextureLook look;
    // The search stops at the first item whose look can be read, which leaves that item's look in
    // `look` for the steps below.
    const auto first = std::find_if(items.begin(), items.end(), [&](const AtlasItem& item) {
        return !item.image.texels.empty() && readLook(item.image.texture, look);
    });
    if (renderer == nullptr || first == items.end()) return nullptr;
    std::vector<const InkMask*> images;
    std::vector<TexelSource*> places;
    for (const AtlasItem& item : items) {
        if (!packable(item.image, look)) continue;
        // Both lists grow together, so one index names the same image in `images`, `places` and
        // `origins`. The pointers refer into `items`, which must outlive the packing.
        images.push_back(&item.image);
        places.push_back(item.place);
    }
    if (images.empty()) return nullptr;
    std::vector<SDL_Point> origins;
    const SDL_Point size = atlasSize(images, origins);
    if (!fitsRenderer(renderer, size)) return nullptr;
    SDL_Texture* atlas = makeAtlasTexture(renderer, look, size, composeTexels(images, origins, size));
    if (atlas == nullptr) return nullptr;
    // Places keep a plain pointer to the atlas, which the caller must keep alive while they are
    // drawn from.
    for (std::size_t i = 0; i < places.size(); ++i) *places[i] = TexelSource{atlas, origins[i]};
    return atlas;
}
