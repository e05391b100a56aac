#pragma once

#include <SDL.h>

// Nothing moves during the start screen, so its scene, covered by the
// start-screen image, is composed once into a picture of the whole window and
// then shown by one opaque copy a frame.
struct StartScreenPicture {
    SDL_Texture* texture = nullptr;
    bool composed = false;

    StartScreenPicture() = default;
    StartScreenPicture(const StartScreenPicture&) = delete;
    StartScreenPicture& operator=(const StartScreenPicture&) = delete;
    ~StartScreenPicture();
};

// Makes the picture's target texture; with no renderer, or one that cannot
// draw into textures, there is none and the scene is drawn as usual. A renderer
// that loses the contents of its targets says so with an event, and the
// picture is then composed again.
void prepareStartScreenPicture(StartScreenPicture& picture, SDL_Renderer* renderer);
