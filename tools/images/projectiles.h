// The player's shot and the enemies' shot.

#pragma once

#include "drawing.h"

namespace images {

Canvas drawPlayerShots();

// The enemies' shot is read through a 64x16 window that moves 16 pixels per
// frame and is squeezed into 32x32, so it is drawn at a quarter of its width
// (one art pixel is four image pixels across and one down) and stretched out
// afterwards. Each window shows a comet of beads shrinking to the right;
// later windows start further down the chain, so the head pulses from frame
// to frame.
constexpr int kEnemyShotStretchX = 4;
Canvas drawEnemyShot();

} // namespace images
