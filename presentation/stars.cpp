#include "presentation/stars.h"

#include "entities/star.h"
#include "game/game.h"
#include "presentation/background.h"
#include "render/drawing.h"

void drawStars(const Game& game, const Drawing& drawing)
{
    const SDL_Rect planet{game.planetX, kPlanetY, kPlanetSize, kPlanetSize};
    if (!hiddenBehindBackground(game, drawing, planet)) {
        drawImage(game.renderer, game.planetTexture, drawing.ink.planet, planet);
    }

    for (const auto& star : game.starField) {
        // Every star is one pixel of the sheet stretched to its size. Each
        // copy has a cost of its own, and the stars behind the background's
        // opaque rows would never show.
        const SDL_Rect source{star->frame, 0, 1, 1};
        const SDL_Rect destination{star->x, star->y, star->width, star->height};
        if (hiddenBehindBackground(game, drawing, destination)) continue;
        SDL_RenderCopy(game.renderer, star->texture, &source, &destination);
    }
}
