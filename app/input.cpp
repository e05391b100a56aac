#include "app/input.h"

#include "game/phase.h"
#include "app/platform.h"
#include "app/restart.h"
#include "game/game.h"

#include <cstdint>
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
    for (const ControllerHold& controller : sources.controllers) held |= controller.dpad | controller.stick;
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

// The fire buttons, one bit each while held.
unsigned fireBitOfButton(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return 1u << 0;
    case SDL_CONTROLLER_BUTTON_START: return 1u << 1;
    default: return 0;
    }
}

constexpr std::uint64_t kMsPerSecond = 1000;

// The repeats a fire button held for `heldMs` has made so far.
std::uint32_t fireRepeatsDue(std::uint32_t heldMs)
{
    if (heldMs < kFireRepeatDelayMs) return 0;
    return static_cast<std::uint32_t>(1 + (heldMs - kFireRepeatDelayMs) * kFireRepeatsPerSecond / kMsPerSecond);
}

bool holdsAnything(const ControllerHold& controller) { return (controller.dpad | controller.stick | controller.fire) != 0; }

// The controller's slot; a controller holding nothing yet takes a free one,
// and gets none when every slot is taken.
ControllerHold* slotFor(HeldDirections& sources, SDL_JoystickID id)
{
    ControllerHold* free = nullptr;
    for (ControllerHold& controller : sources.controllers) {
        const bool holding = holdsAnything(controller);
        if (holding && controller.id == id) return &controller;
        if (!holding && !free) free = &controller;
    }
    if (free) free->id = id;
    return free;
}

// A fire button's press starts its repeats afresh; they go on while any fire
// button of that controller stays down.
void holdFire(Game& game, SDL_JoystickID id, unsigned button, bool pressed)
{
    ControllerHold* controller = slotFor(game.heldBy, id);
    if (!controller) return;
    if (!pressed) {
        controller->fire &= ~button;
        return;
    }
    controller->fire |= button;
    controller->firePressedMs = game.currentTicks;
    controller->fireRepeats = 0;
}

// Fire buttons are followed in every phase, so that a release on the start
// screen stops their repeats; their presses, like every other button's and
// the d-pad's, count in play only.
void handleButton(Game& game, const SDL_ControllerButtonEvent& event, bool startScreen)
{
    const bool pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
    if (const unsigned fire = fireBitOfButton(event.button)) holdFire(game, event.which, fire, pressed);
    if (startScreen) return;
    if (const unsigned direction = directionOfButton(event.button)) {
        ControllerHold* controller = slotFor(game.heldBy, event.which);
        if (!controller) return;
        holdDirections(game, controller->dpad, pressed ? controller->dpad | direction : controller->dpad & ~direction);
    } else if (pressed) {
        handleKeyDown(game, keyForButton(event.button));
    }
}

// Each controller's held fire makes at most one press a frame: repeats that
// fell due together count once, as key repeats within one frame owe one shot.
void repeatHeldFire(Game& game, bool startScreen)
{
    for (ControllerHold& controller : game.heldBy.controllers) {
        if (controller.fire == 0) continue;
        const std::uint32_t due = fireRepeatsDue(game.currentTicks - controller.firePressedMs);
        if (due <= controller.fireRepeats) continue;
        controller.fireRepeats = due;
        if (!startScreen) handleKeyDown(game, SDLK_SPACE);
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
    ControllerHold* controller = slotFor(game.heldBy, event.which);
    if (!controller) return;
    holdDirections(game, controller->stick, (controller->stick & ~(negative | positive)) | leaning);
}

#ifdef __EMSCRIPTEN__
// SDL's browser joysticks take the first reading of each axis that differs
// from the pad's state when plugged in as where that axis rests, and send no
// event for it: the first lean of a stick, and its return to the centre,
// would go unheard. The value SDL keeps is right all the same, so in play
// each open controller's stick is read every frame as well.
void followSticks(Game& game)
{
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(id);
        if (controller == nullptr) continue;
        for (const SDL_GameControllerAxis axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY}) {
            SDL_ControllerAxisEvent reading{};
            reading.which = id;
            reading.axis = static_cast<Uint8>(axis);
            reading.value = SDL_GameControllerGetAxis(controller, axis);
            handleStick(game, reading);
        }
    }
}
#endif

// An unplugged controller lets go of everything it held, in every phase: no
// one is left to release it. Its last releases may have come on the start
// screen, which loses them.
void forgetController(Game& game, SDL_JoystickID id)
{
    for (ControllerHold& controller : game.heldBy.controllers) {
        if (!holdsAnything(controller) || controller.id != id) continue;
        const unsigned held = controller.dpad | controller.stick;
        controller = ControllerHold{};
        refreshHeldFlags(game, held);
    }
}

// Only a controller the game holds open is heard: what arrives from one
// already unplugged counts for nothing.
bool isOpenController(SDL_JoystickID id) { return SDL_GameControllerFromInstanceID(id) != nullptr; }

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
            forgetController(game, event.cdevice.which);
            continue;
        }
        if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP) {
            if (isOpenController(event.cbutton.which)) handleButton(game, event.cbutton, startScreen);
            continue;
        }
        // Key and stick events during the start screen are lost, releases
        // included.
        if (startScreen) continue;
        switch (event.type) {
        case SDL_KEYDOWN: handleKeyDown(game, event.key.keysym.sym); break;
        case SDL_KEYUP: handleKeyUp(game, event.key.keysym.sym); break;
        case SDL_CONTROLLERAXISMOTION:
            if (isOpenController(event.caxis.which)) handleStick(game, event.caxis);
            break;
        default: break;
        }
    }
    repeatHeldFire(game, startScreen);
#ifdef __EMSCRIPTEN__
    if (!startScreen) followSticks(game);
#endif
}
