// What a frame costs where players without a GPU are: a real window on an X
// server of its own (Xvfb), SDL's opengl renderer on Mesa's software
// rasteriser, at the game's own 1280x720 and fullscreen on a 1920x1080
// screen. For each scene, paired rounds draw a batch of frames three ways, one
// right after the other: the game's own drawScene, the straightforward draw
// list of the same scene (fullscreen: with every copy scaled by the renderer,
// as a plain list would be drawn there), and the floor (clear and present
// only). CPU time is the process's user and system time over all its threads
// (the rasteriser runs several), per frame.

#include "app/frame_step.h"
#include "core/picture_size.h"
#include "game/game.h"
#include "render/drawing.h"
#include "tests/draw_reference.h"
#include "tests/real_window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kRounds = 7;
constexpr int kFramesPerBatch = 40;
// The screen the window is on: the game's own size, where the window is
// 1280x720, or a bigger one that the window fills, as in fullscreen.
struct Screen {
    int width;
    int height;
    bool filled() const { return width != kPictureWidth || height != kPictureHeight; }
};

constexpr Screen kWindowScreen{kPictureWidth, kPictureHeight};
constexpr Screen kFullHdScreen{1920, 1080};

// The display and window of the benchmark running now; the next one that
// needs another screen closes them and opens its own.
struct Setup {
    Screen screen{0, 0};
    std::unique_ptr<VirtualDisplay> display;
    RealWindow window;
};

Setup& theSetup()
{
    static Setup setup;
    return setup;
}

bool openScreen(const Screen& screen)
{
    Setup& setup = theSetup();
    if (setup.display != nullptr && setup.screen.width == screen.width && setup.screen.height == screen.height)
        return true;
    setup.window.close();
    setup.display = std::make_unique<VirtualDisplay>();
    setup.screen = screen;
    if (!setup.display->start(screen.width, screen.height)) {
        std::fprintf(stderr, "window bench: could not start Xvfb (is it installed?)\n");
        return false;
    }
    if (!setup.window.open(*setup.display, screen.width, screen.height)) {
        std::fprintf(stderr, "window bench: no window or renderer: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Batch {
    double cpuMsPerFrame;
    double framesPerSecond;
};

template <class Draw>
Batch drawBatch(Draw draw)
{
    const double cpuStart = cpuSeconds();
    const double wallStart = wallSeconds();
    for (int frame = 0; frame < kFramesPerBatch; ++frame) draw();
    const double cpu = cpuSeconds() - cpuStart;
    const double wall = wallSeconds() - wallStart;
    return Batch{cpu * 1000.0 / kFramesPerBatch, kFramesPerBatch / wall};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void reportSeries(benchmark::State& state, const char* name, const std::vector<double>& values)
{
    state.counters[std::string(name)] = median(values);
    state.counters[std::string(name) + "_min"] = *std::min_element(values.begin(), values.end());
    state.counters[std::string(name) + "_max"] = *std::max_element(values.begin(), values.end());
}

void windowFrame(benchmark::State& state, const Screen& screen, void (*stage)(Game&))
{
    if (!openScreen(screen)) {
        state.SkipWithError("no window");
        return;
    }
    SDL_Renderer* renderer = theSetup().window.renderer;
    Drawing drawing;
    std::unique_ptr<Game> built = buildQuietGame(renderer, drawing, ZEPHRANE_SOURCE_DIR);
    stage(*built);
    const Game& game = *built;
    auto gameFrame = [&] { drawScene(game, drawing); };
    auto referenceFrame = [&] {
        SDL_RenderClear(renderer);
        drawReferenceLayers(game);
        SDL_RenderPresent(renderer);
    };
    auto floorFrame = [&] {
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    };
    // The straightforward list scaled copy by copy, as the renderer does it
    // when told the game's size; never for the game's own frames.
    auto scaledCopies = [&](bool on) {
        if (screen.filled()) SDL_RenderSetLogicalSize(renderer, on ? kPictureWidth : 0, on ? kPictureHeight : 0);
    };
    auto referenceScaled = [&] {
        scaledCopies(true);
        const Batch batch = drawBatch(referenceFrame);
        scaledCopies(false);
        return batch;
    };
    // Warm every path once: textures uploaded, the start screen composed.
    drawBatch(gameFrame);
    referenceScaled();
    drawBatch(floorFrame);

    std::vector<double> gameMs, referenceMs, floorMs, ratio, gameFps, referenceFps;
    int round = 0;
    for (auto _ : state) {
        // Each round takes the three in another order, so that none always
        // follows the same one.
        Batch batches[3]{};
        for (int i = 0; i < 3; ++i) {
            const int which = (round + i) % 3;
            if (which == 0) batches[0] = drawBatch(gameFrame);
            if (which == 1) batches[1] = referenceScaled();
            if (which == 2) batches[2] = drawBatch(floorFrame);
        }
        ++round;
        gameMs.push_back(batches[0].cpuMsPerFrame);
        referenceMs.push_back(batches[1].cpuMsPerFrame);
        floorMs.push_back(batches[2].cpuMsPerFrame);
        ratio.push_back(batches[0].cpuMsPerFrame / batches[1].cpuMsPerFrame);
        gameFps.push_back(batches[0].framesPerSecond);
        referenceFps.push_back(batches[1].framesPerSecond);
        state.SetIterationTime(batches[0].cpuMsPerFrame / 1000.0);
    }
    reportSeries(state, "game_cpu_ms", gameMs);
    reportSeries(state, "reference_cpu_ms", referenceMs);
    reportSeries(state, "floor_cpu_ms", floorMs);
    reportSeries(state, "ratio", ratio);
    reportSeries(state, "game_fps", gameFps);
    reportSeries(state, "reference_fps", referenceFps);
    state.counters["differing_pixels"] = static_cast<double>(differingPixels(game, drawing));
    const SDL_Point output = theSetup().window.outputSize();
    state.SetLabel(theSetup().window.rendererName + " " + std::to_string(output.x) + "x" + std::to_string(output.y));
}

#define WINDOW_BENCHMARK(name, screen, stage)                                                                  \
    BENCHMARK_CAPTURE(windowFrame, name, screen, stage)                                                        \
        ->Iterations(kRounds)                                                                                  \
        ->UseManualTime()                                                                                      \
        ->Unit(benchmark::kMillisecond)

WINDOW_BENCHMARK(light_play, kWindowScreen, stageLightPlay);
WINDOW_BENCHMARK(heavy_play, kWindowScreen, stageHeavyPlay);
WINDOW_BENCHMARK(start_screen, kWindowScreen, stageStartScreen);
WINDOW_BENCHMARK(light_play_fullscreen_1920x1080, kFullHdScreen, stageLightPlay);
WINDOW_BENCHMARK(heavy_play_fullscreen_1920x1080, kFullHdScreen, stageHeavyPlay);
WINDOW_BENCHMARK(start_screen_fullscreen_1920x1080, kFullHdScreen, stageStartScreen);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TTF_Init();
    IMG_Init(IMG_INIT_PNG);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theSetup().window.close();
    theSetup().display.reset();
    SDL_Quit();
    return 0;
}
