#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Drawing;
struct Game;

// What players without a GPU get: a real window on an X server of its own
// (Xvfb), drawn by SDL's opengl renderer on Mesa's software rasteriser.

// An X server on a free display, with one screen of the given size; Xvfb
// picks the number and writes it to a pipe once it accepts clients.
struct VirtualDisplay {
    pid_t pid = -1;
    std::string name;

    bool start(int width, int height);
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();
};

// The game's window on that display, with the opengl renderer: centred at
// the game's own 1280x720, or at any other size filling the screen from its
// corner, as a fullscreen window does.
struct RealWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string rendererName;

    // Brings up SDL's video on `display` and opens the window; false, with
    // SDL's reason in SDL_GetError, when either fails.
    bool open(const VirtualDisplay& display, int width, int height);
    // Closes the window and SDL's video, so another display can be opened.
    void close();
    SDL_Point outputSize() const;
};

// A game built from the repository's own data for `renderer` and its drawing,
// its loading lines silenced.
std::unique_ptr<Game> buildQuietGame(SDL_Renderer* renderer, Drawing& drawing, const char* sourceFolder);

// The presented frame as the renderer holds it right after the present (Mesa
// keeps it), as 0xRRGGBB.
std::vector<std::uint32_t> readBack(SDL_Renderer* renderer);

// How many pixels of the presented frame differ between the game's own
// drawing and the straightforward draw list presented the same way; -1 when a
// cleared frame does not read back black, so the reading cannot be trusted.
long differingPixels(const Game& game, Drawing& drawing);
