/*
 * Hands the game's background layers and their measured ink to the shared layer routines, for
 * drawing and for testing what they cover.
 */
#include "presentation/background.h"

#include "game/game.h"
#include "render/drawing.h"

bool hiddenBehindBackground(const Game& game, const Drawing& drawing, const SDL_Rect& rect)
{
    return hiddenBehindLayers(game.backgroundLayers, drawing.ink.backgroundLayers, rect);
}

void drawBackground(const Game& game, const Drawing& drawing)
{
    drawLayers(game.renderer, game.backgroundLayers, drawing.ink.backgroundLayers);
}
