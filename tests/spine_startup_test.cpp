#include "tests/test_support.h"

#include "app/main_loop.h"
#include "app/platform.h"
#include "core/clock.h"
#include "game/assets.h"
#include "presentation/background.h"
#include "gameplay/background_scroll.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The built game as ./zephrane: the game looks for its data beside itself
// first, so a game started here takes the data put here. A link where the
// file system allows one, a copy elsewhere.
void placeGameHere()
{
    std::error_code linkError;
    std::filesystem::create_hard_link(ZEPHRANE_GAME_BINARY, "zephrane", linkError);
    if (linkError) std::filesystem::copy_file(ZEPHRANE_GAME_BINARY, "zephrane");
}

TEST(SpineStartup, ConstructionSetsTheStartState)
{
    ScopedWorkingFolder folder;
    TestClock clock;
    const auto game = makeQuietGame();

    ASSERT_NE(game->currentWave, nullptr);
    expectStartShip(*game);

    // Every value is exact in a double, so one column holds counts, flags and
    // timers alike.
    struct StartValue {
        const char* name;
        double actual;
        double expected;
    };
    const auto row = [](const char* name, auto actual, double expected) {
        return StartValue{name, static_cast<double>(actual), expected};
    };
    const StartValue values[] = {
        row("score", game->score, 0),
        row("wave number", game->waveNumber, 1),
        row("wave's own number", game->currentWave->number, 1),
        row("wave clock", game->currentWave->clock, 0),
        row("enemies", game->enemies.size(), 0),
        row("ship shots", game->playerProjectiles.size(), 0),
        row("enemy shots", game->enemyProjectiles.size(), 0),
        row("explosions", game->explosions.size(), 0),
        row("ammo packs", game->ammoPacks.size(), 0),
        row("stars", game->starField.size(), 490),
        row("quit requested", game->quitRequested, false),
        row("up held", game->upHeld, false),
        row("down held", game->downHeld, false),
        row("left held", game->leftHeld, false),
        row("right held", game->rightHeld, false),
        row("fire requested", game->fireRequested, false),
        row("running", game->running, true),
        row("previous ticks", game->previousTicks, 0),
        row("current ticks", game->currentTicks, 0),
        row("frame delta", game->frameDeltaMs, 0),
        row("elapsed", game->elapsedMs, 0),
        row("score timer", game->scoreTimer, 0),
        row("background scroll timer", game->backgroundScrollTimer, 0),
        row("star timer", game->starTimer, 0),
        row("background scroll step", game->backgroundScrollStep, 10),
        row("parallax step", game->parallaxStep, 0.01f),
        row("planet reset x", game->planetResetX, 5120),
        row("planet x", game->planetX, 5120),
        row("planet speed", game->planetSpeed, 1),
        row("star depths", game->starDepthCount, 7),
        row("stars per depth", game->starsPerDepth, 70),
    };
    for (const StartValue& value : values) {
        SCOPED_TRACE(value.name);
        EXPECT_EQ(value.actual, value.expected);
    }
    const SDL_Color white{255, 255, 255, 0};
    EXPECT_EQ(std::make_tuple(game->textColor.r, game->textColor.g, game->textColor.b, game->textColor.a),
              std::make_tuple(white.r, white.g, white.b, white.a));
    const float layerTops[] = {90.0f, 20.0f, 0.0f, -20.0f};
    for (int layer = 0; layer < 4; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(layerAt(*game, layer).firstX, 0);
        EXPECT_EQ(layerAt(*game, layer).secondX, 1280);
        EXPECT_EQ(layerAt(*game, layer).offsetY, layerTops[layer]);
    }
}

// The loop's clock: the first frame falls in the start screen, every later
// one in play. Should the loop never stop, it is ended after a few frames so
// that a fault fails the test instead of hanging it.
int framesMeasured = 0;
std::uint32_t ticksIntoPlayOnTheSecondFrame()
{
    constexpr int kFrameGuard = 8;
    if (++framesMeasured > kFrameGuard && theGame != nullptr) theGame->running = false;
    return framesMeasured == 1 ? 1000 : 6000;
}

TEST(SpineStartup, WindowCloseEndsTheLoopAtTheFirstPlayFrameWithStatusZero)
{
    ScopedWorkingFolder folder;
    TestClock clock;
    theClock.ticksMs = ticksIntoPlayOnTheSecondFrame;
    framesMeasured = 0;
    drainEvents();
    pushQuit();

    int status = -1;
    const std::string out = captureStdoutOf([&] { status = runGame(); });

    EXPECT_EQ(status, 0);
    // The close came during the start screen; the play frame after it ran
    // to the end, then the loop stopped.
    EXPECT_EQ(framesMeasured, 2);
    ASSERT_NE(theGame, nullptr);
    EXPECT_FALSE(theGame->running);
    EXPECT_EQ(theGame->frameDeltaMs, 5000.0f);
    EXPECT_EQ(theGame->score, 10);
    // The dummy video driver opens a window but has no renderer.
    EXPECT_NE(thePlatform.window, nullptr);
    EXPECT_EQ(thePlatform.renderer, nullptr);
    const std::vector<std::string> lines = linesOf(out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "window initialized");
    EXPECT_EQ(lines[1], "loading main theme:");
    EXPECT_EQ(out.find("renderer initialized"), std::string::npos);

    delete theGame;
    theGame = nullptr;
    SDL_DestroyWindow(thePlatform.window);
    thePlatform = Platform{};
    drainEvents();
}

TEST(SpineStartup, WindowFailureExitsWithStatusOneAfterLoading)
{
    ScopedWorkingFolder folder;
    // The game beside a data folder with only an empty ship image, which marks
    // it as the game's: the game takes it instead of the real data around its
    // build, and every load fails.
    placeGameHere();
    std::filesystem::create_directory("Assets");
    std::ofstream(kShipImagePath).close();
    // A driver that does not exist: SDL cannot open any window. The timeout
    // only guards against a game that wrongly goes on to its loop.
    const std::string command = "SDL_VIDEODRIVER=no-such-driver timeout 20 ./zephrane > out.txt 2> err.txt";
    const int result = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(result));
    EXPECT_EQ(WEXITSTATUS(result), 1);

    const std::vector<std::string> out = linesOf(readFile("out.txt"));
    ASSERT_EQ(out.size(), 21u) << readFile("out.txt");
    EXPECT_EQ(out.front(), "loading main theme:");
    for (std::size_t i = 1; i < out.size(); ++i) {
        SCOPED_TRACE(out[i]);
        EXPECT_TRUE(startsWith(out[i], "Loading: Assets/"));
    }

    // Besides one line per asset that failed to load, exactly one line: the
    // window's, with SDL's reason after the colon.
    std::vector<std::string> otherLines;
    for (const std::string& line : linesOf(readFile("err.txt"))) {
        const bool namesAsset = line.find("Assets/") != std::string::npos ||
                                line.find("Sound/") != std::string::npos || line.find("Fonts/") != std::string::npos;
        if (!namesAsset) otherLines.push_back(line);
    }
    ASSERT_EQ(otherLines.size(), 1u) << readFile("err.txt");
    EXPECT_NE(otherLines[0].find("window"), std::string::npos) << otherLines[0];
    const std::size_t colon = otherLines[0].find(": ");
    ASSERT_NE(colon, std::string::npos) << otherLines[0];
    EXPECT_GT(otherLines[0].size(), colon + 2) << otherLines[0];
}

} // namespace
