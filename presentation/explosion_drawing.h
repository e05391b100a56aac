/*
 * Declares the drawing pass for the game's running explosions.
 */
#pragma once

struct Drawing;
struct Game;

void drawExplosions(const Game& game, const Drawing& drawing);
