/*
 * Moves the ship by the steps it is given and picks the sheet rows that show its state. The update
 * leaves behind the tilt and the horizontal step, and the row functions read them afterwards.
 */
#include "entities/player.h"

#include "core/pacing.h"

namespace {

int moveTruncated(int position, float step)
{
    // Truncation is toward zero: from 100, a step of 2.5 gives 102 but -2.5 gives 97.
    return static_cast<int>(static_cast<float>(position) + step);
}

} // namespace

Player::Player(SDL_Texture* shipTexture, SDL_Texture* shipTrailTexture)
    : texture(shipTexture), trailTexture(shipTrailTexture)
{
}

void Player::update(float frameMs, float horizontalStep, float verticalStep)
{
    animTimer += frameMs;
    moveTimer += frameMs;

    stepAnimation(animTimer, frame, kShipTrailFrames);
    if (!takePeriod(moveTimer, kMovementTickMs)) return;

    // Stored even when a bound blocks the move, so the trail row still follows the push.
    dx = horizontalStep;
    // The bounds are tested before the move, so a step may overshoot them.
    if ((horizontalStep > 0 && x < kShipRightBound - width) || (horizontalStep < 0 && x > kShipLeftBound)) {
        x = moveTruncated(x, horizontalStep);
    }

    // The limit is 700 - 128 = 572: from 571 a step of 4 still lands on 575.
    if (verticalStep > 0 && y < kShipBottomBound - height) {
        facing = PlayerFacing::Diving;
        y = moveTruncated(y, verticalStep);
    } else if (verticalStep < 0 && y > kShipTopBound) {
        facing = PlayerFacing::Climbing;
        y = moveTruncated(y, verticalStep);
    } else if (verticalStep == 0) {
        facing = PlayerFacing::Level;
    }
    // A step against a bound keeps both the position and the tilt.
}

void capPower(Player& player)
{
    if (player.power > kMaxPower) player.power = kMaxPower;
}

int shipSheetRow(PlayerFacing facing)
{
    switch (facing) {
    case PlayerFacing::Climbing: return 0;
    case PlayerFacing::Level: return 1;
    case PlayerFacing::Diving: return 2;
    }
    return 1;
}

int shipTrailSheetRow(const Player& player)
{
    // A rightward step below one whole pixel truncates to 0 and does not count as a push.
    const bool pushedRight = static_cast<int>(player.dx) > 0;
    return shipSheetRow(player.facing) + (pushedRight ? kShipTilts : 0);
}
