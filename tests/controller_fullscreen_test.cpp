#include "core/picture_size.h"
#include "tests/test_support.h"

#include "app/frame_step.h"
#include "app/input.h"
#include "app/platform.h"
#include "entities/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kFirstPlayTicks = 5000;

enum Flag : unsigned { None = 0, Quit = 1, Up = 2, Down = 4, Left = 8, Right = 16, Fire = 32 };

unsigned flagsOf(const Game& game)
{
    return (game.quitRequested ? Quit : None) | (game.upHeld ? Up : None) | (game.downHeld ? Down : None) |
           (game.leftHeld ? Left : None) | (game.rightHeld ? Right : None) | (game.fireRequested ? Fire : None);
}

struct InputFixture : HeadlessGame {
    InputFixture() { drainEvents(); }
};

// One thing a player does, on the keyboard or on one of the controllers.
struct Step {
    enum Kind { KeyDown, KeyUp, Press, Release, Lean, Unplug } kind;
    int code = 0; // key, button or axis
    int value = 0; // axis position
    int pad = 0;
};

Step keyDown(SDL_Keycode key) { return {Step::KeyDown, key}; }
Step keyUp(SDL_Keycode key) { return {Step::KeyUp, key}; }
Step press(int button, int pad = 0) { return {Step::Press, button, 0, pad}; }
Step release(int button, int pad = 0) { return {Step::Release, button, 0, pad}; }
Step lean(int axis, int value, int pad = 0) { return {Step::Lean, axis, value, pad}; }
Step stickX(int value, int pad = 0) { return lean(SDL_CONTROLLER_AXIS_LEFTX, value, pad); }
Step stickY(int value, int pad = 0) { return lean(SDL_CONTROLLER_AXIS_LEFTY, value, pad); }
Step unplug(int pad = 0) { return {Step::Unplug, 0, 0, pad}; }

int deviceIndexOf(SDL_JoystickID id)
{
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == id) return device;
    }
    return -1;
}

// Controllers plugged in for real: SDL's virtual joysticks, which SDL maps as
// game controllers and whose plugging, buttons, axes and removal it reports
// with its own events. The game opens each one when it hears of it.
struct PadFixture : InputFixture {
    std::vector<SDL_JoystickID> pads;

    explicit PadFixture(int count, float elapsedMs = 5000.0f)
    {
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        game->elapsedMs = elapsedMs;
        for (int i = 0; i < count; ++i) {
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            const int device = SDL_JoystickAttachVirtualEx(&desc);
            EXPECT_GE(device, 0) << SDL_GetError();
            pads.push_back(SDL_JoystickGetDeviceInstanceID(device));
        }
        pollInput(*game);
        for (const SDL_JoystickID pad : pads) {
            EXPECT_NE(SDL_GameControllerFromInstanceID(pad), nullptr) << "the game did not open pad " << pad;
        }
    }
    ~PadFixture()
    {
        for (const SDL_JoystickID pad : pads) {
            if (deviceIndexOf(pad) >= 0) SDL_JoystickDetachVirtual(deviceIndexOf(pad));
        }
        pollInput(*game); // the game closes what it opened
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        drainEvents();
    }

    void apply(const Step& step)
    {
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pads[static_cast<std::size_t>(step.pad)]);
        switch (step.kind) {
        case Step::KeyDown: pushKey(SDL_KEYDOWN, step.code); return;
        case Step::KeyUp: pushKey(SDL_KEYUP, step.code); return;
        case Step::Press:
        case Step::Release:
            SDL_JoystickSetVirtualButton(joystick, step.code, step.kind == Step::Press ? SDL_PRESSED : SDL_RELEASED);
            break;
        case Step::Lean: SDL_JoystickSetVirtualAxis(joystick, step.code, static_cast<Sint16>(step.value)); break;
        case Step::Unplug:
            SDL_JoystickDetachVirtual(deviceIndexOf(pads[static_cast<std::size_t>(step.pad)]));
            return;
        }
        // SDL turns the new state into the controller's events.
        SDL_GameControllerUpdate();
    }

    // The steps in order, then one poll, as within one frame.
    void play(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) apply(step);
        pollInput(*game);
    }
};

