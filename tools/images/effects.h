// The explosion and the ammo pack a wreck leaves.

#pragma once

#include "drawing.h"

namespace images {

Canvas drawExplosion();
Canvas drawAmmoPack();

} // namespace images
