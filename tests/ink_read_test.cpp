#include "tests/test_support.h"

#include "render/ink_reading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The alpha of a loaded image is read in place where its pixels hold it
// plainly; whatever the format, it must be the alpha that converting the
// image to RGBA and reading that finds, colour keys and palettes included.
// The texels of the texture are copied only when asked for.

namespace {

constexpr int kWidth = 23;
constexpr int kHeight = 9;
// The colour of the pixels that a colour key makes clear.
constexpr Uint32 kKeyColour = 0x30c060ffu;

// Pixels of every alpha in steps, some fully clear or opaque, some in the
// key colour; as RGBA8888.
SDL_Surface* rgbaPattern()
{
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA8888);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < kWidth; ++x) {
            const int step = (x + y * kWidth) % 19;
            const Uint32 alpha = step == 0 ? 0u : step > 15 ? 255u : static_cast<Uint32>(step * 16);
            const Uint32 colour = static_cast<Uint32>(x * 11) << 24 | static_cast<Uint32>(y * 29) << 16 | 0x4400u;
            row[x] = (x + y) % 5 == 0 ? kKeyColour : colour | alpha;
        }
    }
    return image;
}

SDL_Surface* converted(Uint32 format)
{
    SDL_Surface* pattern = rgbaPattern();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(pattern, format, 0);
    SDL_FreeSurface(pattern);
    return image;
}

SDL_Surface* keyed(Uint32 format)
{
    SDL_Surface* image = converted(format);
    SDL_SetColorKey(image, SDL_TRUE,
                    SDL_MapRGB(image->format, kKeyColour >> 24, (kKeyColour >> 16) & 0xffu, (kKeyColour >> 8) & 0xffu));
    return image;
}

// Eight colours of a palette with an alpha each, and `key` clear when given.
SDL_Surface* paletted(int key)
{
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Color colours[8];
    for (int i = 0; i < 8; ++i) {
        colours[i] = SDL_Color{static_cast<Uint8>(i * 30), 90, 200, static_cast<Uint8>(i == 7 ? 255 : i * 36)};
    }
    SDL_SetPaletteColors(image->format->palette, colours, 0, 8);
    for (int y = 0; y < kHeight; ++y) {
        Uint8* row = static_cast<Uint8*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < kWidth; ++x) row[x] = static_cast<Uint8>((x * 3 + y) % 8);
    }
    if (key >= 0) SDL_SetColorKey(image, SDL_TRUE, static_cast<Uint32>(key));
    return image;
}

std::vector<std::uint8_t> alphaOfConversion(SDL_Surface* image)
{
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA8888, 0);
    std::vector<std::uint8_t> alpha;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) alpha.push_back(static_cast<std::uint8_t>(row[x] & 0xffu));
    }
    SDL_FreeSurface(rgba);
    return alpha;
}

TEST(ReadInk, EveryPixelFormatGivesTheAlphaOfItsConversion)
{
    struct Case {
        std::string what;
        SDL_Surface* image;
    };
    const std::vector<Case> cases = {
        {"RGBA8888", converted(SDL_PIXELFORMAT_RGBA8888)},
        {"ABGR8888, as PNGs load", converted(SDL_PIXELFORMAT_ABGR8888)},
        {"ARGB8888", converted(SDL_PIXELFORMAT_ARGB8888)},
        {"BGRA8888", converted(SDL_PIXELFORMAT_BGRA8888)},
        {"ARGB8888 with a colour key", keyed(SDL_PIXELFORMAT_ARGB8888)},
        {"RGB888, four bytes and no alpha", converted(SDL_PIXELFORMAT_RGB888)},
        {"RGB24", converted(SDL_PIXELFORMAT_RGB24)},
        {"RGB24 with a colour key", keyed(SDL_PIXELFORMAT_RGB24)},
        {"RGB565", converted(SDL_PIXELFORMAT_RGB565)},
        {"ARGB4444, four bits of alpha", converted(SDL_PIXELFORMAT_ARGB4444)},
        {"ARGB2101010, two bits of alpha", converted(SDL_PIXELFORMAT_ARGB2101010)},
        {"a palette with alpha", paletted(-1)},
        {"a palette with a colour key", paletted(3)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(row.image, nullptr) << SDL_GetError();
        const InkMask mask = readInk(row.image);
        EXPECT_EQ(mask.width, kWidth);
        EXPECT_EQ(mask.height, kHeight);
        EXPECT_EQ(mask.alpha, alphaOfConversion(row.image));
        SDL_FreeSurface(row.image);
    }
}

TEST(ReadInk, TexelsAreCopiedOnlyWhenAskedFor)
{
    SoftwareCanvas canvas;
    SDL_Surface* image = converted(SDL_PIXELFORMAT_ABGR8888);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(canvas.renderer, image);
    ASSERT_NE(texture, nullptr);
    const InkMask kept = readInk(image, texture);
    const InkMask skipped = readInk(image, texture, TexelCopy::Skip);
    SDL_FreeSurface(image);
    SDL_DestroyTexture(texture);

    EXPECT_EQ(kept.texture, texture);
    EXPECT_EQ(kept.texels.size(), static_cast<std::size_t>(kWidth * kHeight));
    EXPECT_NE(kept.format, static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN));
    // Measured alike, but with nothing to pack into an atlas.
    EXPECT_EQ(skipped.texture, texture);
    EXPECT_EQ(skipped.alpha, kept.alpha);
    EXPECT_TRUE(skipped.texels.empty());
    EXPECT_EQ(skipped.format, static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN));
}

} // namespace