TEST(ControllerInput, SourcesHoldDirectionsSeparatelyInPlay)
{
    struct Row {
        const char* name;
        std::vector<Step> steps;
        unsigned after;
    };
    const Row rows[] = {
        {"A fires", {press(SDL_CONTROLLER_BUTTON_A)}, Fire},
        {"A released keeps the owed shot", {press(SDL_CONTROLLER_BUTTON_A), release(SDL_CONTROLLER_BUTTON_A)}, Fire},
        {"Start fires", {press(SDL_CONTROLLER_BUTTON_START)}, Fire},
        {"Back quits", {press(SDL_CONTROLLER_BUTTON_BACK)}, Quit},
        {"other buttons do nothing",
         {press(SDL_CONTROLLER_BUTTON_B), press(SDL_CONTROLLER_BUTTON_Y), press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)},
         None},
        {"d-pad holds",
         {press(SDL_CONTROLLER_BUTTON_DPAD_LEFT), press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
          press(SDL_CONTROLLER_BUTTON_DPAD_UP), press(SDL_CONTROLLER_BUTTON_DPAD_DOWN)},
         Left | Right | Up | Down},
        {"d-pad release lets go",
         {press(SDL_CONTROLLER_BUTTON_DPAD_LEFT), press(SDL_CONTROLLER_BUTTON_DPAD_UP),
          release(SDL_CONTROLLER_BUTTON_DPAD_LEFT)},
         Up},
        {"stick left", {stickX(-20000)}, Left},
        {"stick up", {stickY(-32768)}, Up},
        {"stick down", {stickY(32767)}, Down},
        {"stick diagonal", {stickX(20000), stickY(-20000)}, Right | Up},
        {"dead zone edge is still centre", {stickX(8000), stickY(-8000)}, None},
        {"just past the dead zone", {stickX(8001), stickY(-8001)}, Right | Up},
        {"stick back to centre releases", {stickX(-20000), stickX(100)}, None},
        {"stick across the centre", {stickX(-20000), stickX(20000)}, Right},
        {"one axis back keeps the other", {stickX(-20000), stickY(20000), stickY(0)}, Left},
        {"the right stick and triggers do nothing",
         {lean(SDL_CONTROLLER_AXIS_RIGHTX, -30000), lean(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000)},
         None},
        {"key Left held, stick left then back: still left", {keyDown(SDLK_LEFT), stickX(-20000), stickX(0)}, Left},
        {"stick left, key Left pressed and released: still left",
         {stickX(-20000), keyDown(SDLK_LEFT), keyUp(SDLK_LEFT)},
         Left},
        {"d-pad up and key Up, key released: still up",
         {press(SDL_CONTROLLER_BUTTON_DPAD_UP), keyDown(SDLK_UP), keyUp(SDLK_UP)},
         Up},
        {"key Down and d-pad down, d-pad released: still down",
         {keyDown(SDLK_DOWN), press(SDL_CONTROLLER_BUTTON_DPAD_DOWN), release(SDL_CONTROLLER_BUTTON_DPAD_DOWN)},
         Down},
        {"d-pad and stick of one pad, stick back: still left",
         {press(SDL_CONTROLLER_BUTTON_DPAD_LEFT), stickX(-20000), stickX(0)},
         Left},
        {"key and stick both let go", {keyDown(SDLK_RIGHT), stickX(20000), keyUp(SDLK_RIGHT), stickX(0)}, None},
        {"one pad lets go, the other still holds",
         {press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0), stickX(-20000, 1), release(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0)},
         Left},
        {"unplugging releases the d-pad and the stick",
         {press(SDL_CONTROLLER_BUTTON_DPAD_UP), stickX(-20000), unplug()},
         None},
        {"two pads hold right, one unplugged: still right, its own directions released",
         {press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0), stickY(20000, 0), stickX(20000, 1), unplug(0)},
         Right},
        {"unplugging leaves the keyboard's arrows held",
         {keyDown(SDLK_RIGHT), press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), press(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
          unplug()},
         Right},
        {"unplugging keeps the owed shot", {press(SDL_CONTROLLER_BUTTON_A), unplug()}, Fire},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PadFixture fixture(2);
        fixture.play(row.steps);
        EXPECT_EQ(flagsOf(*fixture.game), row.after);
        EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    }
}

