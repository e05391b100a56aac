/*
 * Runs the star field and the planet through updateStars in short frames and checks where they end
 * up, then draws them with drawStars on a software canvas and compares pixels. The movement tests
 * share a fixture that builds a fresh game for each test. The drawing tests build their own,
 * because the game needs the canvas's renderer. Expected positions are exact, so the number of
 * ticks run beforehand matters.
 */
#include "tests/test_support.h"

#include "presentation/stars.h"
#include "gameplay/star_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A frame long enough for exactly one movement tick.
constexpr float kTickFrameMs = 17.0f;
constexpr Uint32 kPlanetColour = 0xC08040FF;

struct StarsFixture : testing::Test {
    ScopedWorkingFolder folder;
    TestClock clock;
    std::unique_ptr<Game> game = makeQuietGame();

    void tick(int count = 1)
    {
        // The timer falls back to zero after a tick, so the odd millisecond of each 17 ms frame
        // never adds up to an extra one: one call, one tick.
        for (int i = 0; i < count; ++i) updateStars(*game, kTickFrameMs);
    }
};

TEST_F(StarsFixture, FieldStartsInsideTheWindowDepthByDepth)
{
    ASSERT_EQ(game->starField.size(), 490u);
    for (std::size_t i = 0; i < game->starField.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "star " << i);
        const Star& star = *game->starField[i];
        // Seventy stars share each depth, so indices 0 to 69 give size 1 and index 489 gives 489 /
        // 70 + 1 = 7.
        const int size = static_cast<int>(i / 70) + 1;
        EXPECT_EQ(star.width, size);
        EXPECT_EQ(star.height, size);
        EXPECT_EQ(star.speed, 1.0f);
        EXPECT_EQ(star.frame, 0);
        EXPECT_EQ(star.texture, game->starTexture);
        EXPECT_GE(star.x, 0);
        EXPECT_LT(star.x, 1280);
        EXPECT_GE(star.y, 0);
        EXPECT_LT(star.y, 720);
    }
}

TEST_F(StarsFixture, StarOnMinusItsWidthWaitsOneTickBeforeComingBack)
{
    // The first star of each depth, put at the left edge.
    for (int depth = 0; depth < 7; ++depth) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        Star& star = *game->starField[static_cast<std::size_t>(depth * 70)];
        const int width = depth + 1;
        const int y = star.y;
        // A star moves left by its width each tick. One of width 7 goes from 0 to -7, and only the
        // next tick, finding it there, sends it back to the right with its y unchanged.
        star.x = 0;
        tick();
        EXPECT_EQ(star.x, -width);
        tick();
        EXPECT_GE(star.x, 1280);
        EXPECT_LE(star.x, 1919);
        EXPECT_EQ(star.y, y);
        EXPECT_EQ(star.width, width);
    }
}

TEST_F(StarsFixture, ReentryIsSpreadOverHalfAWindowBeyondTheRightEdge)
{
    // Every star sent off at once must come back within the band, and the
    // random draws must actually spread them across it.
    int lowest = 1 << 30;
    int highest = -(1 << 30);
    for (auto& star : game->starField) star->x = -star->width;
    tick();
    for (const auto& star : game->starField) {
        lowest = std::min(lowest, star->x);
        highest = std::max(highest, star->x);
    }
    // With 490 stars over 640 positions, an even draw all but surely puts one in the first 20 and
    // one in 1901 to 1919; a narrow draw would miss an end.
    EXPECT_GE(lowest, 1280);
    EXPECT_LT(lowest, 1300);
    EXPECT_LE(highest, 1919);
    EXPECT_GT(highest, 1900);
}

