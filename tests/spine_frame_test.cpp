/*
 * Drives whole frames of a Game through stepFrameAt at chosen tick values and checks what each
 * frame leaves behind: clocks, score, scroll, death effects and drawn pixels. Every table row
 * builds a fresh FrameFixture, so timers and events do not carry over between rows. A new game
 * counts its first delta from zero, so a single step to 5000 ticks is enough to enter play, and
 * later steps are given as offsets from that value.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::uint32_t kFirstPlayTicks = 5000;

// A game without assets and with SDL's queue emptied of earlier events.
struct FrameFixture : HeadlessGame {
    // The queue is emptied after the base class has built the game, so events raised during
    // construction are dropped as well.
    explicit FrameFixture(SDL_Renderer* renderer = nullptr) : HeadlessGame(1000, renderer) { drainEvents(); }
};

TEST(SpineFrame, DeltaIsTheUnsignedDifferenceOfTheTicks)
{
    struct Row {
        const char* name;
        std::uint32_t previous;
        std::uint32_t current;
        float delta;
    };
    // In the wrapping row 0x10 - 0xfffffff0 is 32 modulo 2^32, so a frame across the wrap gets an
    // ordinary delta. Subtracting in a wider or floating type would give a huge negative one.
    const Row rows[] = {
        {"first frame counts from zero", 0u, 123u, 123.0f},
        {"counter wraps past 2^32", 0xfffffff0u, 0x10u, 32.0f},
        {"no time passed", 777u, 777u, 0.0f},
        {"ordinary frame", 4000u, 4016u, 16.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FrameFixture fixture;
        Game& game = *fixture.game;
        // The frame moves currentTicks into previousTicks before storing the new reading, so the
        // earlier reading is planted here.
        game.currentTicks = row.previous;
        // A nonzero start shows that the delta is added rather than assigned: the wrapping row
        // must end at 132.
        game.elapsedMs = 100.0f;
        stepFrameAt(game, row.current);
        EXPECT_EQ(game.previousTicks, row.previous);
        EXPECT_EQ(game.currentTicks, row.current);
        EXPECT_EQ(game.frameDeltaMs, row.delta);
        EXPECT_EQ(game.elapsedMs, 100.0f + row.delta);
    }
}

TEST(SpineFrame, PlayBeginsWhenElapsedReachesFiveSeconds)
{
    struct Row {
        std::uint32_t ticks;
        bool play;
    };
    const Row rows[] = {{4999u, false}, {5000u, true}, {5001u, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ticks);
        FrameFixture fixture;
        Game& game = *fixture.game;
        const int startFirstX = game.backgroundLayers[0].firstX;
        stepFrameAt(game, row.ticks);
        EXPECT_EQ(game.score, row.play ? 10 : 0);
        // The wave clock takes the whole delta of the first play frame, 5001 for a step to tick
        // 5001, not just the 1 ms past the threshold.
        EXPECT_EQ(game.currentWave->clock, row.play ? static_cast<float>(row.ticks) : 0.0f);
        EXPECT_EQ(game.backgroundLayers[0].firstX != startFirstX, row.play);
        EXPECT_EQ(game.scoreTimer, 0.0f);
    }
}

TEST(SpineFrame, ScoringAndScrollTimersAtTheirEdges)
{
    struct Row {
        std::uint32_t delta;
        bool scores;
        bool scrolls;
    };
    // Scoring fires at 33 ms or more, the scroll only above 16 ms.
    const Row rows[] = {
        {16, false, false}, {17, false, true}, {32, false, true}, {33, true, true}, {34, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.delta);
        FrameFixture fixture;
        Game& game = *fixture.game;
        // The first play frame fires both timers and leaves them at zero.
        stepFrameAt(game, kFirstPlayTicks);
        // Both timers must start from zero so that the next delta alone decides whether they fire.
        ASSERT_EQ(game.scoreTimer, 0.0f);
        ASSERT_EQ(game.backgroundScrollTimer, 0.0f);
        const int score = game.score;
        const int firstX = game.backgroundLayers[0].firstX;

        stepFrameAt(game, kFirstPlayTicks + row.delta);
        const float delta = static_cast<float>(row.delta);
        EXPECT_EQ(game.score, score + (row.scores ? 10 : 0));
        // A timer that fires is set to zero, not reduced by its threshold: 34 ms leaves 0, not 1.
        // One that does not fire keeps the full delta.
        EXPECT_EQ(game.scoreTimer, row.scores ? 0.0f : delta);
        EXPECT_EQ(game.backgroundLayers[0].firstX < firstX, row.scrolls);
        EXPECT_EQ(game.backgroundScrollTimer, row.scrolls ? 0.0f : delta);
    }
}

TEST(SpineFrame, ScoreRisesWhileTheShipIsDead)
{
    FrameFixture fixture;
    Game& game = *fixture.game;
    stepFrameAt(game, kFirstPlayTicks);
    // A dead ship rests at -1; a power of 0 would set off the death effects in the next frame.
    game.player->power = -1;
    const int score = game.score;
    stepFrameAt(game, kFirstPlayTicks + 40);
    EXPECT_EQ(game.score, score + 10);
}

TEST(SpineFrame, DeathEffectsPlayOnlyForPowerExactlyZero)
{
    struct Row {
        int power;
        std::uint32_t ticks;
        int powerAfter;
        bool explodes;
    };
    // Zero lasts for one frame only: the death step adds an explosion at the ship's position and
    // moves power on to -1, which keeps the next frame from exploding again.
    const Row rows[] = {
        {0, 1000, -1, true}, // in the start screen too
        {0, kFirstPlayTicks, -1, true},
        {-1, kFirstPlayTicks, -1, false},
        {1, 1000, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "power " << row.power << " at " << row.ticks);
        FrameFixture fixture;
        Game& game = *fixture.game;
        game.player->power = row.power;
        game.player->x = 321;
        game.player->y = 234;
        stepFrameAt(game, row.ticks);
        EXPECT_EQ(game.player->power, row.powerAfter);
        ASSERT_EQ(game.explosions.size(), row.explodes ? 1u : 0u);
        if (row.explodes) {
            EXPECT_EQ(game.explosions[0]->x, 321);
            EXPECT_EQ(game.explosions[0]->y, 234);
        }
    }
}

TEST(SpineFrame, EscapeInPlayFinishesAndDrawsTheFrame)
{
    SoftwareCanvas canvas;
    // The game never sets a draw colour, so it clears to SDL's default.
    Uint8 clear[4];
    SDL_GetRenderDrawColor(canvas.renderer, &clear[0], &clear[1], &clear[2], &clear[3]);
    FrameFixture fixture(canvas.renderer);
    Game& game = *fixture.game;
    // The front background layer in one colour; it starts 90 px below the top.
    const Uint32 colour = 0x28aa5affu;
    game.backgroundLayers[0].texture = makeSolidTexture(canvas.renderer, 8, 8, colour);
    ASSERT_NE(game.backgroundLayers[0].texture, nullptr);
    stepFrameAt(game, fixture.drawing, kFirstPlayTicks);
    ASSERT_TRUE(game.running);

    // The previous frame already drew the same picture, so the canvas is painted over first;
    // otherwise its leftover pixels could satisfy the checks at the end.
    const Uint32 stale = SDL_MapRGBA(canvas.surface->format, 200, 10, 10, 255);
    SDL_FillRect(canvas.surface, nullptr, stale);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    // Queued behind Escape, so the shot also shows that polling goes on after the quit key.
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    stepFrameAt(game, fixture.drawing, kFirstPlayTicks + 20);

    EXPECT_FALSE(game.running);
    // The stages after the quit check still ran: the owed shot was fired.
    EXPECT_EQ(game.playerProjectiles.size(), 1u);
    EXPECT_EQ(game.player->power, 9);
    // And the frame was drawn: cleared, then the layer over it.
    EXPECT_EQ(canvas.pixelAt(640, 40), SDL_MapRGBA(canvas.surface->format, clear[0], clear[1], clear[2], clear[3]));
    // Row 400 lies inside the layer, while row 40 above is clear of its top edge at 90.
    EXPECT_EQ(canvas.pixelAt(640, 400), colour);
}

} // namespace
