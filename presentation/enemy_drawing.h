#pragma once

struct Drawing;
struct Game;

// Each enemy with its trail and, under it, its gauge of hit points.
void drawEnemies(const Game& game, const Drawing& drawing);
