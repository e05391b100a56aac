/*
 * Checks how four background layers scroll sideways, shift up and down with the ship, and are
 * painted. Each layer is a pair of window-wide copies whose x positions and shared height live in
 * the game's layer state. The first tests move that state by calling the scroll and shift
 * functions directly, while others go through whole frames, so that the timer and the order of
 * steps within a frame count too. The drawing tests set the state by hand, paint onto a software
 * canvas and read the pixels back. Every expected distance derives from a layer's factor: ten
 * pixels sideways per scroll and 0.01 up or down per shift, each times the factor.
 */
#include "tests/test_support.h"

#include "presentation/background.h"
#include "gameplay/background_scroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The nearer the layer, the larger its factor: layer 0 is the front.
constexpr int kFactor[kBackgroundLayerCount] = {4, 3, 2, 1};
constexpr float kStartOffsetY[kBackgroundLayerCount] = {90.0f, 20.0f, 0.0f, -20.0f};
// Differs from the 0 that the canvas is cleared to, so a pixel of this colour was painted by a
// layer.
constexpr Uint32 kLayerColour = 0x30C060FF;

// Members are built in the order they are declared, so the folder and the clock are in place
// before the game is made.
struct BackgroundFixture : testing::Test {
    ScopedWorkingFolder folder;
    TestClock clock;
    std::unique_ptr<Game> game = makeQuietGame();

    // Goes round the frame timer: each call is one step of every layer, whatever the clock says.
    void scroll(int ticks)
    {
        for (int i = 0; i < ticks; ++i) scrollBackground(*game);
    }
};

TEST_F(BackgroundFixture, CopiesStartSideBySideAtTheirHeights)
{
    for (int layer = 0; layer < kBackgroundLayerCount; ++layer) {
        SCOPED_TRACE(layer);
        const BackgroundLayer& copy = layerAt(*game, layer);
        EXPECT_EQ(copy.firstX, 0);
        EXPECT_EQ(copy.secondX, 1280);
        EXPECT_FLOAT_EQ(copy.offsetY, kStartOffsetY[layer]);
    }
}

// The wrap comes on the tick that reaches -1280, not the one after. Layer 3 moves 10 a tick, so
// 127 ticks leave it at -1270 and the 128th sends it to 1280, a window to the right of its partner
// at 0.
TEST_F(BackgroundFixture, FirstCopyGoesBehindItsPartnerOnceItLeaves)
{
    struct Row {
        int layer;
        int ticks;
        int firstBeforeLastTick;
        int firstAfter;
        int secondAfter;
    };
    const Row rows[] = {
        {3, 128, -1270, 1280, 0},
        {2, 64, -1260, 1280, 0},
        // A step of 30 does not divide 1280: the copy overshoots by 10.
        {1, 43, -1260, 1270, -10},
        {0, 32, -1240, 1280, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "layer " << row.layer);
        // Scrolling moves all four layers, so each row has to begin again from the starting places
        // for its tick count to hold.
        placeBackgroundLayers(game->backgroundLayers);
        const BackgroundLayer& copy = layerAt(*game, row.layer);
        scroll(row.ticks - 1);
        EXPECT_EQ(copy.firstX, row.firstBeforeLastTick);
        scroll(1);
        EXPECT_EQ(copy.firstX, row.firstAfter);
        EXPECT_EQ(copy.secondX, row.secondAfter);
        EXPECT_EQ(copy.firstX - copy.secondX, 1280);
    }
}

TEST_F(BackgroundFixture, CopiesStayExactlyAWindowApartAndCoverTheWindow)
{
    int wraps[kBackgroundLayerCount] = {};
    int previousFirst[kBackgroundLayerCount] = {};
    for (int tick = 1; tick <= 5000; ++tick) {
        for (int layer = 0; layer < kBackgroundLayerCount; ++layer) previousFirst[layer] = layerAt(*game, layer).firstX;
        scrollBackground(*game);
        for (int layer = 0; layer < kBackgroundLayerCount; ++layer) {
            const BackgroundLayer& copy = layerAt(*game, layer);
            // An ordinary tick only lowers firstX, so a rise can only be a wrap.
            if (copy.firstX > previousFirst[layer]) ++wraps[layer];
            const int left = std::min(copy.firstX, copy.secondX);
            ASSERT_EQ(std::abs(copy.firstX - copy.secondX), 1280) << "layer " << layer << " tick " << tick;
            // With the copies 1280 apart, a left one above -1280 and at most 0 leaves no gap: it
            // ends where its partner begins, somewhere inside the window or at its right edge.
            ASSERT_GT(left, -1280) << "layer " << layer << " tick " << tick;
            ASSERT_LE(left, 0) << "layer " << layer << " tick " << tick;
        }
    }
    // Each wrap moves the first copy on by exactly two windows, so the count
    // follows from the distance travelled: the loop really went round.
    for (int layer = 0; layer < kBackgroundLayerCount; ++layer) {
        const int travelled = 5000 * kFactor[layer] * 10;
        // The first wrap comes after 1280 pixels and later ones 2560 apart, hence the 1280 added
        // before dividing. Layer 3 travels 50000: 51280 / 2560 gives 20 wraps, and firstX ends at
        // -50000 + 51200 = 1200.
        EXPECT_EQ(wraps[layer], (travelled + 1280) / 2560) << "layer " << layer;
        EXPECT_EQ(layerAt(*game, layer).firstX, -travelled + 2560 * wraps[layer]) << "layer " << layer;
    }
}

