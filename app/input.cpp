#include "app/input.h"

#include "game/phase.h"
#include "app/platform.h"
#include "app/restart.h"
#include "game/game.h"

namespace {

// How far the left stick must lean before it counts as a held direction: a
// resting stick never sits exactly at its centre.
constexpr Sint16 kStickDeadZone = 8000;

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

// F11, or Enter with Alt, switches between the window and the whole screen.
// A held key's repeats would make the screen flicker, so they are ignored.
bool isFullscreenToggle(const SDL_KeyboardEvent& key)
{
    if (key.repeat != 0) return false;
    if (key.keysym.sym == SDLK_F11) return true;
    const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    return enter && (key.keysym.mod & KMOD_ALT) != 0;
}

// A controller stands in for the keyboard: each of its inputs is one key.
// Directions are held as one bit per arrow key, in the order of this table.
constexpr SDL_Keycode kArrowKeys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};

unsigned arrowBit(SDL_Keycode key)
{
    for (unsigned i = 0; i < 4; ++i) {
        if (kArrowKeys[i] == key) return 1u << i;
    }
    return 0;
}

SDL_Keycode keyForButton(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return SDLK_SPACE;
    case SDL_CONTROLLER_BUTTON_START: return SDLK_ESCAPE;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return SDLK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return SDLK_RIGHT;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return SDLK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return SDLK_DOWN;
    default: return SDLK_UNKNOWN;
    }
}

void handleButton(Game& game, const SDL_ControllerButtonEvent& event)
{
    const SDL_Keycode key = keyForButton(event.button);
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        game.dpadHeld |= arrowBit(key);
        handleKeyDown(game, key);
    } else {
        game.dpadHeld &= ~arrowBit(key);
        handleKeyUp(game, key);
    }
}

// Releases the arrows in `from` that are not in `to`, then presses the arrows
// in `to` that were not in `from`.
void moveHeldArrows(Game& game, unsigned from, unsigned to)
{
    for (unsigned i = 0; i < 4; ++i) {
        const unsigned bit = 1u << i;
        if ((from & bit) && !(to & bit)) handleKeyUp(game, kArrowKeys[i]);
    }
    for (unsigned i = 0; i < 4; ++i) {
        const unsigned bit = 1u << i;
        if ((to & bit) && !(from & bit)) handleKeyDown(game, kArrowKeys[i]);
    }
}

// The left stick is a held direction per axis: leaning past the dead zone
// presses that way's arrow, coming back releases it. Moves within one zone
// change nothing, so a resting stick never releases a key held on the board.
void handleStick(Game& game, const SDL_ControllerAxisEvent& event)
{
    SDL_Keycode negative;
    SDL_Keycode positive;
    if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        negative = SDLK_LEFT;
        positive = SDLK_RIGHT;
    } else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        negative = SDLK_UP;
        positive = SDLK_DOWN;
    } else {
        return;
    }
    const unsigned axisBits = arrowBit(negative) | arrowBit(positive);
    unsigned leaning = 0;
    if (event.value < -kStickDeadZone) leaning = arrowBit(negative);
    if (event.value > kStickDeadZone) leaning = arrowBit(positive);
    const unsigned before = game.stickHeld;
    game.stickHeld = (before & ~axisBits) | leaning;
    moveHeldArrows(game, before & axisBits, leaning);
}

// An unplugged controller lets go of every direction it held.
void releaseController(Game& game)
{
    moveHeldArrows(game, game.dpadHeld | game.stickHeld, 0);
    game.dpadHeld = 0;
    game.stickHeld = 0;
}

void openController(int deviceIndex) { SDL_GameControllerOpen(deviceIndex); }

void closeController(SDL_JoystickID instance) { SDL_GameControllerClose(SDL_GameControllerFromInstanceID(instance)); }

} // namespace

void pollInput(Game& game)
{
    const bool startScreen = inStartScreen(game);
    while (SDL_PollEvent(&game.event)) {
        const SDL_Event& event = game.event;
        if (event.type == SDL_QUIT) {
            game.quitRequested = true;
            continue;
        }
        // Window management, not play: it works on the start screen too.
        if (event.type == SDL_KEYDOWN && isFullscreenToggle(event.key)) {
            toggleFullscreen(thePlatform.window, thePlatform.renderer);
            continue;
        }
        // Plugging and unplugging are handled in every phase, so a controller
        // plugged in before start or on the start screen works in play.
        if (event.type == SDL_CONTROLLERDEVICEADDED) {
            openController(event.cdevice.which);
            continue;
        }
        if (event.type == SDL_CONTROLLERDEVICEREMOVED) closeController(event.cdevice.which);
        // Key and controller events during the start screen are lost,
        // releases included; so is the release an unplugged controller owes.
        if (startScreen) continue;
        switch (event.type) {
        case SDL_KEYDOWN: handleKeyDown(game, event.key.keysym.sym); break;
        case SDL_KEYUP: handleKeyUp(game, event.key.keysym.sym); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: handleButton(game, event.cbutton); break;
        case SDL_CONTROLLERAXISMOTION: handleStick(game, event.caxis); break;
        case SDL_CONTROLLERDEVICEREMOVED: releaseController(game); break;
        default: break;
        }
    }
}
