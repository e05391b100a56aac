#include "app/input.h"

#include "app/frame_step.h"
#include "app/restart.h"
#include "game/game.h"

namespace {

// Held flags are levels: set by the press, cleared by the release.
bool* heldFlagFor(Game& game, SDL_Keycode key)
{
    switch (key) {
    case SDLK_LEFT: return &game.leftHeld;
    case SDLK_RIGHT: return &game.rightHeld;
    case SDLK_UP: return &game.upHeld;
    case SDLK_DOWN: return &game.downHeld;
    default: return nullptr;
    }
}

void handleKeyDown(Game& game, SDL_Keycode key)
{
    // Key repeats count as presses: holding Space fires at the repeat rate.
    if (key == SDLK_ESCAPE) {
        game.quitRequested = true;
    } else if (key == SDLK_SPACE) {
        if (!game.player->alive()) restart(game);
        game.fireRequested = true;
    } else if (bool* held = heldFlagFor(game, key)) {
        *held = true;
    }
}

void handleKeyUp(Game& game, SDL_Keycode key)
{
    if (bool* held = heldFlagFor(game, key)) *held = false;
}

} // namespace

void pollInput(Game& game)
{
    const bool startScreen = inStartScreen(game);
    while (SDL_PollEvent(&game.event)) {
        if (game.event.type == SDL_QUIT) {
            game.quitRequested = true;
        } else if (startScreen) {
            // Key events during the start screen are lost, releases included.
            continue;
        } else if (game.event.type == SDL_KEYDOWN) {
            handleKeyDown(game, game.event.key.keysym.sym);
        } else if (game.event.type == SDL_KEYUP) {
            handleKeyUp(game, game.event.key.keysym.sym);
        }
    }
}
