#include "render/frame_picture.h"

namespace {

constexpr Uint32 kUsualFormat = SDL_PIXELFORMAT_ARGB8888;

int SDLCALL noteLostPictures(void* userdata, SDL_Event* event)
{
    auto* pictures = static_cast<FramePictures*>(userdata);
    if (event->type == SDL_RENDER_DEVICE_RESET) pictures->lost = true;
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
        pictures->startScreenComposed = false;
    }
    return 0;
}

// A picture of the game's size in the window's own format: in software,
// blending into it and into the window then rounds alike. A renderer without
// a window draws into a surface of SDL's usual format.
SDL_Texture* makePicture(SDL_Renderer* renderer)
{
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const Uint32 format = window != nullptr ? SDL_GetWindowPixelFormat(window) : kUsualFormat;
    SDL_Texture* picture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, kPictureWidth, kPictureHeight);
    if (picture == nullptr && format != kUsualFormat) {
        picture = SDL_CreateTexture(renderer, kUsualFormat, SDL_TEXTUREACCESS_TARGET, kPictureWidth, kPictureHeight);
    }
    if (picture == nullptr) return nullptr;
    // Every pixel of a composed frame counts as opaque, and the scaled copy
    // must take the nearest texel, never a blend of neighbours.
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    return picture;
}

void makePictures(FramePictures& pictures)
{
    pictures.frame = makePicture(pictures.renderer);
    pictures.startScreen = pictures.frame != nullptr ? makePicture(pictures.renderer) : nullptr;
    if (pictures.startScreen == nullptr) {
        SDL_DestroyTexture(pictures.frame);
        pictures.frame = nullptr;
    }
    pictures.startScreenComposed = false;
}

} // namespace

FramePictures::~FramePictures()
{
    if (renderer != nullptr) SDL_DelEventWatch(noteLostPictures, this);
}

void prepareFramePictures(FramePictures& pictures, SDL_Renderer* renderer)
{
    if (renderer == nullptr) return;
    pictures.renderer = renderer;
    SDL_AddEventWatch(noteLostPictures, &pictures);
    if (SDL_RenderTargetSupported(renderer)) makePictures(pictures);
    // Without pictures the renderer scales every copy to the output by itself.
    if (pictures.frame == nullptr) SDL_RenderSetLogicalSize(renderer, kPictureWidth, kPictureHeight);
}

bool drawsAtOwnSize(const FramePictures& pictures) { return pictures.frame != nullptr; }

SDL_Rect letterbox(int outputWidth, int outputHeight)
{
    // Compared as cross products, so that no rounding picks the wrong side.
    if (static_cast<long>(outputWidth) * kPictureHeight > static_cast<long>(outputHeight) * kPictureWidth) {
        const int width = outputHeight * kPictureWidth / kPictureHeight;
        return SDL_Rect{(outputWidth - width) / 2, 0, width, outputHeight};
    }
    const int height = outputWidth * kPictureHeight / kPictureWidth;
    return SDL_Rect{0, (outputHeight - height) / 2, outputWidth, height};
}

bool beginPicture(SDL_Renderer* renderer, SDL_Texture* picture)
{
    if (picture == nullptr || SDL_SetRenderTarget(renderer, picture) != 0) return false;
    SDL_RenderClear(renderer);
    return true;
}

void endPicture(SDL_Renderer* renderer) { SDL_SetRenderTarget(renderer, nullptr); }

void restoreLostPictures(FramePictures& pictures)
{
    if (!pictures.lost) return;
    pictures.lost = false;
    // The lost textures' handles are still SDL's to free.
    SDL_DestroyTexture(pictures.frame);
    SDL_DestroyTexture(pictures.startScreen);
    pictures.frame = nullptr;
    pictures.startScreen = nullptr;
    makePictures(pictures);
}

void copyPicture(SDL_Renderer* renderer, SDL_Texture* picture) { SDL_RenderCopy(renderer, picture, nullptr, nullptr); }

void beginFrame(FramePictures& pictures)
{
    SDL_Renderer* renderer = pictures.renderer;
    restoreLostPictures(pictures);
    SDL_Point output{kPictureWidth, kPictureHeight};
    if (renderer != nullptr && SDL_GetRendererOutputSize(renderer, &output.x, &output.y) != 0) {
        output = SDL_Point{kPictureWidth, kPictureHeight};
    }
    const bool ownSize = output.x == kPictureWidth && output.y == kPictureHeight;
    pictures.scaled = !ownSize && beginPicture(renderer, pictures.frame);
    if (pictures.scaled) pictures.placed = letterbox(output.x, output.y);
    if (!pictures.scaled) SDL_RenderClear(renderer);
}

void presentFrame(const FramePictures& pictures)
{
    SDL_Renderer* renderer = pictures.renderer;
    if (pictures.scaled) {
        endPicture(renderer);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, pictures.frame, nullptr, &pictures.placed);
    }
    SDL_RenderPresent(renderer);
}
