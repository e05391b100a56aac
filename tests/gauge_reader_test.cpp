#include "tests/test_support.h"

#include "app/frame_step.h"
#include "game/phase.h"
#include "tools/gauge_reader.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

// The screenshot reader that the real-window, browser and Wine tests rely on,
// checked against whole frames of the real assets drawn in software.

namespace {

struct RealAssetsFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    RealAssetsFolder() { std::filesystem::current_path(ZEPHRANE_SOURCE_DIR); }
    ~RealAssetsFolder() { std::filesystem::current_path(previous); }
};

TEST(GaugeReader, CountsTheTicksOfAWholeFrameAtAnySize)
{
    TestClock clock;
    SoftwareCanvas canvas;
    Drawing drawing;
    std::unique_ptr<Game> game;
    {
        RealAssetsFolder folder;
        game = makeQuietGame(canvas.renderer, drawing);
    }
    SDL_Surface* tick = IMG_Load(ZEPHRANE_SOURCE_DIR "/Assets/power_tick.png");
    ASSERT_NE(tick, nullptr) << IMG_GetError();
    game->elapsedMs = kStartScreenMs + 1000.0f;

    for (int power : {0, 1, 9, 10, 17, 34}) {
        SCOPED_TRACE(power);
        game->player->power = power;
        drawScene(*game, drawing);
        EXPECT_EQ(countGaugeTicks(canvas.surface, tick), power);

        // A browser may show the canvas smaller than the window it stands for.
        SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, 960, 540, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_BlitScaled(canvas.surface, nullptr, half, nullptr);
        EXPECT_EQ(countGaugeTicks(half, tick), power);
        SDL_FreeSurface(half);
    }

    // During the start screen no tick shows, whatever the power.
    game->player->power = 10;
    game->elapsedMs = 0.0f;
    drawScene(*game, drawing);
    EXPECT_EQ(countGaugeTicks(canvas.surface, tick), 0);
    SDL_FreeSurface(tick);
}

} // namespace