TEST(ControllerInput, SteersTheShipExactlyAsTheArrowKeys)
{
    // Two games played the same way, one with the keys, one with the stick of
    // a controller plugged in on the start screen.
    InputFixture keys;
    PadFixture pad(1, 0.0f);
    stepFrameAt(*keys.game, kFirstPlayTicks);
    stepFrameAt(*pad.game, kFirstPlayTicks);
    pushKey(SDL_KEYDOWN, SDLK_RIGHT);
    pushKey(SDL_KEYDOWN, SDLK_DOWN);
    stepFrameAt(*keys.game, kFirstPlayTicks + 17);
    pad.apply(stickX(30000));
    pad.apply(stickY(30000));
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

TEST(ControllerInput, AOrStartOnALostShipRestartsLikeSpace)
{
    for (const int button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START}) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button)));
        PadFixture fixture(1, 9000.0f);
        Game& game = *fixture.game;
        game.score = 4560;
        game.player->power = 0;
        fixture.play({press(button)});
        EXPECT_EQ(game.player->power, 10);
        EXPECT_EQ(game.score, 0);
        EXPECT_EQ(game.elapsedMs, 0.0f);
        EXPECT_TRUE(game.fireRequested);
    }
}

TEST(ControllerInput, StartScreenLosesControllerInputLikeKeys)
{
    PadFixture fixture(1, 0.0f);
    Game& game = *fixture.game;
    game.player->power = -1;
    fixture.play({press(SDL_CONTROLLER_BUTTON_DPAD_LEFT), press(SDL_CONTROLLER_BUTTON_A),
                  press(SDL_CONTROLLER_BUTTON_START), press(SDL_CONTROLLER_BUTTON_BACK), stickY(-30000)});
    EXPECT_EQ(flagsOf(game), unsigned{None});
    EXPECT_EQ(game.player->power, -1);

    // A stick held in play stays held through the start screen, as a key's
    // release there would be lost...
    game.elapsedMs = 5000.0f;
    fixture.play({stickX(-30000)});
    EXPECT_EQ(flagsOf(game), unsigned{Left});
    game.elapsedMs = 0.0f;
    fixture.play({stickX(0)});
    EXPECT_EQ(flagsOf(game), unsigned{Left});
}

// A controller pulled out while holding Left, in play or on the start screen
// (which loses the releases SDL sends as it goes): Left is let go at once, and
// whatever still arrives from it counts for nothing.
TEST(ControllerInput, PulledOutWhileHoldingLeftLetsGoOfEverything)
{
    struct Row {
        const char* name;
        Step hold;
        float unpluggedAtMs;
    };
    const Row rows[] = {
        {"d-pad, in play", press(SDL_CONTROLLER_BUTTON_DPAD_LEFT), 6000.0f},
        {"stick, in play", stickX(-30000), 6000.0f},
        {"d-pad, on the start screen", press(SDL_CONTROLLER_BUTTON_DPAD_LEFT), 0.0f},
        {"stick, on the start screen", stickX(-30000), 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PadFixture fixture(1);
        Game& game = *fixture.game;
        const SDL_JoystickID pad = fixture.pads[0];
        fixture.play({row.hold, press(SDL_CONTROLLER_BUTTON_A)});
        ASSERT_EQ(flagsOf(game), unsigned{Left | Fire});
        game.fireRequested = false;

        game.elapsedMs = row.unpluggedAtMs;
        fixture.play({unplug()});
        EXPECT_EQ(flagsOf(game), unsigned{None});
        EXPECT_EQ(SDL_GameControllerFromInstanceID(pad), nullptr) << "the game did not close the pad";

        // Late events in its name, as SDL would deliver them, in play.
        game.elapsedMs = 6000.0f;
        for (const SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_A,
                                                      SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK}) {
            SDL_Event event{};
            event.type = SDL_CONTROLLERBUTTONDOWN;
            event.cbutton.which = pad;
            event.cbutton.button = static_cast<Uint8>(button);
            event.cbutton.state = SDL_PRESSED;
            SDL_PushEvent(&event);
        }
        SDL_Event lean{};
        lean.type = SDL_CONTROLLERAXISMOTION;
        lean.caxis.which = pad;
        lean.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        lean.caxis.value = -30000;
        SDL_PushEvent(&lean);
        pollInput(game);
        EXPECT_EQ(flagsOf(game), unsigned{None});

        // Its A, held as it went, fires no repeats.
        for (std::uint32_t ticks = 6000; ticks <= 8000; ticks += 100) {
            stepFrameAt(game, ticks);
            EXPECT_EQ(game.player->power, 10) << "a shot at " << ticks << " ms";
        }
    }
}

