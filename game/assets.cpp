#include "game/assets.h"

#include "core/console.h"
#include "render/ink_reading.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstdio>

namespace {

// The largest image the game agrees to decode. A PNG declares its size in its
// first bytes; a huge declared size would have the decoder allocate gigabytes
// (or crash) before the texture could fail anyway.
constexpr std::uint32_t kFallbackMaxTextureSide = 16384;
constexpr std::uint64_t kMaxImagePixels = 64ull * 1000 * 1000;

// The signature, then the header chunk's length and type, then its width and
// height as big-endian 32-bit numbers.
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kHeaderChunkType[4] = {'I', 'H', 'D', 'R'};
constexpr std::size_t kPngSizeOffset = 16;
constexpr std::size_t kPngHeadBytes = 24;

// Once the audio device failed to open, every sound load fails for that one
// reason, which has been said already.
bool soundOff = false;
bool textFailureReported = false;

// Standard output carries only the transcript; the reason a load failed goes
// to standard error so that a missing file is never silent.
void reportLoadFailure(const char* path, const char* reason)
{
    std::fprintf(stderr, "Could not load \"%s\": %s\n", path, reason);
}

std::uint32_t readBigEndian32(const unsigned char* bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
           std::uint32_t{bytes[3]};
}

bool startsWith(const unsigned char* bytes, const unsigned char* prefix, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] != prefix[i]) return false;
    }
    return true;
}

// Sizes of a PNG file's image as its header declares them; false when the
// file cannot be read or does not begin like a PNG (the decoder then says why).
bool readDeclaredPngSize(const char* path, std::uint32_t& width, std::uint32_t& height)
{
    SDL_RWops* stream = SDL_RWFromFile(path, "rb");
    if (stream == nullptr) return false;
    unsigned char head[kPngHeadBytes];
    const std::size_t got = SDL_RWread(stream, head, 1, sizeof head);
    SDL_RWclose(stream);
    if (got != sizeof head || !startsWith(head, kPngSignature, sizeof kPngSignature) ||
        !startsWith(head + 12, kHeaderChunkType, sizeof kHeaderChunkType))
        return false;
    width = readBigEndian32(head + kPngSizeOffset);
    height = readBigEndian32(head + kPngSizeOffset + 4);
    return true;
}

std::uint32_t maxTextureSide(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    // A renderer that states no limit (the software one) gets the common one.
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) return kFallbackMaxTextureSide;
    const int side = info.max_texture_width < info.max_texture_height ? info.max_texture_width : info.max_texture_height;
    return side > 0 ? static_cast<std::uint32_t>(side) : kFallbackMaxTextureSide;
}

// True, with a line naming the file and its declared size, when the image is
// too large to become a texture at all.
bool refuseOversizedImage(const char* path, SDL_Renderer* renderer)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!readDeclaredPngSize(path, width, height)) return false;
    const std::uint32_t maxSide = maxTextureSide(renderer);
    const std::uint64_t pixels = std::uint64_t{width} * height;
    if (width <= maxSide && height <= maxSide && pixels <= kMaxImagePixels) return false;
    std::fprintf(stderr,
                 "Could not load \"%s\": it declares %ux%u pixels, more than the largest image the game takes "
                 "(%ux%u and %llu megapixels)\n",
                 path, static_cast<unsigned>(width), static_cast<unsigned>(height), static_cast<unsigned>(maxSide),
                 static_cast<unsigned>(maxSide), static_cast<unsigned long long>(kMaxImagePixels / 1000000));
    return true;
}

// A damaged font can open and still draw every glyph blank, without SDL_ttf
// saying a word; then no text would ever show. Every glyph the font claims to
// have among the printable characters must leave some ink.
constexpr Uint16 kFirstPrintable = '!';
constexpr Uint16 kLastPrintable = '~';

