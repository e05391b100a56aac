#pragma once

#include "core/list.h"
#include "game/game.h"
#include "render/drawing.h"
#include "tests/key_events.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <cstdio>
#include <string>
#include <type_traits>

// Shared fixtures: a clock the test controls, real SDL events on SDL's queue,
// a software canvas to read pixels from, and a working folder of its own.

// Points the game's clock at test-chosen values for as long as it lives:
// ticks come from `ticksMs`, the calendar from `calendarSeconds`.
struct TestClock {
    static std::uint32_t ticksMs;
    static std::uint32_t calendarSeconds;
    TestClock(std::uint32_t startTicks = 0, std::uint32_t seconds = 1000);
    ~TestClock();
};

// A 1280x720 surface with a software renderer over it.
struct SoftwareCanvas {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    SoftwareCanvas();
    ~SoftwareCanvas();
    Uint32 pixelAt(int x, int y) const; // as RGBA8888
};

// Changes into a fresh temporary folder, and back (removing it) at the end.
struct ScopedWorkingFolder {
    std::string path;
    std::string previous;
    ScopedWorkingFolder();
    ~ScopedWorkingFolder();
};

// A window-close request put on SDL's queue (key presses: tests/key_events.h),
// and the queue emptied.
void pushQuit();
void drainEvents();

// Builds a game from the current folder's assets with stdout silenced, for
// `renderer` and its drawing; without a renderer, a game that draws nothing.
std::unique_ptr<Game> makeQuietGame(SDL_Renderer* renderer, Drawing& drawing);
std::unique_ptr<Game> makeQuietGame();

// Runs stepFrame on `game` and its drawing with the clock at `ticksMs`; a
// game without a renderer needs no drawing of its own.
void stepFrameAt(Game& game, Drawing& drawing, std::uint32_t ticksMs);
void stepFrameAt(Game& game, std::uint32_t ticksMs);

// What a callable writes to `stream` (stdout or stderr): the stream is
// redirected into a temporary file for the call. Captures nest.
std::string captureStream(std::FILE* stream, void (*body)(void*), void* context);
template <class F>
std::string captureStreamOf(std::FILE* stream, F&& body)
{
    return captureStream(stream, [](void* context) { (*static_cast<std::remove_reference_t<F>*>(context))(); },
                         &body);
}
template <class F>
std::string captureStdoutOf(F&& body)
{
    return captureStreamOf(stdout, body);
}

struct CapturedOutput {
    std::string out;
    std::string err;
};
template <class F>
CapturedOutput captureOutputOf(F&& body)
{
    CapturedOutput captured;
    captured.out = captureStdoutOf([&] { captured.err = captureStreamOf(stderr, body); });
    return captured;
}

// A game built in a fresh empty folder, so with every asset slot empty, under
// a TestClock whose calendar (the seed of every wave) is `calendarSeconds`.
struct HeadlessGame {
    ScopedWorkingFolder folder;
    TestClock clock;
    Drawing drawing;
    std::unique_ptr<Game> game;
    explicit HeadlessGame(std::uint32_t calendarSeconds = 1000, SDL_Renderer* renderer = nullptr);
};

// Puts objects straight into the game's lists, as the game itself would.
Enemy& addEnemy(Game& game, EnemyKind kind, int x, int y, int hitPoints);
Projectile& addShot(List<Projectile>& shots, int x, int y, int dx, int dy, int width);
AmmoPack& addAmmoPack(Game& game, int x, int y);

// A sheet of `columns` x `rows` cells, each filled with its own opaque colour,
// and the cell whose colour a canvas shows at a pixel ({-1, -1} for none).
SDL_Texture* makeCellSheet(SDL_Renderer* renderer, int columns, int rows, int cellWidth, int cellHeight);
SDL_Point cellShownAt(const SoftwareCanvas& canvas, int x, int y);
// Expects `area` to show the sheet's `column` at both of its corners and
// nothing just past its right, bottom and left edges.
void expectCellCovers(const SoftwareCanvas& canvas, SDL_Rect area, int column);

// How many whole lines of `text` are exactly `line`.
int countLines(const std::string& text, const std::string& line);

// A texture of one opaque colour (RGBA8888) for the given renderer, to see
// exactly where a copy lands on a SoftwareCanvas.
SDL_Texture* makeSolidTexture(SDL_Renderer* renderer, int width, int height, Uint32 rgba);

// The ship a game starts with, and restarts with: its sheets, its place, its
// size, full start power and every clock at rest.
void expectStartShip(const Game& game);

// An image's alpha, pixel by pixel, as the ink measures read it.
InkMask maskOf(int width, int height, const std::function<std::uint8_t(int x, int y)>& alpha);
// A mask of opaque pixels where `inked` says, clear elsewhere.
InkMask opaqueWhere(int width, int height, bool (*inked)(int x, int y));
