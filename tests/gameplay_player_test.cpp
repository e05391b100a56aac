/*
 * Checks how the player's ship moves and which pictures it is drawn with. The movement tests call
 * Player::update on a bare ship with a chosen step, while the drift test runs whole frames through
 * stepFrameAt, where the step comes from the game itself. update leaves its result in x, y, dx and
 * facing; drawPlayer later picks the sheet rows from dx and facing, so the drawing test writes
 * those fields directly and reads the canvas back.
 */
#include "tests/test_support.h"

#include "app/frame_step.h"
#include "game/phase.h"
#include "presentation/ship_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A frame long enough for exactly one movement tick and no trail frame.
constexpr float kTickMs = 17.0f;

// The null textures are enough because update is tested here without drawing.
Player freshShip() { return Player(nullptr, nullptr); }

// The bounds are 20 on the left and 1132 on the right, compared with x before the step, so a ship
// just inside may end beyond them: 25 - 10 = 15. The sum is truncated to whole pixels: 100 - 0.8 =
// 99.2 becomes 99, so a slow drift left still costs a full pixel, while 100.5 falls back to 100.
TEST(PlayerMove, HorizontalBoundIsTestedBeforeTheMove)
{
    struct Case {
        const char* name;
        int x;
        float step;
        int expectedX;
    };
    const Case cases[] = {
        {"right, last position inside the bound", 1131, 5.0f, 1136},
        {"right, at the bound", 1132, 5.0f, 1132},
        {"left, overshoots the bound", 25, -10.0f, 15},
        {"left, at the bound", 20, -10.0f, 20},
        {"drift truncates to one pixel", 100, -1.0f + 0.2f, 99},
        {"drift reaches the bound", 21, -1.0f + 0.2f, 20},
        {"drift at the bound", 20, -1.0f + 0.2f, 20},
        {"fraction to the right truncates away", 100, 0.5f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player ship = freshShip();
        ship.x = c.x;
        ship.update(kTickMs, c.step, 0.0f);
        EXPECT_EQ(ship.x, c.expectedX);
        // The step is kept even when the bound holds the ship.
        EXPECT_EQ(ship.dx, c.step);
    }
}

// The vertical bounds are 128 and 572, again tested before the step. Facing changes together with
// the move, so a ship held at a bound keeps its old tilt. A zero step is not held back by a bound
// and levels the ship even at 650, outside the range.
TEST(PlayerMove, VerticalStepAgainstABoundKeepsPositionAndFacing)
{
    struct Case {
        int y;
        float step;
        PlayerFacing before;
        int expectedY;
        PlayerFacing expectedFacing;
    };
    const Case cases[] = {
        {571, 10.0f, PlayerFacing::Level, 581, PlayerFacing::Diving},
        {572, 10.0f, PlayerFacing::Climbing, 572, PlayerFacing::Climbing},
        {129, -10.0f, PlayerFacing::Level, 119, PlayerFacing::Climbing},
        {128, -10.0f, PlayerFacing::Diving, 128, PlayerFacing::Diving},
        {128, 0.0f, PlayerFacing::Diving, 128, PlayerFacing::Level},
        {650, 0.0f, PlayerFacing::Climbing, 650, PlayerFacing::Level},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " step " << c.step);
        Player ship = freshShip();
        ship.y = c.y;
        ship.facing = c.before;
        ship.update(kTickMs, 0.0f, c.step);
        EXPECT_EQ(ship.y, c.expectedY);
        EXPECT_EQ(ship.facing, c.expectedFacing);
    }
}

