// The sky and the ground: the star, the planet, the four background layers,
// and the test card.

#pragma once

#include "drawing.h"

namespace images {

Canvas drawStar();
Canvas drawPlanet();
Canvas drawTestCard();
Canvas drawFarMountains();
Canvas drawMesas();
Canvas drawForestHills();
Canvas drawFrontRocks();

} // namespace images