TEST(BackgroundInPlay, ScrollsOnlyOnceItsTimerPassesSixteen)
{
    struct Row {
        const char* name;
        std::vector<std::uint32_t> framesMs;
        int scrolls;
        float timerAfter;
    };
    const Row rows[] = {
        {"exactly 16", {16}, 0, 16.0f},
        {"16 gathered over two frames", {8, 8}, 0, 16.0f},
        {"one more after 16", {16, 1}, 1, 0.0f},
        {"17 at once", {17}, 1, 0.0f},
        {"a long frame scrolls once, surplus dropped", {100, 10}, 1, 10.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedWorkingFolder folder;
        TestClock clock;
        auto game = makeQuietGame();
        // The first frame of play is long enough to scroll once and clear the timer.
        std::uint32_t now = 5000;
        stepFrameAt(*game, now);
        ASSERT_EQ(game->backgroundScrollTimer, 0.0f);
        // Taken after the opening frame, which has already scrolled once. The few steps of a row
        // stay far from the wrap, so the plain difference counts scrolls at 40 pixels each.
        const int frontStart = layerAt(*game, 0).firstX;
        for (std::uint32_t ms : row.framesMs) stepFrameAt(*game, now += ms);
        EXPECT_EQ(frontStart - layerAt(*game, 0).firstX, 40 * row.scrolls);
        EXPECT_EQ(game->backgroundScrollTimer, row.timerAfter);
    }
}

// Up needs y above 128 and raises the offset; down needs y below 572 and lowers it. The two are
// judged separately, so with both held at a bound only the key that still has room acts: at 128
// the result is -1, not 0.
TEST_F(BackgroundFixture, ShiftFollowsTheShipWithinItsBounds)
{
    struct Row {
        const char* name;
        int y;
        bool up;
        bool down;
        float direction;
    };
    const Row rows[] = {
        {"up at the top bound", 128, true, false, 0.0f},
        {"up just below the top bound", 129, true, false, 1.0f},
        {"down at the bottom bound", 572, false, true, 0.0f},
        {"down just above the bottom bound", 571, false, true, -1.0f},
        {"both held mid-field cancel", 300, true, true, 0.0f},
        {"both held at the top bound", 128, true, true, -1.0f},
        {"both held at the bottom bound", 572, true, true, 1.0f},
        {"nothing held", 300, false, false, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Puts the heights back, as the shifts would otherwise add up from row to row.
        placeBackgroundLayers(game->backgroundLayers);
        game->player->y = row.y;
        game->upHeld = row.up;
        game->downHeld = row.down;
        shiftBackground(*game);
        for (int layer = 0; layer < kBackgroundLayerCount; ++layer) {
            const float expected = kStartOffsetY[layer] + row.direction * 0.01f * static_cast<float>(kFactor[layer]);
            EXPECT_NEAR(layerAt(*game, layer).offsetY, expected, 1e-5f) << "layer " << layer;
        }
    }
}

// The ship starts one pixel inside the bound and moves 10 in the frame. The front layer still
// gains 0.04, which it could not if the shift looked at the ship's new place, 119.
TEST_F(BackgroundFixture, ShiftSeesTheShipBeforeItMovesThisFrame)
{
    stepFrameAt(*game, 5000);
    ASSERT_FALSE(game->upHeld);
    game->player->y = 129;
    pushKey(SDL_KEYDOWN, SDLK_UP);
    stepFrameAt(*game, 5017);
    EXPECT_EQ(game->player->y, 119);
    EXPECT_NEAR(layerAt(*game, 0).offsetY, 90.04f, 1e-5f);
    // Now above the bound: the held key no longer shifts anything.
    stepFrameAt(*game, 5034);
    EXPECT_NEAR(layerAt(*game, 0).offsetY, 90.04f, 1e-5f);
    // The key is still down, so it was the bound that stopped the second shift and not a release.
    EXPECT_TRUE(game->upHeld);
    // SDL's event queue outlives this test, so nothing may stay in it for the next one.
    drainEvents();
}

// Which rows of a column the given colour covers, as [top, bottom).
struct RowSpan {
    int top;
    int bottom;
};

// Gives {-1, -1} when the colour is nowhere in the column. Only the first and last matching rows
// count, so a gap between them goes unnoticed.
RowSpan paintedRows(const SoftwareCanvas& canvas, int x, Uint32 colour)
{
    RowSpan span{-1, -1};
    for (int y = 0; y < 720; ++y) {
        if (canvas.pixelAt(x, y) != colour) continue;
        if (span.top < 0) span.top = y;
        span.bottom = y + 1;
    }
    return span;
}

// The fractions tell truncation from its neighbours: 89.99 gives 89 where rounding gives 90, and
// -20.7 gives -20 where flooring gives -21.
TEST(BackgroundDrawing, TruncatesTheHeightTowardZero)
{
    struct Row {
        int layer;
        float offsetY;
        int top;
    };
    const Row rows[] = {
        {0, 90.0f, 90}, {1, 20.0f, 20}, {2, 0.0f, 0}, {3, -20.0f, -20},
        {0, 89.99f, 89}, {1, -0.5f, 0}, {2, -20.7f, -20}, {3, 0.99f, 0},
    };
    ScopedWorkingFolder folder;
    TestClock clock;
    SoftwareCanvas canvas;
    Drawing drawing;
    auto game = makeQuietGame(canvas.renderer, drawing);
    SDL_Texture* solid = makeSolidTexture(canvas.renderer, 4, 4, kLayerColour);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "layer " << row.layer << " offsetY " << row.offsetY);
        SDL_FillRect(canvas.surface, nullptr, 0);
        // Leaves the layer under test as the only one with a texture, so the rows found are its
        // own.
        for (BackgroundLayer& layer : game->backgroundLayers) layer.texture = nullptr;
        layerAt(*game, row.layer).texture = solid;
        layerAt(*game, row.layer).offsetY = row.offsetY;
        drawBackground(*game, drawing);
        // SDL may hold draw calls back in a batch; without the flush the surface could be read
        // before they reach it.
        SDL_RenderFlush(canvas.renderer);
        for (int x : {0, 640, 1279}) {
            const RowSpan span = paintedRows(canvas, x, kLayerColour);
            EXPECT_EQ(span.top, std::max(row.top, 0)) << "column " << x;
            // The copy is 720 rows high and cut off by the window: a top of 90 paints rows 90 to
            // 719, a top of -20 paints 0 to 699.
            EXPECT_EQ(span.bottom, std::min(row.top + 720, 720)) << "column " << x;
        }
    }
    SDL_DestroyTexture(solid);
}

