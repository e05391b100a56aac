/*
 * Starts a private X server, opens an SDL window on it and counts the pixels in which the game's
 * frame and a reference frame differ. The display has to start first, because its name goes into
 * the environment that SDL reads when its video comes up. The window's renderer is then handed to
 * the game, and both frames are drawn and read back through it.
 */
#include "tests/real_window.h"

#include "app/frame_step.h"
#include "bench/bench_support.h"
#include "core/picture_size.h"
#include "game/game.h"
#include "render/drawing.h"
#include "tests/draw_reference.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kDisplayWaitMs = 30000;
// RGB888 pixels take 32 bits with an unused top byte, which must not count as a difference.
constexpr std::uint32_t kColour = 0xffffffu;

} // namespace

bool VirtualDisplay::start(int width, int height)
{
    int ready[2];
    if (pipe(ready) != 0) return false;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid = fork();
    if (pid == 0) {
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached only when Xvfb cannot be run. It leaves without the parent's exit handlers, and
        // the closed pipe makes start return false.
        _exit(127);
    }
    // The parent's copy of the write end must go, or a server that dies early would never show as
    // end of file and the wait would run its full length.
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

VirtualDisplay::~VirtualDisplay()
{
    // With pid at -1, kill would signal every process it may reach, so a display that never
    // started must stop here.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

bool RealWindow::open(const VirtualDisplay& display, int width, int height)
{
    setenv("DISPLAY", display.name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Made at its size in one go: with no window manager to grant a change of
    // size, the window and its drawable could disagree for a while.
    const bool fillsScreen = width != kPictureWidth || height != kPictureHeight;
    const Uint32 flags = fillsScreen ? SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS : SDL_WINDOW_SHOWN;
    const int position = fillsScreen ? 0 : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    window = SDL_CreateWindow("Zephrane", position, position, width, height, flags);
    if (window == nullptr) return false;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) return false;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    rendererName = info.name;
    return true;
}

void RealWindow::close()
{
    // The renderer draws into the window, so it goes first. The struct has no destructor: callers
    // must call this themselves.
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Point RealWindow::outputSize() const
{
    SDL_Point size{0, 0};
    SDL_GetRendererOutputSize(renderer, &size.x, &size.y);
    return size;
}

std::unique_ptr<Game> buildQuietGame(SDL_Renderer* renderer, Drawing& drawing, const char* sourceFolder)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is changed only while the game is
    // built.
    std::filesystem::current_path(sourceFolder);
    std::unique_ptr<Game> game;
    {
        const SilencedStream quietOut(STDOUT_FILENO);
        const SilencedStream quietErr(STDERR_FILENO);
        game = std::make_unique<Game>(renderer, drawing);
    }
    std::filesystem::current_path(previous);
    return game;
}

std::vector<std::uint32_t> readBack(SDL_Renderer* renderer)
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4);
    return pixels;
}

long differingPixels(const Game& game, Drawing& drawing)
{
    SDL_Renderer* renderer = game.renderer;
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const std::vector<std::uint32_t> cleared = readBack(renderer);
    if (std::any_of(cleared.begin(), cleared.end(), [](std::uint32_t pixel) { return (pixel & kColour) != 0; }))
        return -1;
    drawScene(game, drawing);
    const std::vector<std::uint32_t> drawn = readBack(renderer);
    drawReferenceScene(game, drawing);
    const std::vector<std::uint32_t> reference = readBack(renderer);
    long differing = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // XOR leaves a bit set wherever two pixels disagree: 0xff102030 against 0x00102030 gives
        // 0xff000000, which the mask turns into 0.
        if (((drawn[i] ^ reference[i]) & kColour) != 0) ++differing;
    }
    return differing;
}