// Held fire repeats with a desktop's usual settings: the press fires, then
// repeats follow from 500 ms on, thirty a second, one shot each, and never
// more than one shot a frame. A held Space gets its repeats from the system,
// as key-down events marked as repeats; a controller's A or Start gets them
// from the game, on its clock.
constexpr std::uint32_t kRepeatDelayMs = 500;
constexpr std::uint32_t kRepeatsPerSecond = 30;

// The repeats a desktop has sent after a key was held this long.
std::uint32_t systemRepeatsAfter(std::uint32_t heldMs)
{
    return heldMs < kRepeatDelayMs ? 0 : 1 + (heldMs - kRepeatDelayMs) * kRepeatsPerSecond / 1000;
}

void pushSpace(Uint32 type, Uint8 repeat)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.sym = SDLK_SPACE;
    event.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&event);
}

// Fire held from `pressedAt` for `heldMs`, frames `frameMs` apart, and on
// for a second after the release; the shots fired while held, and after.
struct ShotsFired {
    int held = 0;
    int afterRelease = 0;
};

ShotsFired holdFire(PadFixture& fixture, int button, std::uint32_t frameMs, std::uint32_t heldMs)
{
    Game& game = *fixture.game;
    constexpr std::uint32_t kPressedAt = 10000;
    const bool space = button < 0;
    ShotsFired shots;
    std::uint32_t repeatsSent = 0;
    captureStdoutOf([&] {
        stepFrameAt(game, kPressedAt - frameMs);
        for (std::uint32_t ticks = kPressedAt; ticks <= kPressedAt + heldMs + 1000; ticks += frameMs) {
            const bool held = ticks <= kPressedAt + heldMs;
            if (ticks == kPressedAt) {
                if (space) pushSpace(SDL_KEYDOWN, 0);
                else fixture.apply(press(button));
            }
            for (; held && space && repeatsSent < systemRepeatsAfter(ticks - kPressedAt); ++repeatsSent) {
                pushSpace(SDL_KEYDOWN, 1);
            }
            if (!held && ticks - frameMs <= kPressedAt + heldMs) {
                if (space) pushSpace(SDL_KEYUP, 0);
                else fixture.apply(release(button));
            }
            // Nothing but the shots may change the ship's power.
            game.enemies.clear();
            game.enemyProjectiles.clear();
            game.player->power = kMaxPower;
            stepFrameAt(game, ticks);
            (held ? shots.held : shots.afterRelease) += kMaxPower - game.player->power;
        }
    });
    return shots;
}

TEST(HeldFire, RepeatsLikeAHeldKeyOneShotEachAtMostOneAFrame)
{
    struct Row {
        std::uint32_t frameMs;
        std::uint32_t heldMs;
        int shots;
    };
    const Row rows[] = {
        {1, 499, 1},     // the press alone
        {1, 500, 2},     // the first repeat
        {1, 533, 2},
        {1, 534, 3},     // a thirtieth of a second later
        {1, 1500, 32},   // the press, the first repeat and thirty more
        {16, 1000, 16},  // a 60 Hz screen: fifteen repeats by 1 s
        {100, 1500, 12}, // slow frames: one shot each from 500 ms on
    };
    const int sources[] = {-1, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START};
    for (const int source : sources) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << (source < 0 ? "Space" : SDL_GameControllerGetStringForButton(
                                                                           static_cast<SDL_GameControllerButton>(source)))
                                            << ", frames " << row.frameMs << " ms apart, held " << row.heldMs << " ms");
            PadFixture fixture(1);
            const ShotsFired shots = holdFire(fixture, source, row.frameMs, row.heldMs);
            EXPECT_EQ(shots.held, row.shots);
            EXPECT_EQ(shots.afterRelease, 0);
        }
    }
}

// Released on the start screen, where presses are lost, held fire stops
// repeating: nothing is fired when play comes back.
TEST(HeldFire, ARepeatingButtonReleasedOnTheStartScreenStops)
{
    PadFixture fixture(1);
    Game& game = *fixture.game;
    captureStdoutOf([&] {
        stepFrameAt(game, 10000);
        fixture.apply(press(SDL_CONTROLLER_BUTTON_A));
        stepFrameAt(game, 10016);
        EXPECT_EQ(game.player->power, 9);
        game.elapsedMs = 0.0f;
        fixture.apply(release(SDL_CONTROLLER_BUTTON_A));
        stepFrameAt(game, 10032);
        game.elapsedMs = 6000.0f;
        for (std::uint32_t ticks = 10100; ticks < 12000; ticks += 100) stepFrameAt(game, ticks);
    });
    EXPECT_EQ(game.player->power, 9);
}

