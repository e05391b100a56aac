#pragma once

struct Game;

// A fresh ship, score and wave count after a loss, back through the start
// screen. Almost everything else stays as it was, the rest of the wave included.
void restart(Game& game);