bool glyphHasInk(TTF_Font* font, Uint16 glyph, bool& rendered)
{
    SDL_Surface* surface = TTF_RenderGlyph_Solid(font, glyph, SDL_Color{255, 255, 255, 255});
    rendered = surface != nullptr;
    if (surface == nullptr) return false;
    bool ink = false;
    for (int y = 0; y < surface->h && !ink; ++y) {
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w && !ink; ++x) ink = row[x] != 0;
    }
    SDL_FreeSurface(surface);
    return ink;
}

void checkFontDraws(TTF_Font* font, const char* path)
{
    for (Uint16 glyph = kFirstPrintable; glyph <= kLastPrintable; ++glyph) {
        if (!TTF_GlyphIsProvided(font, glyph)) continue;
        bool rendered = false;
        if (glyphHasInk(font, glyph, rendered)) continue;
        char reason[96];
        if (rendered) {
            std::snprintf(reason, sizeof reason, "its glyph '%c' draws nothing (the file may be damaged or cut short)",
                          static_cast<char>(glyph));
        } else {
            std::snprintf(reason, sizeof reason, "%s", TTF_GetError());
        }
        reportTextFailure(path, reason);
        return;
    }
}

void reportSoundLoadFailure(const char* path, const char* reason)
{
    if (!soundOff) reportLoadFailure(path, reason);
}

} // namespace

SDL_Texture* textureFromImage(SDL_Renderer* renderer, SDL_Surface* image, InkMask* ink, TexelCopy texels)
{
    if (renderer == nullptr || image == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    if (ink != nullptr && texture != nullptr) *ink = readInk(image, texture, texels);
    return texture;
}

SDL_Texture* loadTexture(SDL_Renderer* renderer, const char* path, InkMask* ink, TexelCopy texels, SDL_Surface** keep)
{
    std::printf("Loading: %s...\n", path);
    std::fflush(stdout);

    if (refuseOversizedImage(path, renderer)) return nullptr;
    SDL_Surface* surface = IMG_Load(path);
    if (surface == nullptr) {
        reportLoadFailure(path, IMG_GetError());
        return nullptr;
    }
    // Without a renderer no texture can exist; the window's failure has been
    // reported, and blaming every image for it would only hide that line.
    SDL_Texture* texture = textureFromImage(renderer, surface, ink, texels);
    if (keep != nullptr) {
        *keep = surface;
    } else {
        SDL_FreeSurface(surface);
    }
    if (texture == nullptr) {
        if (renderer != nullptr) reportLoadFailure(path, SDL_GetError());
        return nullptr;
    }
    printLine("Loaded!");
    return texture;
}

Mix_Chunk* loadSoundEffect(const char* path)
{
    SDL_RWops* stream = SDL_RWFromFile(path, "rb");
    if (stream == nullptr) {
        reportSoundLoadFailure(path, SDL_GetError());
        return nullptr;
    }
    // The loader closes the stream whether or not the load succeeds.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
    if (chunk == nullptr) reportSoundLoadFailure(path, Mix_GetError());
    return chunk;
}

Mix_Music* loadMusic(const char* path)
{
    Mix_Music* music = Mix_LoadMUS(path);
    if (music == nullptr) {
        reportSoundLoadFailure(path, Mix_GetError());
        return nullptr;
    }
    printLine("Succesfully loaded music!");
    return music;
}

TTF_Font* openFont(const char* path, int pointSize)
{
    TTF_Font* font = TTF_OpenFont(path, pointSize);
    if (font == nullptr) {
        reportLoadFailure(path, TTF_GetError());
        return nullptr;
    }
    checkFontDraws(font, path);
    return font;
}

void reportSoundOff(const char* reason)
{
    if (soundOff) return;
    soundOff = true;
    std::fprintf(stderr, "sound is off: %s\n", reason);
}

void reportTextFailure(const char* fontPath, const char* reason)
{
    if (textFailureReported) return;
    textFailureReported = true;
    std::fprintf(stderr, "Could not draw text with \"%s\": %s\n", fontPath, reason);
}
