#include "app/platform.h"

#include "game/console.h"
#include "game/world.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>

namespace {

// Every subsystem but the sensors.
constexpr Uint32 kSubsystems = SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK |
                               SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
constexpr int kAudioFrequency = 22050;
constexpr int kAudioChannels = 2;
constexpr int kAudioChunkSamples = 1024;
// The first driver in SDL's list, not "any": the game asks for exactly it.
constexpr int kRendererIndex = 0;

} // namespace

Platform thePlatform;

bool initPlatform()
{
    // Failures here are not fatal: the loads that follow fail one by one and
    // the game runs on with empty slots.
    SDL_Init(kSubsystems);
    TTF_Init();
    IMG_Init(IMG_INIT_PNG);
    Mix_OpenAudio(kAudioFrequency, AUDIO_S16LSB, kAudioChannels, kAudioChunkSamples);

    thePlatform.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                          kWindowHeight, SDL_WINDOW_SHOWN);
    if (thePlatform.window == nullptr) {
        std::fprintf(stderr, "Could not create the window: %s\n", SDL_GetError());
        return false;
    }
    printLine("window initialized");

    // No vsync: the loop runs uncapped and paces itself.
    thePlatform.renderer = SDL_CreateRenderer(thePlatform.window, kRendererIndex, SDL_RENDERER_ACCELERATED);
    if (thePlatform.renderer != nullptr) printLine("renderer initialized");
    return true;
}
