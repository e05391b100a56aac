#pragma once

struct Drawing;
struct Game;

void reportAmmoPackDestroyed();

void updateAmmoPacks(Game& game, float frameMs);
void drawAmmoPacks(const Game& game, const Drawing& drawing);
