// The pictures drawn over the scene (the HUD, its gauge ticks, the start
// screen) and the game's icon.

#pragma once

#include "drawing.h"
#include "lettering.h"

namespace images {

Canvas drawHud();
Canvas drawPowerTick();
Canvas drawEnemyPowerTick();
Canvas drawStartScreen(const FontSet& fonts, const Canvas& playerShip, const Canvas& patroller);
Canvas drawIcon(const Canvas& climbingShip);

} // namespace images
