#include "app/platform.h"

#include "app/start_failure.h"
#include "game/assets.h"
#include "core/console.h"
#include "render/frame_picture.h"
#include "core/picture_size.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// Every subsystem but the sensors.
constexpr Uint32 kSubsystems = SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK |
                               SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
constexpr int kAudioFrequency = 22050;
constexpr int kAudioChannels = 2;
constexpr int kAudioChunkSamples = 1024;
// The first driver in SDL's list, not "any": the game asks for exactly it.
constexpr int kRendererIndex = 0;
constexpr const char* kWindowIconPath = "Assets/icons/zephrane_64.png";

// The icon is decoration: it is loaded without a transcript line, and
// without it the window keeps the desktop's default icon.
void setWindowIcon(SDL_Window* window)
{
    SDL_Surface* icon = IMG_Load(kWindowIconPath);
    if (icon == nullptr) {
        std::fprintf(stderr, "Could not load \"%s\": %s\n", kWindowIconPath, IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// SDL's video drivers that open no visible window. SDL falls back to one of
// them when no window system answers.
constexpr const char* kInvisibleVideoDrivers[] = {"offscreen", "dummy"};

// A console that went away (the reader of a pipe quit) must not end the game:
// its lost lines are simply dropped.
void keepRunningWithoutConsole()
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

// True when SDL_VIDEODRIVER names `driver` among its comma-separated choices.
bool videoDriverAskedFor(const char* driver)
{
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked == nullptr) return false;
    const std::size_t length = std::strlen(driver);
    for (const char* choice = asked; *choice != '\0';) {
        const char* end = std::strchr(choice, ',');
        const std::size_t choiceLength = end == nullptr ? std::strlen(choice) : static_cast<std::size_t>(end - choice);
        if (choiceLength == length && SDL_strncasecmp(choice, driver, length) == 0) return true;
        if (end == nullptr) break;
        choice = end + 1;
    }
    return false;
}

// A window nobody can see is a failed window, unless the user asked for it
// (the tests do, to run headless).
bool reportInvisibleDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    for (const char* invisible : kInvisibleVideoDrivers) {
        if (std::strcmp(driver, invisible) == 0 && !videoDriverAskedFor(driver)) {
            reportStartFailure("no display: no window system could be reached (SDL fell back to its \"%s\" driver, "
                               "which shows nothing); check DISPLAY or WAYLAND_DISPLAY", driver);
            return true;
        }
    }
    return false;
}

// The window may take any size: the picture keeps its shape, scaled to fit.
// A high-density display draws it with all of its pixels. In a browser the
// page scales the canvas to fit, and the canvas keeps the game's own size.
#ifdef __EMSCRIPTEN__
constexpr Uint32 kWindowFlags = SDL_WINDOW_SHOWN;
constexpr bool kWindowFitsTheScreen = false;
#else
constexpr Uint32 kWindowFlags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
constexpr bool kWindowFitsTheScreen = true;
#endif
constexpr int kDisplayForCentredWindows = 0;

#ifdef __EMSCRIPTEN__
// SDL asks the browser for an opaque canvas with a depth buffer. The game
// reads no depth, which every engine would clear each frame; and Firefox,
// drawing without a GPU, gives every frame of an opaque canvas a pass of its
// own that sets each pixel opaque, about 2 ms a frame. With an alpha channel
// the canvas is composited as premultiplied colour over the page's black,
// which shows exactly the colours drawn: copies either replace a pixel or
// blend over it, so what the canvas holds is always premultiplied.
void askForTheCanvasTheGameNeeds()
{
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}
#else
void askForTheCanvasTheGameNeeds() {}
#endif

// What the window manager adds around the window: title bar and borders.
struct Borders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Room for a title bar and borders until the window exists and its own can be
// asked for: enough for the usual window managers, so that the first place
// chosen already keeps the whole window clear of the panels.
constexpr Borders kAssumedBorders{32, 4, 8, 4};

// Where windows may go: the display less its panels and docks.
SDL_Rect usableArea()
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(kDisplayForCentredWindows, &usable) == 0 && usable.w > 0 && usable.h > 0)
        return usable;
    if (SDL_GetDisplayBounds(kDisplayForCentredWindows, &usable) == 0 && usable.w > 0 && usable.h > 0) return usable;
    return SDL_Rect{0, 0, kPictureWidth, kPictureHeight};
}

