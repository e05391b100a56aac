#include "gameplay/player.h"

#include "game/game.h"
#include "game/world.h"

namespace {

constexpr int kTrailOffsetX = 90;

int moveTruncated(int position, float step)
{
    return static_cast<int>(static_cast<float>(position) + step);
}

// The ship sheet is stacked Climbing, Level, Diving; the trail sheet keeps the
// same order in its rows.
int tiltRow(PlayerFacing facing)
{
    switch (facing) {
    case PlayerFacing::Climbing: return 0;
    case PlayerFacing::Level: return 1;
    case PlayerFacing::Diving: return 2;
    }
    return 1;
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

    dx = horizontalStep;
    // The bounds are tested before the move, so a step may overshoot them.
    if ((horizontalStep > 0 && x < kShipRightBound - width) || (horizontalStep < 0 && x > kShipLeftBound)) {
        x = moveTruncated(x, horizontalStep);
    }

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

void drawPlayer(const Game& game)
{
    const Player& player = *game.player;
    const int row = tiltRow(player.facing);
    const bool pushedRight = static_cast<int>(player.dx) > 0;

    // Rows 3 to 5 of the trail sheet repeat the three tilts for a ship pushed right.
    const int trailRow = row + (pushedRight ? kShipTilts : 0);
    const SDL_Rect trailSource{kShipTrailCell * player.frame, trailRow * kShipTrailCell, kShipTrailCell, kShipTrailCell};
    const SDL_Rect trailDestination{player.x - kTrailOffsetX, player.y, player.width, player.height};
    copyCell(game.renderer, player.trailTexture, game.ink.shipTrail, player.frame, trailRow, trailSource,
             trailDestination);

    const SDL_Rect shipSource{0, row * player.height, player.width, player.height};
    const SDL_Rect shipDestination{player.x, player.y, player.width, player.height};
    copyCell(game.renderer, player.texture, game.ink.ship, 0, row, shipSource, shipDestination);
}
