#include "tests/test_support.h"

#include "app/browser_pacing.h"
#include "app/frame_step.h"
#include "game/phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// The browser's loop, driven with animation-frame timelines of displays and
// machines of every kind: the real frame steps of a headless game on the
// paced clock, with the right arrow held, counting the ship's movement ticks
// per second of wall time.

namespace {

// What the desktop gives on a machine that keeps up: one tick per 17 ms frame.
constexpr double kDesktopTicksPerSecond = 1000.0 / kPacedStepMs;
constexpr double kLeastTicksPerSecond = 56.0;
constexpr double kMeasuredMs = 2000.0;

// Animation frames at `hz` a second. Each callback comes up to `lateMs` after
// its display frame (a steady pattern of our own, not a random one), and
// every `dropEvery`th display frame brings none (0: none dropped).
struct Display {
    const char* name;
    double hz;
    double lateMs;
    int dropEvery;
};

// The display's frames from wall time `startMs` on.
struct AnimationFrames {
    Display display;
    double startMs = 0.0;
    long frame = 0;

    double at() const
    {
        const double lateness = display.lateMs * static_cast<double>((frame * 7919) % 11) / 10.0;
        return startMs + static_cast<double>(frame) * 1000.0 / display.hz + lateness;
    }
    void advance()
    {
        ++frame;
        if (display.dropEvery > 0 && frame % display.dropEvery == 0) ++frame;
    }
};

// A headless game whose clock is paced from wall time 0.
struct PacedGame : HeadlessGame {
    BrowserPacing pacing = startPacing(0.0, 0);

    explicit PacedGame(SDL_Renderer* renderer = nullptr) : HeadlessGame(1000, renderer)
    {
        drainEvents();
        readTicksFrom(pacing);
    }
    ~PacedGame() { drainEvents(); }

