#include "presentation/hud.h"

#include "core/picture_size.h"
#include "entities/player.h"
#include "game/assets.h"
#include "game/game.h"
#include "render/drawing.h"

#include <cstdio>

namespace {

constexpr int kScoreLeft = 1060;
constexpr int kScoreTop = 70;
constexpr int kPromptTop = 300;
constexpr int kPromptCentreX = kPictureWidth / 2;

// Texts are rendered afresh each frame; nothing is cached between frames.
void drawText(const Game& game, TTF_Font* font, const char* text, int left, int top, int width, int height)
{
    SDL_Surface* surface = TTF_RenderText_Solid(font, text, game.textColor);
    // An empty font slot was reported when it failed to open; a font that
    // opened yet cannot render (a damaged file) is reported here.
    if (surface == nullptr && font != nullptr) reportTextFailure(kFontPath, TTF_GetError());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(game.renderer, surface);
    SDL_FreeSurface(surface);
    const SDL_Rect destination{left, top, width, height};
    SDL_RenderCopy(game.renderer, texture, nullptr, &destination);
    SDL_DestroyTexture(texture);
}

void drawScore(const Game& game)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", game.score);
    int width = 0;
    int height = 0;
    TTF_SizeText(game.scoreFont, text, &width, &height);
    drawText(game, game.scoreFont, text, kScoreLeft, kScoreTop, width, height);
}

void drawRestartPrompt(const Game& game)
{
    int width = 0;
    int height = 0;
    TTF_SizeText(game.promptFont, kRestartPrompt, &width, &height);
    drawText(game, game.promptFont, kRestartPrompt, kPromptCentreX - width / 2, kPromptTop, width, height);
}

} // namespace

void drawHud(const Game& game, const Drawing& drawing)
{
    const SceneInk& ink = drawing.ink;
    drawGauge(game.renderer, ink.powerTicks, game.powerTickTexture, ink.powerTick, kTickLeft, kTickTop,
              game.player->power);
    // The frame picture is stretched over the whole window but inked on a few
    // strips only: just those are copied.
    drawImage(game.renderer, game.hudTexture, ink.hud, SDL_Rect{0, 0, kPictureWidth, kPictureHeight});
    drawScore(game);
    if (game.player->power < 1) drawRestartPrompt(game);
}
