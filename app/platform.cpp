#include "app/platform.h"

#include "app/start_failure.h"
#include "game/assets.h"
#include "core/console.h"
#include "render/frame_picture.h"
#include "core/window_size.h"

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

// The game's own size wherever the screen has room for it; on a smaller
// screen, or one whose panels or scaling leave less room, the largest size of
// the same shape that fits.
SDL_Point windowedSize()
{
    if (!kWindowFitsTheScreen) return SDL_Point{kWindowWidth, kWindowHeight};
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(kDisplayForCentredWindows, &usable) != 0 ||
        (usable.w >= kWindowWidth && usable.h >= kWindowHeight) || usable.w <= 0 || usable.h <= 0)
        return SDL_Point{kWindowWidth, kWindowHeight};
    const SDL_Rect fitted = letterbox(usable.w, usable.h);
    return SDL_Point{fitted.w, fitted.h};
}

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

    const SDL_Point size = windowedSize();
    thePlatform.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                          kWindowFlags);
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
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Not every video driver gives the window its size back by itself.
    if (fullscreen) {
        const SDL_Point size = windowedSize();
        SDL_SetWindowSize(window, size.x, size.y);
    }
}
