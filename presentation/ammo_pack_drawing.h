/*
 * Declares the drawing pass for the game's ammo packs.
 */
#pragma once

struct Drawing;
struct Game;

void drawAmmoPacks(const Game& game, const Drawing& drawing);
