#include "tests/test_support.h"

#include "app/input.h"
#include "app/platform.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kFirstPlayTicks = 5000;

enum Flag : unsigned { None = 0, Quit = 1, Up = 2, Down = 4, Left = 8, Right = 16, Fire = 32 };

unsigned flagsOf(const Game& game)
{
    return (game.quitRequested ? Quit : None) | (game.upHeld ? Up : None) | (game.downHeld ? Down : None) |
           (game.leftHeld ? Left : None) | (game.rightHeld ? Right : None) | (game.fireRequested ? Fire : None);
}

// One input as a controller or the keyboard sends it, pushed on SDL's queue.
struct Input {
    enum Kind { ButtonDown, ButtonUp, Axis, Unplug, KeyDown, KeyUp } kind;
    int code; // button, axis or key
    int value = 0; // axis position, or key modifiers
};

void push(const Input& input)
{
    SDL_Event event{};
    switch (input.kind) {
    case Input::ButtonDown:
    case Input::ButtonUp:
        event.type = input.kind == Input::ButtonDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.button = static_cast<Uint8>(input.code);
        event.cbutton.state = input.kind == Input::ButtonDown ? SDL_PRESSED : SDL_RELEASED;
        break;
    case Input::Axis:
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.axis = static_cast<Uint8>(input.code);
        event.caxis.value = static_cast<Sint16>(input.value);
        break;
    case Input::Unplug:
        event.type = SDL_CONTROLLERDEVICEREMOVED;
        event.cdevice.which = 0;
        break;
    case Input::KeyDown:
    case Input::KeyUp:
        pushKey(input.kind == Input::KeyDown ? SDL_KEYDOWN : SDL_KEYUP, input.code);
        return;
    }
    SDL_PushEvent(&event);
}

Input button(int code) { return {Input::ButtonDown, code}; }
Input release(int code) { return {Input::ButtonUp, code}; }
Input stickX(int value) { return {Input::Axis, SDL_CONTROLLER_AXIS_LEFTX, value}; }
Input stickY(int value) { return {Input::Axis, SDL_CONTROLLER_AXIS_LEFTY, value}; }

struct InputFixture : HeadlessGame {
    InputFixture() { drainEvents(); }
    void poll(std::initializer_list<Input> inputs)
    {
        for (const Input& input : inputs) push(input);
        pollInput(*game);
    }
};

TEST(ControllerInput, ActsLikeTheKeysInPlay)
{
    struct Row {
        const char* name;
        std::vector<Input> inputs;
        unsigned after;
    };
    const Row rows[] = {
        {"A fires", {button(SDL_CONTROLLER_BUTTON_A)}, Fire},
        {"A released keeps the owed shot", {button(SDL_CONTROLLER_BUTTON_A), release(SDL_CONTROLLER_BUTTON_A)}, Fire},
        {"Start quits", {button(SDL_CONTROLLER_BUTTON_START)}, Quit},
        {"other buttons do nothing", {button(SDL_CONTROLLER_BUTTON_B), button(SDL_CONTROLLER_BUTTON_BACK)}, None},
        {"d-pad holds",
         {button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
          button(SDL_CONTROLLER_BUTTON_DPAD_UP), button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)},
         Left | Right | Up | Down},
        {"d-pad release lets go",
         {button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), button(SDL_CONTROLLER_BUTTON_DPAD_UP),
          release(SDL_CONTROLLER_BUTTON_DPAD_LEFT)},
         Up},
        {"stick left", {stickX(-20000)}, Left},
        {"stick right", {stickX(20000)}, Right},
        {"stick up", {stickY(-32768)}, Up},
        {"stick down", {stickY(32767)}, Down},
        {"stick diagonal", {stickX(20000), stickY(-20000)}, Right | Up},
        {"dead zone edge is still centre", {stickX(8000), stickY(-8000)}, None},
        {"just past the dead zone", {stickX(8001), stickY(-8001)}, Right | Up},
        {"stick back to centre releases", {stickX(-20000), stickX(100)}, None},
        {"stick across the centre", {stickX(-20000), stickX(20000)}, Right},
        {"one axis back keeps the other", {stickX(-20000), stickY(20000), stickY(0)}, Left},
        {"a resting stick keeps an arrow key held", {{Input::KeyDown, SDLK_LEFT}, stickX(3000), stickX(-3000)}, Left},
        {"the right stick and triggers do nothing",
         {{Input::Axis, SDL_CONTROLLER_AXIS_RIGHTX, -30000}, {Input::Axis, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000}},
         None},
        {"unplugging releases the d-pad and the stick",
         {button(SDL_CONTROLLER_BUTTON_DPAD_UP), stickX(-20000), {Input::Unplug, 0}},
         None},
        {"unplugging leaves the keyboard's arrows held",
         {{Input::KeyDown, SDLK_RIGHT}, button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), {Input::Unplug, 0}},
         Right},
        {"unplugging keeps the owed shot", {button(SDL_CONTROLLER_BUTTON_A), {Input::Unplug, 0}}, Fire},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InputFixture fixture;
        Game& game = *fixture.game;
        game.elapsedMs = 5000.0f;
        for (const Input& input : row.inputs) push(input);
        pollInput(game);
        EXPECT_EQ(flagsOf(game), row.after);
        EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    }
}