TEST(BackgroundDrawing, EachCopyIsDrawnAtItsOwnX)
{
    struct Row {
        int firstX;
        int secondX;
        int paintedFrom;
        int paintedTo;
    };
    // Copies held apart by more than a window, so the painted edge tells
    // which of the two drew it.
    const Row rows[] = {{200, 2000, 200, 1280}, {2000, 300, 300, 1280}, {-1000, 1500, 0, 280}};
    ScopedWorkingFolder folder;
    TestClock clock;
    SoftwareCanvas canvas;
    Drawing drawing;
    auto game = makeQuietGame(canvas.renderer, drawing);
    SDL_Texture* solid = makeSolidTexture(canvas.renderer, 4, 4, kLayerColour);
    BackgroundLayer& back = layerAt(*game, 3);
    back.texture = solid;
    back.offsetY = 0.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "firstX " << row.firstX << " secondX " << row.secondX);
        SDL_FillRect(canvas.surface, nullptr, 0);
        back.firstX = row.firstX;
        back.secondX = row.secondX;
        drawBackground(*game, drawing);
        SDL_RenderFlush(canvas.renderer);
        int painted = 0;
        for (int x = 0; x < 1280; ++x) painted += canvas.pixelAt(x, 300) == kLayerColour ? 1 : 0;
        // The count alone would accept a span in the wrong place, so the pixels at both its ends
        // are checked as well.
        EXPECT_EQ(painted, row.paintedTo - row.paintedFrom);
        EXPECT_EQ(canvas.pixelAt(row.paintedFrom, 300), kLayerColour);
        EXPECT_EQ(canvas.pixelAt(row.paintedTo - 1, 300), kLayerColour);
    }
    SDL_DestroyTexture(solid);
}

} // namespace
