#include "tests/test_support.h"

#include "render/band_planning.h"
#include "core/picture_size.h"
#include "game/assets.h"
#include "presentation/background.h"
#include "gameplay/background_scroll.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Images as large as the game takes are measured at load like any other: a
// background layer or a sprite image of thousands of rows must not stall the
// start.

namespace {

namespace fs = std::filesystem;

// The tallest layer whose rows still map onto whole steps of the window's
// 720 rows (91 image rows onto 4), as wide as fits the largest image.
constexpr int kLayerWidth = 3900;
constexpr int kTallRows = 16380;
// A sprite image is packed into the atlas, whose sides are powers of two and
// at least as wide as it is tall: one of 4096 rows keeps it at 64 MB.
constexpr int kPlanetWidth = 600;
constexpr int kPlanetRows = 4096;
constexpr Uint32 kRock = 0x40506aff;
constexpr Uint32 kSpeck = 0xe0e0ffff;

// The first and last rows of an image that hold any ink.
struct InkedRows {
    int first = -1;
    int last = -1;
};

// A mountain range across the image: clear sky with a few specks, then a
// ragged ridge wandering over the lower half, opaque below it. Mostly rows
// of one value, so that the PNG stays small and quick to write.
SDL_Surface* mountainImage(int width, int height, InkedRows& inked)
{
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
    std::mt19937 random(16380u);
    const auto put = [&](int x, int y, Uint32 colour) {
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) + y * image->pitch)[x] = colour;
    };
    const int highest = height / 2;
    int ridge = height * 3 / 4;
    inked.first = height;
    for (int x = 0; x < width; ++x) {
        ridge = std::clamp(ridge + std::uniform_int_distribution<int>(-40, 40)(random), highest, height - 1);
        for (int y = ridge; y < height; ++y) put(x, y, kRock);
        inked.first = std::min(inked.first, ridge);
    }
    for (int speck = 0; speck < 200; ++speck) {
        const int y = std::uniform_int_distribution<int>(height / 8, highest - 1)(random);
        put(std::uniform_int_distribution<int>(0, width - 1)(random), y, kSpeck);
        inked.first = std::min(inked.first, y);
    }
    inked.last = height - 1;
    return image;
}

// A folder of the real data files, linked, in which the images named in
// `replaced` are written anew; the current folder while it lives.
struct DataFolder {
    ScopedWorkingFolder folder;
    DataFolder()
    {
        for (const char* part : {"Assets", "Fonts", "Sound"}) {
            fs::create_directory(part);
            for (const fs::directory_entry& file : fs::directory_iterator(fs::path(ZEPHRANE_SOURCE_DIR) / part)) {
                fs::create_symlink(file.path(), fs::path(part) / file.path().filename());
            }
        }
    }
    void replace(const char* path, SDL_Surface* image)
    {
        fs::remove(path);
        ASSERT_EQ(IMG_SavePNG(image, path), 0) << IMG_GetError();
    }
};

// The bands hold the image's inked rows from the first to the last.
void expectBandsSpan(const std::vector<SDL_Rect>& bands, std::size_t first, std::size_t end, const InkedRows& inked)
{
    ASSERT_LT(first, end);
    ASSERT_LE(end, bands.size());
    EXPECT_EQ(bands[first].y, inked.first);
    EXPECT_EQ(bands[end - 1].y + bands[end - 1].h, inked.last + 1);
    for (std::size_t band = first + 1; band < end; ++band) {
        EXPECT_GE(bands[band].y, bands[band - 1].y + bands[band - 1].h);
    }
}

TEST(HugeImages, ALayerOfSixteenThousandRowsAndATallSpriteImageLoadAndDraw)
{
    DataFolder data;
    InkedRows layerRows;
    SDL_Surface* layer = mountainImage(kLayerWidth, kTallRows, layerRows);
    data.replace(kBackgroundLayerImagePaths[0], layer);
    SDL_FreeSurface(layer);
    InkedRows planetRows;
    SDL_Surface* planet = mountainImage(kPlanetWidth, kPlanetRows, planetRows);
    data.replace(kPlanetImagePath, planet);
    SDL_FreeSurface(planet);

    TestClock clock;
    SoftwareCanvas canvas;
    Drawing drawing;
    std::unique_ptr<Game> game;
    const std::string transcript = captureStdoutOf([&] { game = std::make_unique<Game>(canvas.renderer, drawing); });
    for (const char* path : {kBackgroundLayerImagePaths[0], kPlanetImagePath}) {
        EXPECT_NE(transcript.find(std::string("Loading: ") + path + "...\nLoaded!\n"), std::string::npos) << path;
    }
    ASSERT_NE(game->backgroundLayers[0].texture, nullptr);
    ASSERT_NE(game->planetTexture, nullptr);

    // The layer is measured in steps of rows, band by band.
    const LayerInk& ink = drawing.ink.backgroundLayers[0];
    EXPECT_EQ(ink.rowStep, 91);
    EXPECT_EQ(ink.pixelStep, 4);
    EXPECT_FALSE(ink.partlyTransparent);
    ASSERT_FALSE(ink.inkedBands.empty());
    EXPECT_EQ(ink.inkedBands.front().steps.first, layerRows.first / ink.rowStep);
    EXPECT_EQ(ink.inkedBands.back().steps.end, kTallRows / ink.rowStep);
    EXPECT_FALSE(ink.opaqueSteps.empty());

    // The planet, measured as one whole image, has its rows cut into bands.
    const SheetInk& planetInk = drawing.ink.planet;
    ASSERT_EQ(planetInk.firstBand.size(), 2u);
    expectBandsSpan(planetInk.bands, planetInk.firstBand[0], planetInk.firstBand[1], planetRows);

    // Band by band, the layers draw what copying each one whole draws.
    const auto capture = [&] {
        SDL_RenderFlush(canvas.renderer);
        const auto* pixels = static_cast<const Uint32*>(canvas.surface->pixels);
        return std::vector<Uint32>(pixels, pixels + canvas.surface->w * canvas.surface->h);
    };
    SDL_RenderClear(canvas.renderer);
    drawBackground(*game, drawing);
    const std::vector<Uint32> drawn = capture();
    SDL_RenderClear(canvas.renderer);
    for (int number = kBackgroundLayerCount - 1; number >= 0; --number) {
        const BackgroundLayer& copy = layerAt(*game, number);
        const int top = static_cast<int>(copy.offsetY);
        for (const int x : {copy.firstX, copy.secondX}) {
            const SDL_Rect whole{x, top, kPictureWidth, kPictureHeight};
            SDL_RenderCopy(canvas.renderer, copy.texture, nullptr, &whole);
        }
    }
    const std::vector<Uint32> reference = capture();
    const auto differing = std::mismatch(drawn.begin(), drawn.end(), reference.begin()).first;
    EXPECT_TRUE(differing == drawn.end()) << "pixel " << differing - drawn.begin() << " differs";
}

} // namespace