TEST(ControllerInput, SteersTheShipExactlyAsTheArrowKeys)
{
    // Two games played the same way, one with the keys, one with the stick.
    InputFixture keys;
    InputFixture pad;
    stepFrameAt(*keys.game, kFirstPlayTicks);
    stepFrameAt(*pad.game, kFirstPlayTicks);
    pushKey(SDL_KEYDOWN, SDLK_RIGHT);
    pushKey(SDL_KEYDOWN, SDLK_DOWN);
    stepFrameAt(*keys.game, kFirstPlayTicks + 17);
    push(stickX(30000));
    push(stickY(30000));
    stepFrameAt(*pad.game, kFirstPlayTicks + 17);
    for (std::uint32_t ticks = kFirstPlayTicks + 34; ticks < kFirstPlayTicks + 400; ticks += 17) {
        stepFrameAt(*keys.game, ticks);
        stepFrameAt(*pad.game, ticks);
    }
    EXPECT_GT(pad.game->player->x, 100);
    EXPECT_GT(pad.game->player->y, 200);
    EXPECT_EQ(pad.game->player->x, keys.game->player->x);
    EXPECT_EQ(pad.game->player->y, keys.game->player->y);
    EXPECT_EQ(pad.game->player->facing, keys.game->player->facing);
}

TEST(ControllerInput, AOnALostShipRestartsLikeSpace)
{
    InputFixture fixture;
    Game& game = *fixture.game;
    game.elapsedMs = 9000.0f;
    game.score = 4560;
    game.player->power = 0;
    fixture.poll({button(SDL_CONTROLLER_BUTTON_A)});
    EXPECT_EQ(game.player->power, 10);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.elapsedMs, 0.0f);
    EXPECT_TRUE(game.fireRequested);
}

TEST(ControllerInput, StartScreenLosesControllerInputLikeKeys)
{
    InputFixture fixture;
    Game& game = *fixture.game;
    game.player->power = -1;
    fixture.poll({button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), button(SDL_CONTROLLER_BUTTON_A),
                  button(SDL_CONTROLLER_BUTTON_START), stickY(-30000)});
    EXPECT_EQ(flagsOf(game), unsigned{None});
    EXPECT_EQ(game.player->power, -1);

    // Held in play, then unplugged on the next start screen: that release is
    // lost too, as a key's release would be.
    game.elapsedMs = 5000.0f;
    fixture.poll({stickX(-30000)});
    EXPECT_EQ(flagsOf(game), unsigned{Left});
    game.elapsedMs = 0.0f;
    fixture.poll({{Input::Unplug, 0}});
    EXPECT_EQ(flagsOf(game), unsigned{Left});
}

// A controller plugged in for real: SDL's virtual joystick, which SDL maps
// as a game controller and announces with its own events.
TEST(ControllerInput, APluggedInControllerIsOpenedAndItsUnplugReleases)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    InputFixture fixture;
    Game& game = *fixture.game;
    game.elapsedMs = 5000.0f;

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device);
    pollInput(game);
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(instance);
    ASSERT_NE(controller, nullptr) << "the game did not open the controller";

    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 30000);
    SDL_GameControllerUpdate();
    pollInput(game);
    EXPECT_EQ(flagsOf(game), unsigned{Fire | Down});

    SDL_JoystickDetachVirtual(device);
    pollInput(game);
    EXPECT_EQ(flagsOf(game), unsigned{Fire});
    EXPECT_EQ(SDL_GameControllerFromInstanceID(instance), nullptr);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    drainEvents();
}

