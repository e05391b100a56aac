// What a frame costs where players without a GPU are: a real 1280x720 window
// on an X server of its own (Xvfb), SDL's opengl renderer on Mesa's software
// rasteriser. For each scene, paired rounds draw a batch of frames three ways,
// one right after the other: the game's own drawScene, the straightforward
// draw list of the same scene, and the floor (clear and present only). CPU
// time is the process's user and system time over all its threads (the
// rasteriser runs several), per frame.

#include "app/frame_step.h"
#include "bench/bench_support.h"
#include "game/game.h"
#include "tests/draw_reference.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 7;
constexpr int kFramesPerBatch = 40;
constexpr int kDisplayWaitMs = 30000;

// An X server of the benchmark's own on a free display: Xvfb picks the
// number and writes it to the pipe once it accepts clients.
struct VirtualDisplay {
    pid_t pid = -1;
    std::string name;

    bool start()
    {
        int ready[2];
        if (pipe(ready) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        pollfd wait{ready[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, kDisplayWaitMs) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (pid < 0 || number.empty()) return false;
        name = ":" + number;
        return true;
    }

    ~VirtualDisplay()
    {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string rendererName;
};

Window& theWindow()
{
    static Window window;
    return window;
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

std::unique_ptr<Game> buildGame(void (*stage)(Game&))
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(ZEPHRANE_SOURCE_DIR);
    std::unique_ptr<Game> game;
    {
        const SilencedStream quietOut(STDOUT_FILENO);
        const SilencedStream quietErr(STDERR_FILENO);
        game = std::make_unique<Game>(theWindow().renderer);
    }
    std::filesystem::current_path(previous);
    stage(*game);
    return game;
}

std::vector<Uint32> readBack(SDL_Renderer* renderer)
{
    std::vector<Uint32> pixels(static_cast<std::size_t>(kWindowWidth) * kWindowHeight);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), kWindowWidth * 4);
    return pixels;
}

// How many pixels differ between the game's frame and the straightforward
// one, as the renderer holds them just after the present (Mesa keeps the
// frame it presented). -1 when a cleared frame does not read back black, so
// that the reading cannot be trusted.
double differingPixels(const Game& game)
{
    SDL_Renderer* renderer = game.renderer;
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const std::vector<Uint32> cleared = readBack(renderer);
    if (std::any_of(cleared.begin(), cleared.end(), [](Uint32 pixel) { return (pixel & 0xffffffu) != 0; })) return -1.0;
    drawScene(game);
    const std::vector<Uint32> drawn = readBack(renderer);
    drawReferenceScene(game);
    const std::vector<Uint32> reference = readBack(renderer);
    double differing = 0.0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if ((drawn[i] & 0xffffffu) != (reference[i] & 0xffffffu)) differing += 1.0;
    }
    return differing;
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

void windowFrame(benchmark::State& state, void (*stage)(Game&))
{
    std::unique_ptr<Game> built = buildGame(stage);
    const Game& game = *built;
    SDL_Renderer* renderer = game.renderer;
    auto gameFrame = [&] { drawScene(game); };
    auto referenceFrame = [&] { drawReferenceScene(game); };
    auto floorFrame = [&] {
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    };
    // Warm every path once: textures uploaded, the start screen composed.
    drawBatch(gameFrame);
    drawBatch(referenceFrame);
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
            if (which == 1) batches[1] = drawBatch(referenceFrame);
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
    state.counters["differing_pixels"] = differingPixels(game);
    state.SetLabel(theWindow().rendererName);
}

BENCHMARK_CAPTURE(windowFrame, light_play, stageLightPlay)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(windowFrame, heavy_play, stageHeavyPlay)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(windowFrame, start_screen, stageStartScreen)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

bool openWindow()
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    TTF_Init();
    IMG_Init(IMG_INIT_PNG);
    Window& window = theWindow();
    window.window = SDL_CreateWindow("Zephrane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                     kWindowHeight, SDL_WINDOW_SHOWN);
    if (window.window == nullptr) return false;
    window.renderer = SDL_CreateRenderer(window.window, -1, SDL_RENDERER_ACCELERATED);
    if (window.renderer == nullptr) return false;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(window.renderer, &info);
    window.rendererName = info.name;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    VirtualDisplay display;
    if (!display.start()) {
        std::fprintf(stderr, "window bench: could not start Xvfb (is it installed?)\n");
        return 1;
    }
    setenv("DISPLAY", display.name.c_str(), 1);
    if (!openWindow()) {
        std::fprintf(stderr, "window bench: no window or renderer: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_DestroyRenderer(theWindow().renderer);
    SDL_DestroyWindow(theWindow().window);
    SDL_Quit();
    return 0;
}