    void animationFrameAt(double nowMs) { runAnimationFrame(pacing, nowMs, *game, drawing); }
};

// The ship's travel in one movement tick with the right arrow held.
int rightStep(const Game& game) { return static_cast<int>(steerFromHeldKeys(game).horizontalStep); }

struct Travel {
    int ticks = 0;
    int mostTicksInAFrame = 0;
    int framesWithSteps = 0;
};

// Runs the frames before wall time `untilMs`, and counts the ship's movement
// ticks from its travel to the right. Every step must see the desktop's
// steady frame.
Travel runFramesUntil(PacedGame& paced, AnimationFrames& frames, double untilMs)
{
    Game& game = *paced.game;
    Travel travel;
    for (; frames.at() < untilMs; frames.advance()) {
        const int x = game.player->x;
        const std::uint32_t ticksMs = game.currentTicks;
        paced.animationFrameAt(frames.at());
        if (game.currentTicks == ticksMs) continue;
        ++travel.framesWithSteps;
        EXPECT_EQ(game.frameDeltaMs, static_cast<float>(kPacedStepMs));
        const int ticks = (game.player->x - x) / rightStep(game);
        travel.ticks += ticks;
        travel.mostTicksInAFrame = std::max(travel.mostTicksInAFrame, ticks);
    }
    return travel;
}

// Through the start screen, then the right arrow held from the frame after.
void holdRightOncePlaying(PacedGame& paced, AnimationFrames& frames)
{
    while (inStartScreen(*paced.game)) {
        paced.animationFrameAt(frames.at());
        frames.advance();
    }
    pushKey(SDL_KEYDOWN, SDLK_RIGHT);
}

double perSecond(int count, double ms) { return count * 1000.0 / ms; }

TEST(BrowserPacing, EveryDisplayRateGivesTheDesktopsMovementTicks)
{
    const Display displays[] = {
        {"50 Hz", 50.0, 0.0, 0},
        {"60 Hz", 60.0, 0.0, 0},
        {"75 Hz", 75.0, 0.0, 0},
        {"120 Hz", 120.0, 0.0, 0},
        {"144 Hz", 144.0, 0.0, 0},
        {"165 Hz", 165.0, 0.0, 0},
        {"240 Hz", 240.0, 0.0, 0},
        {"60 Hz, callbacks up to 4 ms late", 60.0, 4.0, 0},
        {"144 Hz, callbacks up to 3 ms late", 144.0, 3.0, 0},
        {"240 Hz, callbacks up to 3 ms late, one frame in 7 missed", 240.0, 3.0, 7},
        {"60 Hz, one frame in 5 missed", 60.0, 0.0, 5},
        {"a machine drawing 30 frames a second, up to 8 ms late", 30.0, 8.0, 0},
    };
    for (const Display& display : displays) {
        SCOPED_TRACE(display.name);
        PacedGame paced;
        AnimationFrames frames{display};
        holdRightOncePlaying(paced, frames);
        const double from = frames.at();
        const Travel travel = runFramesUntil(paced, frames, from + kMeasuredMs);
        const double rate = perSecond(travel.ticks, kMeasuredMs);
        EXPECT_GE(rate, kLeastTicksPerSecond);
        EXPECT_NEAR(rate, kDesktopTicksPerSecond, 1.0);
        // However the frames come, one never carries more steps than its
        // time and a late neighbour's make up.
        const double frameMs = 1000.0 / display.hz * (display.dropEvery > 0 ? 2 : 1) + display.lateMs;
        EXPECT_LE(travel.mostTicksInAFrame, static_cast<int>(frameMs / kPacedStepMs) + 1);
        EXPECT_TRUE(paced.game->player->alive());
    }
}

TEST(BrowserPacing, ASlowMachineSlowsTheGameWithoutJumps)
{
    struct Row {
        Display machine;
        double ticksPerSecond;
    };
    // Four steps a frame keep full speed down to about 15 frames a second;
    // below that each frame still runs only four, and the game slows.
    const Row rows[] = {
        {{"20 frames a second", 20.0, 0.0, 0}, kDesktopTicksPerSecond},
        {{"20 frames a second, up to 15 ms late", 20.0, 15.0, 0}, kDesktopTicksPerSecond},
        {{"12 frames a second", 12.0, 0.0, 0}, 12.0 * kMostPacedSteps},
        {{"8 frames a second", 8.0, 0.0, 0}, 8.0 * kMostPacedSteps},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.machine.name);
        PacedGame paced;
        AnimationFrames frames{row.machine};
        holdRightOncePlaying(paced, frames);
        const double from = frames.at();
        const Travel travel = runFramesUntil(paced, frames, from + kMeasuredMs);
        EXPECT_NEAR(perSecond(travel.ticks, kMeasuredMs), row.ticksPerSecond, 1.0);
        EXPECT_LE(travel.mostTicksInAFrame, kMostPacedSteps);
        // Every frame of a machine this slow runs steps and is drawn.
        EXPECT_NEAR(travel.framesWithSteps, row.machine.hz * kMeasuredMs / 1000.0, 1.0);
    }
}

TEST(BrowserPacing, ALongGapRunsAtMostFourStepsAndThePaceGoesOn)
{
    const Display display{"60 Hz", 60.0, 0.0, 0};
    const double gapsMs[] = {100.0, 3000.0, 600000.0};
    for (const double gapMs : gapsMs) {
        SCOPED_TRACE(gapMs);
        PacedGame paced;
        AnimationFrames frames{display};
        holdRightOncePlaying(paced, frames);
        runFramesUntil(paced, frames, frames.at() + 1000.0);
        Game& game = *paced.game;
        const int x = game.player->x;
        const std::uint32_t ticksMs = game.currentTicks;
        const double back = frames.at() + gapMs;
        paced.animationFrameAt(back);
        EXPECT_EQ(game.currentTicks - ticksMs, static_cast<std::uint32_t>(kMostPacedSteps) * kPacedStepMs);
        EXPECT_EQ(game.player->x - x, kMostPacedSteps * rightStep(game));
        // The frames after it go on from there at the display's rate, owing
        // nothing of the gap.
        AnimationFrames after{display, back};
        after.advance();
        const Travel travel = runFramesUntil(paced, after, back + kMeasuredMs);
        EXPECT_NEAR(perSecond(travel.ticks, kMeasuredMs), kDesktopTicksPerSecond, 1.0);
    }
}

