/*
 * Checks shots from firing through flight and removal to drawing. fireShot turns a pending request
 * into a shot in playerProjectiles and takes its cost from the ship's power; moveProjectiles then
 * moves, animates and expires the shots of both lists, and drawProjectiles picks the source window
 * from a shot's frame. A removal prints a console line, so tests capture standard output and count
 * lines as well as list entries. The removal tests also depend on list order, because an entry
 * behind a removed one is passed over.
 */
#include "core/list.h"
#include "tests/test_support.h"

#include "app/frame_step.h"
#include "game/phase.h"
#include "gameplay/projectile.h"
#include "presentation/shot_drawing.h"

#include <gtest/gtest.h>

namespace {

constexpr float kTickMs = 17.0f;
// Printed once for each removed shot, which lets a test count removals independently of the list
// sizes.
const std::string kShotLine = "Deleting a projectile";

// A shot needs a request and power above zero. When there is none to spend, the request is not
// cleared but stays pending. With power 2 above the cap, taking 1 still leaves it 1 too high, so
// it ends at kMaxPower.
TEST(FireShot, CostsOnePowerWhileThereIsPowerToSpend)
{
    struct Case {
        int power;
        bool requested;
        int expectedPower;
        std::size_t expectedShots;
        bool stillRequested;
    };
    const Case cases[] = {
        {10, true, 9, 1, false},
        // The last unit can be spent: the ship is then lost.
        {1, true, 0, 1, false},
        {0, true, 0, 0, true},
        {-1, true, -1, 0, true},
        {10, false, 10, 0, false},
        // Every change of power is held to the cap.
        {kMaxPower + 2, true, kMaxPower, 1, false},
    };
    HeadlessGame headless;
    Game& game = *headless.game;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "power " << c.power << " requested " << c.requested);
        // One game serves all cases, so the shots of the case before must go or the size check
        // would count them too.
        game.playerProjectiles.clear();
        game.player->power = c.power;
        game.fireRequested = c.requested;
        fireShot(game);
        EXPECT_EQ(game.player->power, c.expectedPower);
        EXPECT_EQ(game.playerProjectiles.size(), c.expectedShots);
        EXPECT_EQ(game.fireRequested, c.stillRequested);
    }
}

TEST(FireShot, ShotStartsAtTheShipsRightEdgeAndVerticalMiddle)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    Player& ship = *game.player;
    ship.x = 313;
    ship.y = 251;
    ship.height = 127; // an odd height shows the division truncating
    game.fireRequested = true;
    fireShot(game);
    ASSERT_EQ(game.playerProjectiles.size(), 1u);
    const Projectile& shot = *game.playerProjectiles.front();
    EXPECT_EQ(shot.x, 313 + ship.width);
    // 127 / 2 truncates to 63. This is the shot's top edge, so the shot hangs below the ship's
    // middle and is not centred on it.
    EXPECT_EQ(shot.y, 251 + 63);
    EXPECT_EQ(shot.width, kPlayerShotWidth);
    EXPECT_EQ(shot.height, 32);
    EXPECT_EQ(shot.dx, 40);
    EXPECT_EQ(shot.dy, 0);
}

// The frame handles the key, moves the ship, fires and then moves the shot. ship.x is read after
// the frame, when the ship has already drifted, so the sum holds only if the shot starts from the
// ship's new position and takes its 40 px step at once.
TEST(FireShot, ShotFiredInAFrameAlreadyMovesInThatFrame)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    const auto playStart = static_cast<std::uint32_t>(kStartScreenMs);
    // Leaves the start screen first, so that the space key is handled as a shot in play.
    stepFrameAt(game, playStart);
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    captureStdoutOf([&] { stepFrameAt(game, playStart + static_cast<std::uint32_t>(kTickMs)); });
    ASSERT_EQ(game.playerProjectiles.size(), 1u);
    const Player& ship = *game.player;
    EXPECT_EQ(game.playerProjectiles.front()->x, ship.x + ship.width + 40);
}

// The edges are compared after the move, and both are still inside: 1240 + 40 = 1280 stays and
// 1281 goes; -12 - 20 = -32 stays and -33 goes. Without a movement tick there is no test, so a
// shot at 2000 survives a 16 ms call.
TEST(MoveProjectiles, ExpiryAfterATickPastEitherEdge)
{
    struct Case {
        const char* name;
        bool playerShot;
        int x;
        float ms;
        bool expired;
    };
    const Case cases[] = {
        {"player shot lands on 1280", true, 1240, kTickMs, false},
        {"player shot lands on 1281", true, 1241, kTickMs, true},
        {"enemy shot lands on -width", false, -12, kTickMs, false},
        {"enemy shot lands one past -width", false, -13, kTickMs, true},
        {"no tick, no test", true, 2000, 16.0f, false},
    };
    HeadlessGame headless;
    Game& game = *headless.game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.playerProjectiles.clear();
        game.enemyProjectiles.clear();
        if (c.playerShot) {
            addShot(game.playerProjectiles, c.x, 300, 40, 0, kPlayerShotWidth);
        } else {
            addShot(game.enemyProjectiles, c.x, 300, -20, 0, kEnemyShotWidth);
        }
        const std::string out = captureStdoutOf([&] { moveProjectiles(game, c.ms); });
        // Only one of the lists holds the shot, so the sum is 1 or 0 whichever side fired it.
        const std::size_t left = game.playerProjectiles.size() + game.enemyProjectiles.size();
        EXPECT_EQ(left, c.expired ? 0u : 1u);
        EXPECT_EQ(countLines(out, kShotLine), c.expired ? 1 : 0);
    }
}

