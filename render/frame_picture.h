#pragma once

#include "core/picture_size.h"

#include <SDL.h>

// The game draws its frame at its own size. Every saving of the drawing (ink
// boxes, bands, culling behind opaque rows) is decided in whole pixels of that
// size; a renderer that scaled each copy on its own would round each one apart,
// leaving bands shifted against their sprite and slivers of what lies behind.
// So at any other output size (fullscreen, a resized window, a high-density
// display) the frame is drawn at 1:1 into a picture of the game's size and
// copied once, by nearest texel, into the largest rectangle of the same shape
// that the output holds, centred between black bars. At the game's own size it
// is drawn straight to the window, as that copy would change nothing.
//
// The frozen scene of the start screen is composed the same way, once, into a
// picture of its own, and then shown by one opaque copy a frame.
struct FramePictures {
    SDL_Renderer* renderer = nullptr;
    // The 1:1 frame, for outputs of another size; null when the renderer
    // cannot draw into textures, and then nothing is ever drawn into one.
    SDL_Texture* frame = nullptr;
    SDL_Texture* startScreen = nullptr;
    bool startScreenComposed = false;
    // Set when the renderer says it lost its textures: before the next frame
    // the game makes every texture anew, these two among them.
    bool lost = false;
    // Whether this frame goes through `frame`, and where on the output that
    // picture is copied.
    bool scaled = false;
    SDL_Rect placed{0, 0, kPictureWidth, kPictureHeight};

    FramePictures() = default;
    FramePictures(const FramePictures&) = delete;
    FramePictures& operator=(const FramePictures&) = delete;
    ~FramePictures();
};

// Makes both pictures. With no renderer, or one that cannot draw into
// textures, there are none: the renderer then scales the game's size to its
// output by itself, and the drawing must copy every image whole, which is
// right at any scale.
void prepareFramePictures(FramePictures& pictures, SDL_Renderer* renderer);
bool drawsAtOwnSize(const FramePictures& pictures);

// The largest rectangle of the game's shape within an output of this size,
// centred.
SDL_Rect letterbox(int outputWidth, int outputHeight);

// Draws into `picture`, cleared first, until endPicture; false, with the
// output untouched, when there is no picture or the renderer cannot.
bool beginPicture(SDL_Renderer* renderer, SDL_Texture* picture);
void endPicture(SDL_Renderer* renderer);
// Makes both pictures anew after the renderer lost its textures.
void restoreLostPictures(FramePictures& pictures);
// Copies a composed picture over the whole frame.
void copyPicture(SDL_Renderer* renderer, SDL_Texture* picture);

// The frame's start, with the output cleared, and its end, presented at the
// output's size; between them every copy is made in the game's own pixels.
void beginFrame(FramePictures& pictures);
void presentFrame(const FramePictures& pictures);

template <class Draw>
void drawFrame(FramePictures& pictures, Draw draw)
{
    beginFrame(pictures);
    draw();
    presentFrame(pictures);
}

// One frame of a scene that stands still while `still` holds (the start
// screen): its first such frame composes it once into the start screen's
// picture, and every such frame then shows that picture by one opaque copy.
// Other frames, and every frame without pictures, are drawn by `draw`.
template <class Draw>
void drawSceneFrame(FramePictures& pictures, bool still, Draw draw)
{
    restoreLostPictures(pictures);
    if (!still) {
        pictures.startScreenComposed = false;
    } else if (!pictures.startScreenComposed && beginPicture(pictures.renderer, pictures.startScreen)) {
        draw();
        endPicture(pictures.renderer);
        pictures.startScreenComposed = true;
    }
    drawFrame(pictures, [&] {
        if (still && pictures.startScreenComposed) {
            copyPicture(pictures.renderer, pictures.startScreen);
        } else {
            draw();
        }
    });
}
