#pragma once

#include <SDL.h>

inline constexpr const char* kWindowTitle = "Zephrane";

// The platform's handles: set once at start-up and never released.
struct Platform {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

extern Platform thePlatform;

// Brings up SDL and its companions and opens the window and its renderer.
// True when the window exists, whatever happened to the renderer.
bool initPlatform();

// Switches the window between borderless fullscreen on the desktop's own mode
// and the size and place it had before, as the player left them. The picture
// keeps its 1280x720 layout either way, scaled to fit with bars where the
// shapes differ.
void toggleFullscreen(SDL_Window* window);