// The game's window and a renderer on it, as start-up leaves them.
struct WindowFixture : InputFixture {
    WindowFixture()
    {
        thePlatform.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              kWindowWidth, kWindowHeight, SDL_WINDOW_SHOWN);
        thePlatform.renderer = SDL_CreateRenderer(thePlatform.window, -1, SDL_RENDERER_SOFTWARE);
        drainEvents();
    }
    ~WindowFixture()
    {
        SDL_DestroyRenderer(thePlatform.renderer);
        SDL_DestroyWindow(thePlatform.window);
        thePlatform = Platform{};
        drainEvents();
    }
    bool fullscreen() const
    {
        return (SDL_GetWindowFlags(thePlatform.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
};

void pushKeyWith(SDL_Keycode key, Uint16 modifiers, Uint8 repeat = 0)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}

TEST(Fullscreen, KeyCombosToggleInEveryPhase)
{
    struct Row {
        const char* name;
        SDL_Keycode key;
        Uint16 modifiers;
        Uint8 repeat;
        bool toggles;
    };
    const Row rows[] = {
        {"F11", SDLK_F11, KMOD_NONE, 0, true},
        {"F11 with Shift", SDLK_F11, KMOD_LSHIFT, 0, true},
        {"left Alt and Enter", SDLK_RETURN, KMOD_LALT, 0, true},
        {"right Alt and Enter", SDLK_RETURN, KMOD_RALT, 0, true},
        {"Alt and keypad Enter", SDLK_KP_ENTER, KMOD_LALT, 0, true},
        {"Enter alone", SDLK_RETURN, KMOD_NONE, 0, false},
        {"Ctrl and Enter", SDLK_RETURN, KMOD_LCTRL, 0, false},
        {"Alt alone", SDLK_LALT, KMOD_LALT, 0, false},
        {"F11 held down repeating", SDLK_F11, KMOD_NONE, 1, false},
    };
    for (const float elapsedMs : {0.0f, 5000.0f}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (elapsedMs < 5000.0f ? " on the start screen" : " in play"));
            WindowFixture fixture;
            Game& game = *fixture.game;
            game.elapsedMs = elapsedMs;
            pushKeyWith(row.key, row.modifiers, row.repeat);
            pollInput(game);
            EXPECT_EQ(fixture.fullscreen(), row.toggles);
            // Nothing else in the game changes.
            EXPECT_EQ(flagsOf(game), unsigned{None});
            EXPECT_EQ(game.elapsedMs, elapsedMs);
        }
    }
}

TEST(Fullscreen, KeepsTheLayoutAndTogglesBackToTheWindow)
{
    WindowFixture fixture;
    Game& game = *fixture.game;
    game.elapsedMs = 6000.0f;
    pushKey(SDL_KEYDOWN, SDLK_F11);
    pollInput(game);
    ASSERT_TRUE(fixture.fullscreen());
    int width = 0;
    int height = 0;
    SDL_RenderGetLogicalSize(thePlatform.renderer, &width, &height);
    EXPECT_EQ(width, kWindowWidth);
    EXPECT_EQ(height, kWindowHeight);

    pushKeyWith(SDLK_RETURN, KMOD_LALT);
    pollInput(game);
    EXPECT_FALSE(fixture.fullscreen());
    SDL_GetWindowSize(thePlatform.window, &width, &height);
    EXPECT_EQ(width, kWindowWidth);
    EXPECT_EQ(height, kWindowHeight);
    SDL_RenderGetLogicalSize(thePlatform.renderer, &width, &height);
    EXPECT_EQ(width, kWindowWidth);
    EXPECT_EQ(height, kWindowHeight);
}

TEST(Fullscreen, WithoutAWindowTheKeysAreHarmless)
{
    InputFixture fixture;
    Game& game = *fixture.game;
    game.elapsedMs = 6000.0f;
    pushKey(SDL_KEYDOWN, SDLK_F11);
    pushKey(SDL_KEYDOWN, SDLK_LEFT);
    pollInput(game);
    EXPECT_EQ(flagsOf(game), unsigned{Left});
}

} // namespace
