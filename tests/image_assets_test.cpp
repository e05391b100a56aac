#include "core/picture_size.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// The committed pictures, read back as the game reads them: every file must
// decode, every sprite sheet must fit the cells the game cuts from it, and the
// few pixels the game relies on must be as it expects.

namespace {

constexpr int kPictureWidth = 1280;
constexpr int kPictureHeight = 720;

struct Image {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};

    explicit Image(const std::string& file)
    {
        std::string path = std::string(ZEPHRANE_SOURCE_DIR) + "/Assets/" + file;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded != nullptr) {
            surface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
            SDL_FreeSurface(loaded);
        }
    }
    int width() const { return surface->w; }
    int height() const { return surface->h; }
    const std::uint8_t* rgba(int x, int y) const
    {
        return static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    }
    int alpha(int x, int y) const { return rgba(x, y)[3]; }
};

// How an image's size must relate to the way the game cuts or stretches it.
enum class Fit {
    Exact,          // the cell grid, to the pixel
    WiderThan,      // at least w wide, exactly h high (a sliding window)
    Aspect,         // drawn whole at w:h, any whole size
    WindowFraction, // stretched over the window: 1280x720 or a whole fraction
    Any,
};

struct SizeRule {
    const char* file;
    Fit fit;
    int w, h;
};

const SizeRule kImages[] = {
    {"ship.png", Fit::Exact, 128, 384},
    {"player_projectile.png", Fit::Exact, 256, 16},
    {"ship_trail.png", Fit::Exact, 256, 384},
    {"enemy_ships.png", Fit::Exact, 128, 384},
    {"enemy_ship_trail.png", Fit::Exact, 256, 64},
    {"enemy_projectile.png", Fit::WiderThan, 112, 16},
    {"hud.png", Fit::WindowFraction, 0, 0},
    {"power_tick.png", Fit::Aspect, 9, 28},
    {"background_test.png", Fit::Any, 0, 0},
    {"star.png", Fit::Any, 0, 0},
    {"background_01_small.png", Fit::WindowFraction, 0, 0},
    {"background_02_small.png", Fit::WindowFraction, 0, 0},
    {"background_03_small.png", Fit::WindowFraction, 0, 0},
    {"background_05_small.png", Fit::WindowFraction, 0, 0},
    {"planet.png", Fit::Aspect, 1, 1},
    {"explosion.png", Fit::Exact, 576, 64},
    {"ammo_pack.png", Fit::Exact, 136, 40},
    {"boss.png", Fit::Aspect, 2, 1},
    {"start_screen.png", Fit::WindowFraction, 0, 0},
    {"enemy_power_tick.png", Fit::Aspect, 12, 34},
};

TEST(ImageAssets, EveryImageDecodesAndFitsHowTheGameReadsIt)
{
    for (const SizeRule& rule : kImages) {
        SCOPED_TRACE(rule.file);
        Image image(rule.file);
        ASSERT_NE(image.surface, nullptr) << IMG_GetError();
        int w = image.width();
        int h = image.height();
        switch (rule.fit) {
        case Fit::Exact:
            EXPECT_EQ(w, rule.w);
            EXPECT_EQ(h, rule.h);
            break;
        case Fit::WiderThan:
            EXPECT_GE(w, rule.w);
            EXPECT_EQ(h, rule.h);
            break;
        case Fit::Aspect:
            EXPECT_EQ(w * rule.h, h * rule.w) << w << "x" << h;
            break;
        case Fit::WindowFraction:
            EXPECT_EQ(kPictureWidth % w, 0) << w;
            EXPECT_EQ(w * kPictureHeight, h * kPictureWidth) << w << "x" << h;
            break;
        case Fit::Any:
            EXPECT_GE(w, 1);
            EXPECT_GE(h, 1);
            break;
        }
    }
}

// The power ticks are drawn under the HUD picture, so the picture must be
// clear over the whole tick row (window x 52..456, y 65..92), whatever its
// own scale.
TEST(ImageAssets, HudLeavesTheTickRowClear)
{
    Image hud("hud.png");
    ASSERT_NE(hud.surface, nullptr);
    int opaque = 0;
    for (int wy = 65; wy < 93; ++wy) {
        for (int wx = 52; wx < 457; ++wx) {
            opaque += hud.alpha(wx * hud.width() / kPictureWidth, wy * hud.height() / kPictureHeight) != 0;
        }
    }
    EXPECT_EQ(opaque, 0);
}

TEST(ImageAssets, StarColourIsOpaque)
{
    Image star("star.png");
    ASSERT_NE(star.surface, nullptr);
    EXPECT_EQ(star.alpha(0, 0), 255);
}

// Topmost drawn row of a column: the layer's skyline there.
int skyline(const Image& image, int x)
{
    for (int y = 0; y < image.height(); ++y) {
        if (image.alpha(x, y) != 0) {
            return y;
        }
    }
    return image.height();
}

int differingRows(const Image& image, int a, int b)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        count += std::memcmp(image.rgba(a, y), image.rgba(b, y), 4) != 0;
    }
    return count;
}

// Each layer is drawn twice side by side, so its rightmost column is followed
// by its leftmost. The layers are drawn as one period of a repeating
// landscape, which makes that pair just one more pair of neighbours: the
// skyline may step there, and the colours may change there, no more than
// between any two neighbouring columns inside the picture. The sky must be
// clear at the top for the stars, and the ground must reach the bottom edge
// because the layers drift up and down.
TEST(ImageAssets, BackgroundLayersTileWithoutASeam)
{
    const char* layers[] = {"background_01_small.png", "background_02_small.png", "background_03_small.png",
                            "background_05_small.png"};
    for (const char* file : layers) {
        SCOPED_TRACE(file);
        Image layer(file);
        ASSERT_NE(layer.surface, nullptr);
        const int last = layer.width() - 1;
        int largestStep = 0;
        int largestChange = 0;
        for (int x = 0; x < last; ++x) {
            largestStep = std::max(largestStep, std::abs(skyline(layer, x + 1) - skyline(layer, x)));
            largestChange = std::max(largestChange, differingRows(layer, x, x + 1));
        }
        EXPECT_LE(std::abs(skyline(layer, 0) - skyline(layer, last)), largestStep);
        EXPECT_LE(differingRows(layer, last, 0), largestChange);
        for (int x = 0; x <= last; ++x) {
            ASSERT_EQ(layer.alpha(x, 0), 0) << "sky at column " << x;
            ASSERT_EQ(layer.alpha(x, layer.height() - 1), 255) << "ground at column " << x;
        }
    }
}

} // namespace
