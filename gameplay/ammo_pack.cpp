#include "gameplay/ammo_pack.h"

#include "game/console.h"
#include "game/game.h"
#include "game/world.h"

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

void reportAmmoPackDestroyed() { printLine("Destroy ammo pack"); }

void updateAmmoPacks(Game& game, float frameMs)
{
    List<AmmoPack>& packs = game.ammoPacks;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        // The wreck's last position still draws packs after the ship is lost.
        packs[i]->update(frameMs, game.player->x, game.player->y);
        if (packs[i]->collected) {
            reportAmmoPackDestroyed();
            removeAt(packs, i);
        }
    }
}

void drawAmmoPacks(const Game& game)
{
    for (const auto& pack : game.ammoPacks) {
        const SDL_Rect source{kAmmoPackSheet.strideX * pack->frame, 0, kAmmoPackSheet.cellWidth,
                              kAmmoPackSheet.cellHeight};
        const SDL_Rect destination{pack->x, pack->y, pack->width, pack->height};
        copyCell(game.renderer, pack->texture, game.ink.ammoPack, pack->frame, 0, source, destination);
    }
}
