// The player's ship, its trail, the three enemy kinds, their trail and the boss.

#pragma once

#include "drawing.h"

namespace images {

enum Tilt { TiltClimbing, TiltLevel, TiltDiving };

Canvas drawPlayerShip(Tilt tilt);
Canvas drawPlayerTrail();
Canvas drawPatroller();
Canvas drawWeaver();
Canvas drawChaser();
Canvas drawEnemyTrail();
Canvas drawBoss();

} // namespace images