// The inside of the window and where it goes: the game's own size wherever
// the whole window, title bar and borders included, has room for it in the
// usable area, and otherwise the largest size of the same shape that does;
// the whole window centred in that area.
SDL_Rect windowedPlace(const Borders& borders)
{
    const SDL_Rect usable = usableArea();
    const int roomWidth = usable.w - borders.left - borders.right;
    const int roomHeight = usable.h - borders.top - borders.bottom;
    SDL_Point size{kPictureWidth, kPictureHeight};
    if (kWindowFitsTheScreen && (roomWidth < kPictureWidth || roomHeight < kPictureHeight) && roomWidth > 0 &&
        roomHeight > 0) {
        const SDL_Rect fitted = letterbox(roomWidth, roomHeight);
        size = SDL_Point{fitted.w, fitted.h};
    }
    const int outerWidth = size.x + borders.left + borders.right;
    const int outerHeight = size.y + borders.top + borders.bottom;
    return SDL_Rect{usable.x + (usable.w - outerWidth) / 2 + borders.left,
                    usable.y + (usable.h - outerHeight) / 2 + borders.top, size.x, size.y};
}

// Once the window is up its window manager has said what it adds, and the
// window takes the place those borders leave it; a window manager that adds
// nothing, or none at all, gets the game's size wherever it fits.
void fitWindowToItsBorders(SDL_Window* window)
{
    if (!kWindowFitsTheScreen) return;
    // The window manager says what it adds as it takes the window on, before
    // the window shows; SDL reads it from the events that follow.
    SDL_PumpEvents();
    Borders borders;
    if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0) return;
    const SDL_Rect place = windowedPlace(borders);
    SDL_SetWindowSize(window, place.w, place.h);
    SDL_SetWindowPosition(window, place.x, place.y);
}

// The window's place before it went fullscreen, given back when it leaves.
SDL_Rect windowedBeforeFullscreen{0, 0, 0, 0};

void openAudio()
{
    if (Mix_OpenAudio(kAudioFrequency, AUDIO_S16LSB, kAudioChannels, kAudioChunkSamples) != 0)
        reportSoundOff(Mix_GetError());
}

} // namespace

Platform thePlatform;

bool initPlatform()
{
    keepRunningWithoutConsole();
    // Failures here are not fatal: the loads that follow fail one by one and
    // the game runs on with empty slots.
    SDL_Init(kSubsystems);
    TTF_Init();
    IMG_Init(IMG_INIT_PNG);
    openAudio();

    if (reportInvisibleDisplay()) return false;

    askForTheCanvasTheGameNeeds();
    const SDL_Rect place = windowedPlace(kAssumedBorders);
    thePlatform.window = SDL_CreateWindow(kWindowTitle, place.x, place.y, place.w, place.h, kWindowFlags);
    if (thePlatform.window == nullptr) {
        reportStartFailure("Could not create the window: %s", SDL_GetError());
        return false;
    }
    printLine("window initialized");
    setWindowIcon(thePlatform.window);

    // Asked for a driver by index, SDL sends each draw call on its own unless
    // told to batch them; batched, a frame's copies go out in a few calls,
    // which a browser's software WebGL draws much faster. The game makes no
    // graphics calls of its own for batching to disturb.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // No vsync: the loop runs uncapped and paces itself.
    thePlatform.renderer = SDL_CreateRenderer(thePlatform.window, kRendererIndex, SDL_RENDERER_ACCELERATED);
    // After the renderer, which may have made the window anew for itself.
    fitWindowToItsBorders(thePlatform.window);
    if (thePlatform.renderer != nullptr)
        printLine("renderer initialized");
    else
        reportStartFailure("Could not create the renderer, so the window stays black: %s", SDL_GetError());
    return true;
}

void toggleFullscreen(SDL_Window* window)
{
    if (window == nullptr) return;
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!fullscreen) {
        SDL_Rect& place = windowedBeforeFullscreen;
        SDL_GetWindowPosition(window, &place.x, &place.y);
        SDL_GetWindowSize(window, &place.w, &place.h);
    }
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Not every video driver gives the window its size and place back by
    // itself: the player's own, resized or moved, are given back here.
    if (fullscreen && windowedBeforeFullscreen.w > 0 && windowedBeforeFullscreen.h > 0) {
        const SDL_Rect& place = windowedBeforeFullscreen;
        SDL_SetWindowSize(window, place.w, place.h);
        SDL_SetWindowPosition(window, place.x, place.y);
    }
}
