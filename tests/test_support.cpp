#include "tests/test_support.h"

#include "app/frame_step.h"
#include "game/clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

std::uint32_t TestClock::ticksMs = 0;
std::uint32_t TestClock::calendarSeconds = 1000;

TestClock::TestClock(std::uint32_t startTicks, std::uint32_t seconds)
{
    ticksMs = startTicks;
    calendarSeconds = seconds;
    theClock.ticksMs = [] { return TestClock::ticksMs; };
    theClock.calendarSeconds = [] { return TestClock::calendarSeconds; };
}

TestClock::~TestClock()
{
    theClock.ticksMs = platformTicksMs;
    theClock.calendarSeconds = platformCalendarSeconds;
}

SoftwareCanvas::SoftwareCanvas()
    : surface(SDL_CreateRGBSurfaceWithFormat(0, kWindowWidth, kWindowHeight, 32, SDL_PIXELFORMAT_RGBA8888)),
      renderer(SDL_CreateSoftwareRenderer(surface))
{
}

SoftwareCanvas::~SoftwareCanvas()
{
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

Uint32 SoftwareCanvas::pixelAt(int x, int y) const
{
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const Uint32*>(row)[x];
}

ScopedWorkingFolder::ScopedWorkingFolder()
{
    previous = std::filesystem::current_path().string();
    char pattern[] = "/tmp/zephrane-test-XXXXXX";
    path = mkdtemp(pattern);
    std::filesystem::current_path(path);
}

ScopedWorkingFolder::~ScopedWorkingFolder()
{
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void pushKey(Uint32 type, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

void pushQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void drainEvents()
{
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

std::unique_ptr<Game> makeQuietGame(SDL_Renderer* renderer)
{
    std::unique_ptr<Game> game;
    captureStdoutOf([&] { game = std::make_unique<Game>(renderer); });
    return game;
}

void stepFrameAt(Game& game, std::uint32_t ticksMs)
{
    TestClock::ticksMs = ticksMs;
    theGame = &game;
    stepFrame();
}

std::string captureStdout(void (*body)(void*), void* context)
{
    testing::internal::CaptureStdout();
    body(context);
    return testing::internal::GetCapturedStdout();
}
