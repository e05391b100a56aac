#pragma once

struct Game;

// The console line that every destroyed shot leaves, here or in a collision.
void reportProjectileDeleted();

// Turns an owed Space press into a shot while the ship has power to spend.
void fireShot(Game& game);
// Times, animates, moves and discards the shots of both sides.
void moveProjectiles(Game& game, float ms);
