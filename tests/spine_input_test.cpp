/*
 * Exercises keyboard and quit handling at three levels: pollInput turns queued SDL events into
 * flags on the Game, stepFrameAt acts on those flags, and steerFromHeldKeys turns held directions
 * into movement steps. Direction flags follow press and release, while a fire request outlives the
 * release of its key. Keys count only once elapsedMs has reached the play phase, so tests that
 * need them set that clock or step a frame into play before pushing events.
 */
#include "tests/test_support.h"

#include "app/frame_step.h"
#include "app/input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t kFirstPlayTicks = 5000;

// The input flags as one set, so a table row can name them all at once.
enum Flag : unsigned { None = 0, Quit = 1, Up = 2, Down = 4, Left = 8, Right = 16, Fire = 32 };
constexpr unsigned kAllHeld = Up | Down | Left | Right;

// Reads back what setFlags writes. Each flag is its own power of two, so Up and Left held give 2 |
// 8 = 10 and no two combinations share a value.
unsigned flagsOf(const Game& game)
{
    return (game.quitRequested ? Quit : None) | (game.upHeld ? Up : None) | (game.downHeld ? Down : None) |
           (game.leftHeld ? Left : None) | (game.rightHeld ? Right : None) | (game.fireRequested ? Fire : None);
}

// Writes all six flags, so one that is absent from the set is cleared instead of keeping its old
// value. The steering test relies on this, since it reuses one game for all its rows.
void setFlags(Game& game, unsigned flags)
{
    game.quitRequested = flags & Quit;
    game.upHeld = flags & Up;
    game.downHeld = flags & Down;
    game.leftHeld = flags & Left;
    game.rightHeld = flags & Right;
    game.fireRequested = flags & Fire;
}

// A game without assets and with SDL's queue emptied of earlier events.
struct InputFixture : HeadlessGame {
    InputFixture() { drainEvents(); }
};