std::string fileText(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The browser page's FIRE button repeats on the page's own timers, with the
// timing the build writes into it from the game's input: the page as the web
// build writes it is the page as written, each placeholder replaced by its
// number and nothing else changed.
TEST(HeldFire, TheBrowserPageRepeatsWithTheGamesTiming)
{
    std::string expected = fileText(ZEPHRANE_SOURCE_DIR "/web/index.html");
    const std::string stamped = fileText(ZEPHRANE_STAMPED_PAGE);
    ASSERT_FALSE(stamped.empty()) << "no page at " << ZEPHRANE_STAMPED_PAGE;
    const std::pair<std::string, std::uint64_t> values[] = {{"@kFireRepeatDelayMs@", kFireRepeatDelayMs},
                                                            {"@kFireRepeatsPerSecond@", kFireRepeatsPerSecond}};
    for (const auto& [placeholder, value] : values) {
        const std::size_t at = expected.find(placeholder);
        ASSERT_NE(at, std::string::npos) << "the page leaves no place for " << placeholder;
        EXPECT_EQ(expected.find(placeholder, at + 1), std::string::npos) << placeholder << " twice in the page";
        expected.replace(at, placeholder.size(), std::to_string(value));
    }
    const auto differ = std::mismatch(stamped.begin(), stamped.end(), expected.begin(), expected.end());
    EXPECT_TRUE(stamped == expected) << "the written page differs from the page with its numbers from byte "
                                     << (differ.first - stamped.begin());
    EXPECT_NE(stamped.find("const kRepeatDelayMs = " + std::to_string(kFireRepeatDelayMs) + ";"), std::string::npos);
    EXPECT_NE(stamped.find("const kRepeatIntervalMs = 1000 / " + std::to_string(kFireRepeatsPerSecond) + ";"),
              std::string::npos);
}

// The game's window and a renderer on it, as start-up leaves them, and a game
// built for that renderer.
struct PlatformWindow {
    PlatformWindow()
    {
        thePlatform.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              kPictureWidth, kPictureHeight, SDL_WINDOW_SHOWN);
        thePlatform.renderer = SDL_CreateRenderer(thePlatform.window, -1, SDL_RENDERER_SOFTWARE);
    }
    ~PlatformWindow()
    {
        SDL_DestroyRenderer(thePlatform.renderer);
        SDL_DestroyWindow(thePlatform.window);
        thePlatform = Platform{};
        drainEvents();
    }
};

struct WindowFixture : PlatformWindow, HeadlessGame {
    WindowFixture() : HeadlessGame(1000, thePlatform.renderer) { drainEvents(); }
    ~WindowFixture() { game.reset(); }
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

// The layout is kept by the game's own scaled picture, never by the renderer
// scaling every copy on its own; back in the window, it has the size and
// place the player gave it.
TEST(Fullscreen, TogglesBackToThePlayersWindowWithoutScalingEachCopy)
{
    WindowFixture fixture;
    Game& game = *fixture.game;
    ASSERT_NE(game.renderer, nullptr);
    ASSERT_NE(fixture.drawing.pictures.frame, nullptr) << "the renderer draws into pictures";
    game.elapsedMs = 6000.0f;
    SDL_SetWindowSize(thePlatform.window, 1000, 700);
    SDL_SetWindowPosition(thePlatform.window, 12, 34);
    drainEvents();
    pushKey(SDL_KEYDOWN, SDLK_F11);
    pollInput(game);
    ASSERT_TRUE(fixture.fullscreen());
    drawScene(game, fixture.drawing);
    int width = 0;
    int height = 0;
    SDL_RenderGetLogicalSize(thePlatform.renderer, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    // The dummy driver's screen is 1024x768: the frame goes through the
    // picture, scaled into the band of the game's shape.
    EXPECT_TRUE(fixture.drawing.pictures.scaled);
    const SDL_Rect placed = fixture.drawing.pictures.placed;
    EXPECT_EQ((std::vector<int>{placed.x, placed.y, placed.w, placed.h}), (std::vector<int>{0, 96, 1024, 576}));

    pushKeyWith(SDLK_RETURN, KMOD_LALT);
    pollInput(game);
    EXPECT_FALSE(fixture.fullscreen());
    SDL_GetWindowSize(thePlatform.window, &width, &height);
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 700);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(thePlatform.window, &x, &y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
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