TEST(PlayerMove, UnsteeredShipDriftsOnePixelATickDownToTheLeftBound)
{
    HeadlessGame headless;
    Game& game = *headless.game;
    // This frame ends the start screen, so play begins with the next one, and startX is read
    // before any drift.
    stepFrameAt(game, static_cast<std::uint32_t>(kStartScreenMs));
    const int startX = game.player->x;
    std::uint32_t ticks = static_cast<std::uint32_t>(kStartScreenMs);
    std::vector<int> positions;
    // startX frames are more than the startX - kShipLeftBound needed to reach the bound, so the
    // remaining ones show that the ship stays there.
    for (int frame = 0; frame < startX; ++frame) {
        ticks += static_cast<std::uint32_t>(kTickMs);
        stepFrameAt(game, ticks);
        positions.push_back(game.player->x);
    }
    // The drift is worked out in single precision, and it is not -1.
    EXPECT_EQ(game.player->dx, -1.0f + 0.2f);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i + 1);
        // Index 0 is the position after the first frame, already one pixel left of startX, hence
        // the extra 1.
        const int expected = std::max(kShipLeftBound, startX - static_cast<int>(i) - 1);
        ASSERT_EQ(positions[i], expected);
    }
}

// The trail is drawn from its offset left of the ship at twice its cell size;
// the ship covers its right part, so the trail is read left of the ship.
TEST(PlayerDraw, TrailRowFollowsFacingAndTheTruncatedStep)
{
    SoftwareCanvas canvas;
    HeadlessGame headless(1000, canvas.renderer);
    Game& game = *headless.game;
    Player& ship = *game.player;
    ship.texture = makeCellSheet(canvas.renderer, 1, kShipTilts, kPlayerSize, kPlayerSize);
    // Each cell of the sheet can be told apart when read back, so one pixel reveals both the
    // frame, as column, and the row that was drawn.
    ship.trailTexture = makeCellSheet(canvas.renderer, kShipTrailFrames, 2 * kShipTilts, kShipTrailCell, kShipTrailCell);
    ship.x = 400;
    ship.y = 300;

    struct Case {
        PlayerFacing facing;
        float dx;
        int frame;
        int trailRow;
        int shipRow;
    };
    const Case cases[] = {
        {PlayerFacing::Level, 0.0f, 0, 1, 1},
        {PlayerFacing::Level, 0.5f, 1, 1, 1},
        {PlayerFacing::Level, 1.0f, 2, 4, 1},
        {PlayerFacing::Level, 5.0f, 3, 4, 1},
        {PlayerFacing::Climbing, -10.0f, 0, 0, 0},
        {PlayerFacing::Climbing, 5.0f, 1, 3, 0},
        {PlayerFacing::Diving, -1.0f + 0.2f, 2, 2, 2},
        {PlayerFacing::Diving, 5.0f, 3, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << static_cast<int>(c.facing) << " dx " << c.dx);
        ship.facing = c.facing;
        ship.dx = c.dx;
        ship.frame = c.frame;
        // Wipes the previous case, so that a probe cannot read a stale trail or hull.
        SDL_RenderClear(canvas.renderer);
        drawPlayer(game, headless.drawing);
        const SDL_Point trail = cellShownAt(canvas, ship.x - 50, ship.y + 100);
        EXPECT_EQ(trail.x, c.frame);
        EXPECT_EQ(trail.y, c.trailRow);
        // The middle of the ship, where the hull lies over the trail. Its sheet has one column, so
        // x is 0 and the row follows facing alone.
        const SDL_Point hull = cellShownAt(canvas, ship.x + kPlayerSize / 2, ship.y + kPlayerSize / 2);
        EXPECT_EQ(hull.x, 0);
        EXPECT_EQ(hull.y, c.shipRow);
        // These two probes fix the trail's left edge: the first pixel belongs to the trail, the
        // one before it is background.
        EXPECT_EQ(cellShownAt(canvas, ship.x - kShipTrailOffsetX, ship.y).y, c.trailRow);
        EXPECT_EQ(cellShownAt(canvas, ship.x - kShipTrailOffsetX - 1, ship.y).y, -1);
    }
    SDL_DestroyTexture(ship.texture);
    SDL_DestroyTexture(ship.trailTexture);
}

} // namespace