TEST(SpineInput, KeyTableInPlay)
{
    struct Row {
        const char* name;
        Uint32 type;
        SDL_Keycode key;
        bool repeat;
        unsigned before;
        unsigned after;
    };
    // The direction releases start with all four held, so each also shows that the other three
    // stay untouched. Auto-repeat presses count like first presses.
    const Row rows[] = {
        {"left down", SDL_KEYDOWN, SDLK_LEFT, false, None, Left},
        {"right down", SDL_KEYDOWN, SDLK_RIGHT, false, None, Right},
        {"up down", SDL_KEYDOWN, SDLK_UP, false, None, Up},
        {"down down", SDL_KEYDOWN, SDLK_DOWN, false, None, Down},
        {"space down", SDL_KEYDOWN, SDLK_SPACE, false, None, Fire},
        {"escape down", SDL_KEYDOWN, SDLK_ESCAPE, false, None, Quit},
        {"other key down", SDL_KEYDOWN, SDLK_a, false, None, None},
        {"left repeat", SDL_KEYDOWN, SDLK_LEFT, true, None, Left},
        {"space repeat", SDL_KEYDOWN, SDLK_SPACE, true, None, Fire},
        {"left up", SDL_KEYUP, SDLK_LEFT, false, kAllHeld, kAllHeld & ~Left},
        {"right up", SDL_KEYUP, SDLK_RIGHT, false, kAllHeld, kAllHeld & ~Right},
        {"up up", SDL_KEYUP, SDLK_UP, false, kAllHeld, kAllHeld & ~Up},
        {"down up", SDL_KEYUP, SDLK_DOWN, false, kAllHeld, kAllHeld & ~Down},
        {"space up keeps the owed shot", SDL_KEYUP, SDLK_SPACE, false, Fire, Fire},
        {"escape up", SDL_KEYUP, SDLK_ESCAPE, false, None, None},
        {"other key up", SDL_KEYUP, SDLK_a, false, kAllHeld, kAllHeld},
        {"window close", SDL_QUIT, SDLK_UNKNOWN, false, None, Quit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InputFixture fixture;
        Game& game = *fixture.game;
        // Puts the game at the first moment of play without running a frame, so that pollInput is
        // tested alone.
        game.elapsedMs = 5000.0f;
        setFlags(game, row.before);
        if (row.type == SDL_QUIT) {
            pushQuit();
        } else {
            pushKey(row.type, row.key, row.repeat ? 1 : 0);
        }
        pollInput(game);
        EXPECT_EQ(flagsOf(game), row.after);
        // With SDL_PEEKEVENT and no buffer the call counts waiting events without removing them.
        // Zero shows that pollInput drained the queue, including events it ignores.
        EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    }
}

TEST(SpineInput, StartScreenDropsKeysAndKeepsTheQuitForThePlayPhase)
{
    InputFixture fixture;
    Game& game = *fixture.game;
    // Set by hand because a press sent during the start screen would be dropped.
    game.leftHeld = true;
    pushKey(SDL_KEYUP, SDLK_LEFT);
    pushKey(SDL_KEYDOWN, SDLK_RIGHT);
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushQuit();
    // Queued after the quit, so the clear Up flag and the empty queue show that polling continues
    // past a quit and still drops keys.
    pushKey(SDL_KEYDOWN, SDLK_UP);
    stepFrameAt(game, 1000);

    // The release was lost, so Left stays held into play.
    EXPECT_EQ(flagsOf(game), unsigned{Quit | Left});
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    EXPECT_TRUE(game.running);
    // One millisecond short of play, so the pending quit is still not acted on.
    stepFrameAt(game, 4999);
    EXPECT_TRUE(game.running);

    stepFrameAt(game, kFirstPlayTicks + 40);
    EXPECT_FALSE(game.running);
    // That first play frame ran its updates before the loop ends.
    EXPECT_EQ(game.score, 10);
    EXPECT_EQ(flagsOf(game), unsigned{Quit | Left});
    // The Space press fell in the start screen and was dropped, so no shot is owed.
    EXPECT_TRUE(game.playerProjectiles.empty());
}

// fireRequested is a flag, not a counter: three presses, one of them a repeat, set it once, and
// the frame fires one shot and clears it.
TEST(SpineInput, SeveralSpacePressesInOneFrameOweOneShot)
{
    InputFixture fixture;
    Game& game = *fixture.game;
    stepFrameAt(game, kFirstPlayTicks);
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    pushKey(SDL_KEYDOWN, SDLK_SPACE, 1);
    stepFrameAt(game, kFirstPlayTicks + 10);
    EXPECT_EQ(game.playerProjectiles.size(), 1u);
    EXPECT_EQ(game.player->power, 9);
    EXPECT_FALSE(game.fireRequested);
}

TEST(SpineInput, SpaceRestartsOnlyALostOrDeadShip)
{
    struct Row {
        int power;
        bool restarts;
    };
    // The limit lies between 1 and 0: a ship with any power left ignores the restart, and both 0
    // and the resting value -1 allow it.
    const Row rows[] = {{34, false}, {10, false}, {1, false}, {0, true}, {-1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.power);
        InputFixture fixture;
        Game& game = *fixture.game;
        game.elapsedMs = 9000.0f;
        game.score = 4560;
        game.waveNumber = 3;
        game.player->power = row.power;
        // A restart puts a new Player into the game, so a changed pointer reveals it. The old
        // pointer is only compared, never dereferenced, because its ship may be gone by then.
        const Player* const shipBefore = game.player.get();
        pushKey(SDL_KEYDOWN, SDLK_SPACE);
        pollInput(game);

        // The press that restarts the game also leaves a shot owed, since no frame runs here to
        // consume it.
        EXPECT_TRUE(game.fireRequested);
        EXPECT_EQ(game.player.get() != shipBefore, row.restarts);
        EXPECT_EQ(game.player->power, row.restarts ? 10 : row.power);
        EXPECT_EQ(game.elapsedMs, row.restarts ? 0.0f : 9000.0f);
        EXPECT_EQ(game.score, row.restarts ? 0 : 4560);
        EXPECT_EQ(game.waveNumber, row.restarts ? 1 : 3);
    }
}

// Stricter than ==, which treats 0.0f and -0.0f as equal.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SpineInput, SteeringFromTheHeldKeys)
{
    // The drift is summed in single precision: compared bit for bit, it is
    // neither -1 nor the double -0.8.
    const float drift = -1.0f + 0.2f;
    struct Row {
        unsigned held;
        float horizontal;
        float vertical;
    };
    // Opposite keys do not cancel: Left wins over Right and Up over Down. The drift applies only
    // while neither Left nor Right is held, and it is replaced by the key's step rather than added
    // to it, so Right gives exactly 5.
    const Row rows[] = {
        {None, drift, 0.0f},
        {Left, -10.0f, 0.0f},
        {Right, 5.0f, 0.0f},
        {Left | Right, -10.0f, 0.0f},
        {Up, drift, -10.0f},
        {Down, drift, 10.0f},
        {Up | Down, drift, -10.0f},
        {kAllHeld, -10.0f, -10.0f},
        {Right | Down, 5.0f, 10.0f},
        {Fire | Quit, drift, 0.0f},
    };
    InputFixture fixture;
    Game& game = *fixture.game;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.held);
        setFlags(game, row.held);
        const Steering steering = steerFromHeldKeys(game);
        EXPECT_TRUE(sameBits(steering.horizontalStep, row.horizontal)) << steering.horizontalStep;
        EXPECT_TRUE(sameBits(steering.verticalStep, row.vertical)) << steering.verticalStep;
    }
}

} // namespace
