#include "gameplay/ammo_pack.h"

#include "core/console.h"
#include "core/list.h"
#include "entities/ammo_pack.h"
#include "game/game.h"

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