// Ten ticks carry the shot from y 700 to 800, past the bottom of the picture, while x only falls
// from 600 to 400. It must still be in the list.
TEST(MoveProjectiles, OnlyXDecidesExpiry)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    Projectile& shot = addShot(game.enemyProjectiles, 600, 700, -20, 10, kEnemyShotWidth);
    for (int tick = 0; tick < 10; ++tick) moveProjectiles(game, kTickMs);
    ASSERT_EQ(game.enemyProjectiles.size(), 1u);
    EXPECT_EQ(shot.y, 800);
    EXPECT_EQ(shot.x, 400);
}

// After a removal the shot that moved into the freed place waits for the next
// frame; the one behind it is visited as usual.
TEST(MoveProjectiles, ShotBehindARemovalIsSkippedForTheFrame)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    List<Projectile>& shots = game.playerProjectiles;
    // 1270 + 40 = 1310 removes this shot at once. The one at 200 slides into index 0 while the
    // walk moves on to index 1, the shot at 400, and then to the last, which 1275 + 40 = 1315
    // removes as well.
    addShot(shots, 1270, 100, 40, 0, kPlayerShotWidth);
    Projectile& skipped = addShot(shots, 200, 200, 40, 0, kPlayerShotWidth);
    Projectile& visited = addShot(shots, 400, 400, 40, 0, kPlayerShotWidth);
    addShot(shots, 1275, 300, 40, 0, kPlayerShotWidth);

    const std::string out = captureStdoutOf([&] { moveProjectiles(game, kTickMs); });
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(countLines(out, kShotLine), 2);
    EXPECT_EQ(skipped.x, 200);
    EXPECT_EQ(skipped.moveTimer, 0.0f);
    EXPECT_EQ(visited.x, 440);

    // With no removal in this pass both survivors move, so the skipped shot ends one step of 40 px
    // short of where it would have been.
    moveProjectiles(game, kTickMs);
    EXPECT_EQ(skipped.x, 240);
    EXPECT_EQ(visited.x, 480);
}

// Exactly 100 ms does not advance the cell. The next call brings the total to 200.5 ms and still
// moves on by one cell only. Over six periods the frame runs 1, 2, 3, 0, 1, 2.
TEST(MoveProjectiles, AnimationCyclesOneCellPerPeriod)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    // Zero speed keeps the shot in place, so it cannot expire while its animation runs.
    Projectile& shot = addShot(game.enemyProjectiles, 600, 300, 0, 0, kEnemyShotWidth);
    moveProjectiles(game, 100.0f);
    EXPECT_EQ(shot.frame, 0);
    for (int period = 1; period <= 6; ++period) {
        moveProjectiles(game, 100.5f);
        EXPECT_EQ(shot.frame, period % 4) << "period " << period;
    }
}

// The player's shot sheet is read a whole 64 px cell per frame; the enemies'
// sheet through a 64 px window that slides only 16 px per frame.
TEST(DrawProjectiles, SourceWindowStridePerFrame)
{
    SoftwareCanvas canvas;
    HeadlessGame headless(1000, canvas.renderer);
    Game& game = *headless.game;
    constexpr int kColumnWidth = 16;
    // 16 columns of 16 px make the sheet 256 px wide, enough for four 64 px cells. A 64 px window
    // then spans four columns, and the column number read back tells where the window starts.
    SDL_Texture* sheet = makeCellSheet(canvas.renderer, 16, 1, kColumnWidth, 16);
    Projectile& mine = addShot(game.playerProjectiles, 100, 100, 40, 0, kPlayerShotWidth);
    Projectile& theirs = addShot(game.enemyProjectiles, 600, 400, -20, 0, kEnemyShotWidth);
    mine.texture = sheet;
    theirs.texture = sheet;
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        mine.frame = frame;
        theirs.frame = frame;
        drawProjectiles(game, headless.drawing);
        // 64 source pixels fill the drawn width: a column is width / 4 wide.
        EXPECT_EQ(cellShownAt(canvas, mine.x + 1, mine.y + 1).x, 4 * frame);
        // The leftmost and rightmost columns together fix both start and width of the window. At
        // frame 2 the player's shot shows columns 8 to 11 and the enemy's 2 to 5.
        EXPECT_EQ(cellShownAt(canvas, mine.x + mine.width - 1, mine.y + 31).x, 4 * frame + 3);
        EXPECT_EQ(cellShownAt(canvas, theirs.x + 1, theirs.y + 1).x, frame);
        EXPECT_EQ(cellShownAt(canvas, theirs.x + theirs.width - 1, theirs.y + 31).x, frame + 3);
    }
    // Both shots point at this one sheet, so it is freed once, after the last draw.
    SDL_DestroyTexture(sheet);
}

} // namespace
