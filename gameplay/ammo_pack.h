/*
 * Declares the ammo packs' frame update and their shared destruction message.
 */
#pragma once

struct Game;

void reportAmmoPackDestroyed();

void updateAmmoPacks(Game& game, float frameMs);
