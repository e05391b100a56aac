#include "core/start_screen_picture.h"

#include "core/world.h"

namespace {

constexpr Uint32 kUsualFormat = SDL_PIXELFORMAT_ARGB8888;

int SDLCALL forgetLostPicture(void* userdata, SDL_Event* event)
{
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
        static_cast<StartScreenPicture*>(userdata)->composed = false;
    }
    return 0;
}

} // namespace

StartScreenPicture::~StartScreenPicture()
{
    if (texture != nullptr) SDL_DelEventWatch(forgetLostPicture, this);
}

void prepareStartScreenPicture(StartScreenPicture& picture, SDL_Renderer* renderer)
{
    if (renderer == nullptr || !SDL_RenderTargetSupported(renderer)) return;
    // The window's own format: in software, blending into it and into the
    // picture then rounds alike. A renderer without a window draws into a
    // surface of SDL's usual format.
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const Uint32 format = window != nullptr ? SDL_GetWindowPixelFormat(window) : kUsualFormat;
    picture.texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, kWindowWidth, kWindowHeight);
    if (picture.texture == nullptr && format != kUsualFormat) {
        picture.texture = SDL_CreateTexture(renderer, kUsualFormat, SDL_TEXTUREACCESS_TARGET, kWindowWidth, kWindowHeight);
    }
    if (picture.texture == nullptr) return;
    // Every pixel of the composed scene is opaque: copied without blending.
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
    SDL_AddEventWatch(forgetLostPicture, &picture);
}
