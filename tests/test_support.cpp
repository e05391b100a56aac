/*
 * Gives game tests a world they control and ways to read back what was printed and drawn. The
 * clock fixture makes theClock read two static fields, and stepFrameAt sets the tick field before
 * it runs a frame. makeQuietGame builds a game under a stdout capture and discards the text. Cell
 * sheets work as a pair: makeCellSheet paints each cell's position into its colour, and
 * cellShownAt turns a canvas pixel back into that position.
 */
#include "tests/test_support.h"

#include "app/frame_step.h"
#include "core/clock.h"
#include "core/picture_size.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

std::uint32_t TestClock::ticksMs = 0;
std::uint32_t TestClock::calendarSeconds = 1000;

// The functions installed here read the static fields at each call, so a test moves time by
// assigning to those fields while the fixture lives.
TestClock::TestClock(std::uint32_t startTicks, std::uint32_t seconds)
{
    ticksMs = startTicks;
    calendarSeconds = seconds;
    theClock.ticksMs = [] { return TestClock::ticksMs; };
    theClock.calendarSeconds = [] { return TestClock::calendarSeconds; };
}

// Installs the platform's functions, not whatever theClock held before, so a TestClock that ends
// inside another's life ends the outer one's control too.
TestClock::~TestClock()
{
    theClock.ticksMs = platformTicksMs;
    theClock.calendarSeconds = platformCalendarSeconds;
}

// The renderer is created over the surface, so the surface must stay declared first: members are
// initialised in the order of their declaration.
SoftwareCanvas::SoftwareCanvas()
    : surface(SDL_CreateRGBSurfaceWithFormat(0, kPictureWidth, kPictureHeight, 32, SDL_PIXELFORMAT_RGBA8888)),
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
    // The pitch counts bytes, so the row is found in bytes before the cast to pixels. Nothing
    // checks x and y: they must lie on the canvas.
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
    // Leaves the folder before deleting it; the error code keeps a failed deletion from throwing
    // out of the destructor.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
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

std::unique_ptr<Game> makeQuietGame(SDL_Renderer* renderer, Drawing& drawing)
{
    std::unique_ptr<Game> game;
    captureStdoutOf([&] { game = std::make_unique<Game>(renderer, drawing); });
    return game;
}

namespace {

// The drawing of every game without a renderer: nothing in it is ever read.
Drawing& rendererlessDrawing()
{
    static Drawing drawing;
    return drawing;
}

} // namespace

std::unique_ptr<Game> makeQuietGame() { return makeQuietGame(nullptr, rendererlessDrawing()); }

void stepFrameAt(Game& game, Drawing& drawing, std::uint32_t ticksMs)
{
    TestClock::ticksMs = ticksMs;
    stepFrame(game, drawing);
}

void stepFrameAt(Game& game, std::uint32_t ticksMs)
{
    if (game.renderer != nullptr) ADD_FAILURE() << "a game with a renderer steps with its own drawing";
    stepFrameAt(game, rendererlessDrawing(), ticksMs);
}

namespace {

// One stream pointed at a temporary file until `finish` puts it back and
// returns what was written. A file rather than a pipe: a long transcript
// cannot fill a buffer that nobody reads while the body runs.
struct StreamRedirect {
    std::FILE* stream;
    int descriptor;
    int saved;
    std::FILE* file;

    explicit StreamRedirect(std::FILE* redirected)
        : stream(redirected), descriptor(fileno(redirected)), saved(-1), file(std::tmpfile())
    {
        // Text already buffered belongs to the old target, so it is flushed before the descriptor
        // changes.
        std::fflush(stream);
        if (file == nullptr) return;
        // Keeps the target found here. For a nested capture that is the outer capture's file, so
        // finish hands the stream back to it.
        saved = dup(descriptor);
        dup2(fileno(file), descriptor);
    }

    std::string finish()
    {
        std::fflush(stream);
        if (file == nullptr) return {};
        dup2(saved, descriptor);
        close(saved);
        std::string text;
        // The duplicated descriptor shares its position with the file, which stands at the end
        // after the writes.
        std::rewind(file);
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
        std::fclose(file);
        return text;
    }
};

} // namespace

std::string captureStream(std::FILE* stream, void (*body)(void*), void* context)
{
    StreamRedirect redirect(stream);
    body(context);
    return redirect.finish();
}

// Members are built in the order folder, clock, drawing, game, so the game starts in the empty
// folder at tick 0. They go in reverse, so the game is destroyed before the drawing it was given.
HeadlessGame::HeadlessGame(std::uint32_t calendarSeconds, SDL_Renderer* renderer)
    : clock(0, calendarSeconds), game(makeQuietGame(renderer, drawing))
{
}

Enemy& addEnemy(Game& game, EnemyKind kind, int x, int y, int hitPoints)
{
    game.enemies.push_back(
        std::make_unique<Enemy>(game.enemyShipsTexture, game.enemyShipTrailTexture, kind, y, hitPoints));
    game.enemies.back()->x = x;
    return *game.enemies.back();
}

