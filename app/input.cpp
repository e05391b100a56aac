#include "app/input.h"

#include "game/phase.h"
#include "app/platform.h"
#include "app/restart.h"
#include "game/game.h"

#include <initializer_list>

namespace {

// How far the left stick must lean before it counts as a held direction: a
// resting stick never sits exactly at its centre.
constexpr Sint16 kStickDeadZone = 8000;

// Each direction's flag, and the direction an arrow key holds.
bool& heldFlagFor(Game& game, unsigned direction)
{
    switch (direction) {
    case kHoldLeft: return game.leftHeld;
    case kHoldRight: return game.rightHeld;
    case kHoldUp: return game.upHeld;
    default: return game.downHeld;
    }
}

unsigned directionOfKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LEFT: return kHoldLeft;
    case SDLK_RIGHT: return kHoldRight;
    case SDLK_UP: return kHoldUp;
    case SDLK_DOWN: return kHoldDown;
    default: return 0;
    }
}

unsigned heldByAnySource(const HeldDirections& sources)
{
    unsigned held = sources.keyboard;
    for (const ControllerDirections& controller : sources.controllers) held |= controller.dpad | controller.stick;
    return held;
}

// Sets the flags of `directions` from the sources, and leaves the others:
// a flag changes only when a source of its own direction does.
void refreshHeldFlags(Game& game, unsigned directions)
{
    const unsigned held = heldByAnySource(game.heldBy);
    for (const unsigned direction : {kHoldLeft, kHoldRight, kHoldUp, kHoldDown}) {
        if (directions & direction) heldFlagFor(game, direction) = (held & direction) != 0;
    }
}

// One source now holds `now`: the directions it took or let go follow.
void holdDirections(Game& game, unsigned& source, unsigned now)
{
    const unsigned changed = source ^ now;
    source = now;
    refreshHeldFlags(game, changed);
}

void handleKeyDown(Game& game, SDL_Keycode key)
{
    // Key repeats count as presses: holding Space fires at the repeat rate.
    if (key == SDLK_ESCAPE) {
        game.quitRequested = true;
    } else if (key == SDLK_SPACE) {
        if (!game.player->alive()) restart(game);
        game.fireRequested = true;
    } else if (const unsigned direction = directionOfKey(key)) {
        game.heldBy.keyboard |= direction;
        refreshHeldFlags(game, direction);
    }
}

void handleKeyUp(Game& game, SDL_Keycode key)
{
    const unsigned direction = directionOfKey(key);
    game.heldBy.keyboard &= ~direction;
    refreshHeldFlags(game, direction);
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

// A controller's buttons stand in for keys; its d-pad and stick are sources
// of held directions of their own.
SDL_Keycode keyForButton(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START: return SDLK_SPACE;
    case SDL_CONTROLLER_BUTTON_BACK: return SDLK_ESCAPE;
    default: return SDLK_UNKNOWN;
    }
}

unsigned directionOfButton(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kHoldLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kHoldRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kHoldUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kHoldDown;
    default: return 0;
    }
}

// The controller's slot; a controller holding nothing yet takes a free one,
// and gets none when every slot is taken.
ControllerDirections* slotFor(HeldDirections& sources, SDL_JoystickID id)
{
    ControllerDirections* free = nullptr;
    for (ControllerDirections& controller : sources.controllers) {
        const bool holding = (controller.dpad | controller.stick) != 0;
        if (holding && controller.id == id) return &controller;
        if (!holding && !free) free = &controller;
    }
    if (free) free->id = id;
    return free;
}

void handleButton(Game& game, const SDL_ControllerButtonEvent& event)
{
    const bool pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
    if (const unsigned direction = directionOfButton(event.button)) {
        ControllerDirections* controller = slotFor(game.heldBy, event.which);
        if (!controller) return;
        holdDirections(game, controller->dpad, pressed ? controller->dpad | direction : controller->dpad & ~direction);
    } else if (pressed) {
        handleKeyDown(game, keyForButton(event.button));
    }
}

// The left stick holds one direction per axis while it leans past the dead
// zone that way. Moves within one zone change nothing.
void handleStick(Game& game, const SDL_ControllerAxisEvent& event)
{
    unsigned negative;
    unsigned positive;
    if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        negative = kHoldLeft;
        positive = kHoldRight;
    } else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        negative = kHoldUp;
        positive = kHoldDown;
    } else {
        return;
    }
    unsigned leaning = 0;
    if (event.value < -kStickDeadZone) leaning = negative;
    if (event.value > kStickDeadZone) leaning = positive;
    ControllerDirections* controller = slotFor(game.heldBy, event.which);
    if (!controller) return;
    holdDirections(game, controller->stick, (controller->stick & ~(negative | positive)) | leaning);
}

// An unplugged controller lets go of every direction it held, in every phase.
// On the start screen its release is lost, as a key's would be: its flags
// keep their values until their directions are pressed or released in play.
void forgetController(Game& game, SDL_JoystickID id, bool startScreen)
{
    for (ControllerDirections& controller : game.heldBy.controllers) {
        const unsigned held = controller.dpad | controller.stick;
        if (held == 0 || controller.id != id) continue;
        controller = ControllerDirections{};
        if (!startScreen) refreshHeldFlags(game, held);
    }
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
            toggleFullscreen(thePlatform.window);
            continue;
        }
        // Plugging and unplugging are handled in every phase, so a controller
        // plugged in before start or on the start screen works in play.
        if (event.type == SDL_CONTROLLERDEVICEADDED) {
            openController(event.cdevice.which);
            continue;
        }
        if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
            closeController(event.cdevice.which);
            forgetController(game, event.cdevice.which, startScreen);
            continue;
        }
        // Key and controller events during the start screen are lost,
        // releases included.
        if (startScreen) continue;
        switch (event.type) {
        case SDL_KEYDOWN: handleKeyDown(game, event.key.keysym.sym); break;
        case SDL_KEYUP: handleKeyUp(game, event.key.keysym.sym); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: handleButton(game, event.cbutton); break;
        case SDL_CONTROLLERAXISMOTION: handleStick(game, event.caxis); break;
        default: break;
        }
    }
}
