#include "gameplay/ammo_pack.h"

#include "core/console.h"
#include "core/list.h"
#include "entities/ammo_pack.h"
#include "game/game.h"
#include "render/drawing.h"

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

void drawAmmoPacks(const Game& game, const Drawing& drawing)
{
    for (const auto& pack : game.ammoPacks) {
        const SDL_Rect place{pack->x, pack->y, pack->width, pack->height};
        drawCell(game.renderer, pack->texture, drawing.ink.ammoPack, pack->frame, 0, place);
    }
}
