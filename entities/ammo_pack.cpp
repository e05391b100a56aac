#include "entities/ammo_pack.h"

#include "core/pacing.h"

namespace {

constexpr int kSteerDeadBand = 10;

} // namespace

AmmoPack::AmmoPack(int left, int top, SDL_Texture* sheet) : x(left), y(top), texture(sheet) {}

void AmmoPack::update(float frameMs, int playerX, int playerY)
{
    moveTimer += frameMs;
    animTimer += frameMs;
    stepAnimation(animTimer, frame, lastFrame + 1);
    if (!takePeriod(moveTimer, kMovementTickMs)) return;

    dx = -speed;
    dy = 0;
    // Top edges are compared, so a pack settles level with the ship's top.
    if (x > playerX) {
        if (y > playerY + kSteerDeadBand) {
            dy = -speed;
        } else if (y < playerY - kSteerDeadBand) {
            dy = speed;
        }
    }
    x += dx;
    y += dy;

    // A pack that has drifted wholly past the left edge can never be reached.
    if (x < -width) collected = true;
}