TEST(BrowserPacing, StepsPayForTheWallTimeOwed)
{
    struct Row {
        const char* name;
        std::vector<double> frameTimes;
        std::vector<int> steps;
    };
    const Row rows[] = {
        {"a frame shorter than a step owes its time to the next", {10.0, 20.0, 34.0}, {0, 1, 1}},
        {"exactly a step's time", {17.0, 34.0, 51.0}, {1, 1, 1}},
        {"a 60 Hz frame falls a little short of a step", {1000.0 / 60.0, 2000.0 / 60.0}, {0, 1}},
        {"a frame of three steps and a half keeps the half", {59.5, 68.0}, {3, 1}},
        {"a long frame runs four steps and drops the rest", {1000.0, 1016.0, 1017.0}, {4, 0, 1}},
        {"a clock that steps back owes nothing", {20.0, 5.0, 19.0}, {1, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BrowserPacing pacing = startPacing(0.0, 0);
        std::vector<int> steps;
        for (const double at : row.frameTimes) steps.push_back(takePacedSteps(pacing, at));
        EXPECT_EQ(steps, row.steps);
        EXPECT_GE(pacing.owedMs, 0.0);
        EXPECT_LT(pacing.owedMs, static_cast<double>(kPacedStepMs));
    }
}

// The ship in one colour on a software canvas, in play with the right arrow
// held, so that where the canvas shows it tells which step it was drawn after.
struct DrawnPacedGame {
    static constexpr Uint32 kShipColour = 0x2040a0ffu;
    static constexpr Uint32 kUntouched = 0x123456ffu;
    SoftwareCanvas canvas;
    PacedGame paced{canvas.renderer};
    Game& game = *paced.game;

    DrawnPacedGame()
    {
        game.player->texture = makeSolidTexture(canvas.renderer, kPlayerSize, 3 * kPlayerSize, kShipColour);
        game.elapsedMs = kStartScreenMs;
        pushKey(SDL_KEYDOWN, SDLK_RIGHT);
        paced.animationFrameAt(static_cast<double>(kPacedStepMs));
    }
    ~DrawnPacedGame() { SDL_DestroyTexture(game.player->texture); }

    void markCanvas() { SDL_FillRect(canvas.surface, nullptr, SDL_MapRGBA(canvas.surface->format, 0x12, 0x34, 0x56, 0xff)); }
    bool shipDrawnAt(int x) const
    {
        return canvas.pixelAt(x, game.player->y + 10) == kShipColour &&
               canvas.pixelAt(x - 1, game.player->y + 10) != kShipColour;
    }
};

TEST(BrowserPacing, AFrameIsDrawnOnceItsLastStepHasRun)
{
    DrawnPacedGame drawn;
    const int x = drawn.game.player->x;
    drawn.markCanvas();
    drawn.paced.animationFrameAt(static_cast<double>(4 * kPacedStepMs));
    const int step = rightStep(drawn.game);
    EXPECT_EQ(drawn.game.player->x, x + 3 * step);
    EXPECT_TRUE(drawn.shipDrawnAt(x + 3 * step));

    // A frame that owes no step draws nothing: the canvas keeps its picture.
    drawn.markCanvas();
    const std::uint32_t ticksMs = drawn.game.currentTicks;
    drawn.paced.animationFrameAt(static_cast<double>(5 * kPacedStepMs) - 1.0);
    EXPECT_EQ(drawn.game.currentTicks, ticksMs);
    EXPECT_EQ(drawn.canvas.pixelAt(x + 3 * step, drawn.game.player->y + 10), DrawnPacedGame::kUntouched);
}

TEST(BrowserPacing, EscapeEndsPlayAtItsOwnStepAndThatStepIsDrawn)
{
    DrawnPacedGame drawn;
    const int x = drawn.game.player->x;
    const std::uint32_t ticksMs = drawn.game.currentTicks;
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    drawn.markCanvas();
    drawn.paced.animationFrameAt(static_cast<double>(kPacedStepMs) + 1000.0);
    EXPECT_FALSE(drawn.game.running);
    EXPECT_EQ(drawn.game.currentTicks, ticksMs + kPacedStepMs);
    EXPECT_EQ(drawn.game.player->x, x + rightStep(drawn.game));
    EXPECT_TRUE(drawn.shipDrawnAt(x + rightStep(drawn.game)));
}

} // namespace