Projectile& addShot(List<Projectile>& shots, int x, int y, int dx, int dy, int width)
{
    shots.push_back(std::make_unique<Projectile>(x, y, nullptr, dx, dy, width));
    return *shots.back();
}

AmmoPack& addAmmoPack(Game& game, int x, int y)
{
    game.ammoPacks.push_back(std::make_unique<AmmoPack>(x, y, game.ammoPackTexture));
    return *game.ammoPacks.back();
}

namespace {

// A cell's colour carries its column in red and its row in green.
constexpr int kCellColourStep = 8;
// Column 2 gives red 4 + 8 * 2 = 20. Red and green have eight bits each, so a sheet can have up to
// 32 columns and 32 rows: the last gives 252, and one more would overflow.
constexpr int kCellColourBase = 4;

Uint32 cellColour(int column, int row)
{
    const Uint32 red = static_cast<Uint32>(kCellColourBase + kCellColourStep * column);
    const Uint32 green = static_cast<Uint32>(kCellColourBase + kCellColourStep * row);
    return red << 24 | green << 16 | 0xa0u << 8 | 0xffu;
}

} // namespace

SDL_Texture* makeCellSheet(SDL_Renderer* renderer, int columns, int rows, int cellWidth, int cellHeight)
{
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, columns * cellWidth, rows * cellHeight, 32, SDL_PIXELFORMAT_RGBA8888);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const SDL_Rect cell{column * cellWidth, row * cellHeight, cellWidth, cellHeight};
            SDL_FillRect(surface, &cell, cellColour(column, row));
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

SDL_Point cellShownAt(const SoftwareCanvas& canvas, int x, int y)
{
    const Uint32 pixel = canvas.pixelAt(x, y);
    const int red = static_cast<int>(pixel >> 24);
    const int green = static_cast<int>(pixel >> 16 & 0xffu);
    const int blue = static_cast<int>(pixel >> 8 & 0xffu);
    // Red 20 and green 12 give column (20 - 4) / 8 = 2 and row (12 - 4) / 8 = 1. A black pixel
    // fails on its blue, so a cleared canvas shows no cell.
    if (blue != 0xa0 || (red - kCellColourBase) % kCellColourStep != 0 || (green - kCellColourBase) % kCellColourStep != 0)
        return SDL_Point{-1, -1};
    return SDL_Point{(red - kCellColourBase) / kCellColourStep, (green - kCellColourBase) / kCellColourStep};
}

// Compares the column alone, so the sheet's row does not matter. The pixels just outside the area
// must still be on the canvas, as pixelAt does not check.
void expectCellCovers(const SoftwareCanvas& canvas, SDL_Rect area, int column)
{
    EXPECT_EQ(cellShownAt(canvas, area.x, area.y).x, column);
    EXPECT_EQ(cellShownAt(canvas, area.x + area.w - 1, area.y + area.h - 1).x, column);
    EXPECT_EQ(cellShownAt(canvas, area.x + area.w, area.y).x, -1);
    EXPECT_EQ(cellShownAt(canvas, area.x, area.y + area.h).x, -1);
    EXPECT_EQ(cellShownAt(canvas, area.x - 1, area.y).x, -1);
}

// A last line without a newline counts, but a final newline does not add an empty line. In
// "a\n\na" the line "a" is found twice and the empty line once.
int countLines(const std::string& text, const std::string& line)
{
    int count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (text.compare(start, end - start, line) == 0) ++count;
        start = end + 1;
    }
    return count;
}

SDL_Texture* makeSolidTexture(SDL_Renderer* renderer, int width, int height, Uint32 rgba)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_FillRect(surface, nullptr, rgba);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

void expectStartShip(const Game& game)
{
    const Player& ship = *game.player;
    EXPECT_EQ(ship.texture, game.shipTexture);
    EXPECT_EQ(ship.trailTexture, game.shipTrailTexture);
    EXPECT_EQ(ship.x, 100);
    EXPECT_EQ(ship.y, 200);
    EXPECT_EQ(ship.width, 128);
    EXPECT_EQ(ship.height, 128);
    EXPECT_EQ(ship.power, 10);
    EXPECT_EQ(ship.dx, 0.0f);
    EXPECT_EQ(ship.moveTimer, 0.0f);
    EXPECT_EQ(ship.animTimer, 0.0f);
    EXPECT_EQ(ship.facing, PlayerFacing::Level);
    EXPECT_EQ(ship.frame, 0);
}

InkMask maskOf(int width, int height, const std::function<std::uint8_t(int x, int y)>& alpha)
{
    InkMask mask;
    mask.width = width;
    mask.height = height;
    for (int y = 0; y < height; ++y) {
        // Rows are the outer loop, so the alpha of (x, y) lands at index y * width + x.
        for (int x = 0; x < width; ++x) mask.alpha.push_back(alpha(x, y));
    }
    return mask;
}

InkMask opaqueWhere(int width, int height, bool (*inked)(int x, int y))
{
    return maskOf(width, height, [inked](int x, int y) { return inked(x, y) ? std::uint8_t{255} : std::uint8_t{0}; });
}