TEST_F(StarsFixture, MovementNeedsMoreThanSixteenMilliseconds)
{
    struct Row {
        const char* name;
        std::vector<float> frames;
        int ticks;
        float timerAfter;
    };
    const Row rows[] = {
        {"exactly 16 in one frame", {16.0f}, 0, 16.0f},
        {"16 gathered over two frames", {10.0f, 6.0f}, 0, 16.0f},
        {"a little more after 16", {16.0f, 0.5f}, 1, 0.0f},
        {"one long frame ticks once", {1000.0f}, 1, 0.0f},
        {"surplus is dropped", {17.0f, 15.0f}, 1, 15.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        game->starTimer = 0.0f;
        game->planetX = 5120;
        Star& star = *game->starField.back();
        star.x = 600;
        for (float ms : row.frames) updateStars(*game, ms);
        // The last star has size 7 and so moves 7 a tick, the planet 2. In the last row 17 ticks
        // once and zeroes the timer, then 15 stays below the limit; a carried surplus would leave
        // 16 instead.
        EXPECT_EQ(star.x, 600 - 7 * row.ticks);
        EXPECT_EQ(game->planetX, 5120 - 2 * row.ticks);
        EXPECT_EQ(game->starTimer, row.timerAfter);
    }
}

TEST_F(StarsFixture, PlanetCrossesAndGoesBackToItsStart)
{
    int entryTick = 0;
    int entryX = 0;
    int resetTick = 0;
    int lastX = 0;
    for (int t = 1; t <= 3000 && resetTick == 0; ++t) {
        const int before = game->planetX;
        tick();
        // From 5120 at 2 a tick, the planet reaches 1278 on tick 1921 and -126 on tick 2623. The
        // step that would make -128 puts it back at 5120 instead, so -128 must never be seen.
        ASSERT_NE(game->planetX, -128) << "tick " << t;
        if (entryTick == 0 && game->planetX < 1280) {
            entryTick = t;
            entryX = game->planetX;
        }
        if (game->planetX > before) {
            resetTick = t;
            lastX = before;
        }
    }
    EXPECT_EQ(entryTick, 1921);
    EXPECT_EQ(entryX, 1278);
    EXPECT_EQ(resetTick, 2624);
    EXPECT_EQ(lastX, -126);
    EXPECT_EQ(game->planetX, 5120);
}

TEST(StarsDrawing, PlanetIsDrawnUntilItsLastStepAndNotAfter)
{
    ScopedWorkingFolder folder;
    TestClock clock;
    SoftwareCanvas canvas;
    Drawing drawing;
    auto game = makeQuietGame(canvas.renderer, drawing);
    game->planetTexture = makeSolidTexture(canvas.renderer, 8, 8, kPlanetColour);
    game->starField.clear();

    for (int t = 0; t < 2623; ++t) updateStars(*game, kTickFrameMs);
    drawStars(*game, drawing);
    // SDL may hold draw calls in a queue; they must reach the surface before its pixels are read.
    SDL_RenderFlush(canvas.renderer);
    // At -126 the planet's last two columns are still in the window.
    EXPECT_EQ(canvas.pixelAt(0, 200), kPlanetColour);
    EXPECT_EQ(canvas.pixelAt(1, 327), kPlanetColour);
    EXPECT_NE(canvas.pixelAt(2, 200), kPlanetColour);
    EXPECT_NE(canvas.pixelAt(0, 199), kPlanetColour);
    EXPECT_NE(canvas.pixelAt(0, 328), kPlanetColour);

    // The surface keeps its pixels between draws, so the old planet has to be wiped or it would
    // still be found after the reset.
    SDL_FillRect(canvas.surface, nullptr, 0);
    updateStars(*game, kTickFrameMs);
    drawStars(*game, drawing);
    SDL_RenderFlush(canvas.renderer);
    EXPECT_NE(canvas.pixelAt(0, 200), kPlanetColour);
    EXPECT_NE(canvas.pixelAt(1, 200), kPlanetColour);
    SDL_DestroyTexture(game->planetTexture);
}

TEST(StarsDrawing, StarIsTheSheetsTopLeftPixelStretchedToItsSize)
{
    constexpr Uint32 kTopLeft = 0xF0F0A0FF;
    constexpr Uint32 kElsewhere = 0x2040E0FF;
    ScopedWorkingFolder folder;
    TestClock clock;
    SoftwareCanvas canvas;
    Drawing drawing;
    auto game = makeQuietGame(canvas.renderer, drawing);

    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_FillRect(sheet, nullptr, kElsewhere);
    // Only the corner pixel differs, so sampling any more of the sheet would bring kElsewhere into
    // the picture.
    const SDL_Rect topLeft{0, 0, 1, 1};
    SDL_FillRect(sheet, &topLeft, kTopLeft);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(canvas.renderer, sheet);
    SDL_FreeSurface(sheet);

    game->starField.resize(1);
    Star& star = *game->starField[0];
    star.texture = texture;
    star.width = 7;
    star.height = 7;
    star.x = 100;
    star.y = 50;
    drawStars(*game, drawing);
    SDL_RenderFlush(canvas.renderer);
    int painted = 0;
    for (int y = 40; y < 70; ++y) {
        for (int x = 90; x < 120; ++x) {
            const bool inside = x >= 100 && x < 107 && y >= 50 && y < 57;
            const Uint32 pixel = canvas.pixelAt(x, y);
            EXPECT_NE(pixel, kElsewhere) << x << "," << y;
            if (inside) {
                EXPECT_EQ(pixel, kTopLeft) << x << "," << y;
            }
            painted += pixel == kTopLeft ? 1 : 0;
        }
    }
    // All 7 x 7 inside pixels were matched above, so a total of 49 leaves none painted in the
    // margin around them.
    EXPECT_EQ(painted, 49);
    SDL_DestroyTexture(texture);
}

} // namespace
