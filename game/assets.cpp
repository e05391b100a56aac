#include "game/assets.h"

#include "game/console.h"
#include "game/game.h"

#include <SDL_image.h>

#include <cstdio>

namespace {

// Standard output carries only the transcript; the reason a load failed goes
// to standard error so that a missing file is never silent.
void reportLoadFailure(const char* path, const char* reason)
{
    std::fprintf(stderr, "Could not load \"%s\": %s\n", path, reason);
}

} // namespace

SDL_Texture* loadTexture(Game& game, const char* path)
{
    std::printf("Loading: %s...\n", path);
    std::fflush(stdout);

    SDL_Surface* surface = IMG_Load(path);
    if (surface == nullptr) {
        reportLoadFailure(path, IMG_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(game.renderer, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        reportLoadFailure(path, SDL_GetError());
        return nullptr;
    }
    printLine("Loaded!");
    return texture;
}

Mix_Chunk* loadSoundEffect(const char* path)
{
    SDL_RWops* stream = SDL_RWFromFile(path, "rb");
    if (stream == nullptr) {
        reportLoadFailure(path, SDL_GetError());
        return nullptr;
    }
    // The loader closes the stream whether or not the load succeeds.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
    if (chunk == nullptr) reportLoadFailure(path, Mix_GetError());
    return chunk;
}

Mix_Music* loadMusic(const char* path)
{
    Mix_Music* music = Mix_LoadMUS(path);
    if (music == nullptr) {
        reportLoadFailure(path, Mix_GetError());
        return nullptr;
    }
    printLine("Succesfully loaded music!");
    return music;
}

TTF_Font* openFont(const char* path, int pointSize)
{
    TTF_Font* font = TTF_OpenFont(path, pointSize);
    if (font == nullptr) reportLoadFailure(path, TTF_GetError());
    return font;
}
