/*
 * Loads the repository's sound effects, music track and font through SDL_mixer and SDL_ttf and
 * measures the decoded result: sample count, peak and silent edges for the effects, type and
 * duration for the music, pixel alignment for the font. Each test loads and frees its own assets.
 * None of them opens the audio device or initialises SDL_ttf, so both must be ready before the
 * tests run.
 */
#include "game/assets.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

// The committed sound effects, music and font, read from the repository.

namespace {

std::string sourcePath(const char* relative) { return std::string(ZEPHRANE_SOURCE_DIR) + "/" + relative; }

// One font pixel covers this many screen pixels each way at a point size.
struct FontSize {
    int points;
    int cell;
};

const FontSize kFontSizes[] = {{30, 3}, {60, 6}};

// The HUD's texts: the restart prompt and every digit a score can hold.
const char* const kFontTexts[] = {"PRESS SPACE TO RESTART!", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Rows are pitch bytes apart, which can exceed the width because of padding. One byte is read per
// pixel, so the surface must be 8-bit; the font test asserts that first.
Uint8 pixelIndex(const SDL_Surface* surface, int x, int y)
{
    return static_cast<const Uint8*>(surface->pixels)[y * surface->pitch + x];
}

} // namespace

TEST(SoundFontAssets, EffectsDecodeAndStartAndEndSilentBelowFullScale)
{
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    // The result is how often the device has been opened, so 1 means a single open. Loaded chunks
    // are converted to the device's format, which is why the samples can be read as native Sint16
    // below.
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    ASSERT_EQ(format, AUDIO_S16SYS);
    const char* const effects[] = {"Sound/player_shoot.wav", "Sound/enemy_explode.wav", "Sound/ammo_pack.wav",
                                   "Sound/player_explode.wav"};
    for (const char* effect : effects) {
        SCOPED_TRACE(effect);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(sourcePath(effect).c_str(), "rb"), 1);
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const Sint16* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        // alen is in bytes and the samples are interleaved, so count spans all channels. For
        // stereo at 44100 Hz the bounds are 4410 and 176400 samples, or 50 ms and two seconds.
        const int count = static_cast<int>(chunk->alen / sizeof(Sint16));
        // Long enough to hear, short enough to stay an effect.
        EXPECT_GT(count, channels * frequency / 20);
        EXPECT_LT(count, channels * frequency * 2);
        int peak = 0;
        for (int i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32000);
        // The last frame starts at count - channels: with 1000 stereo samples it is indices 998
        // and 999. An edge far from zero would be heard as a click.
        for (int channel = 0; channel < channels; ++channel) {
            EXPECT_EQ(samples[channel], 0) << "first frame, channel " << channel;
            EXPECT_EQ(samples[count - channels + channel], 0) << "last frame, channel " << channel;
        }
        Mix_FreeChunk(chunk);
    }
}

TEST(SoundFontAssets, MusicLoadsAndLastsAMinute)
{
    Mix_Music* music = Mix_LoadMUS(sourcePath(kMusicPath).c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
    EXPECT_GE(Mix_MusicDuration(music), 60.0);
    Mix_FreeMusic(music);
}

// Every font pixel must land on whole screen pixels: each cell-sized block of
// a rendered text, counted from the surface's corner, is all ink or all paper.
TEST(SoundFontAssets, FontRendersTheHudTextsOnAWholePixelGrid)
{
    for (const FontSize& size : kFontSizes) {
        TTF_Font* font = TTF_OpenFont(sourcePath("Fonts/Thirteen-Pixel-Fonts.ttf").c_str(), size.points);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        EXPECT_EQ(TTF_FontHeight(font) % size.cell, 0) << size.points << " pt";
        for (const char* text : kFontTexts) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(size.points) + " pt");
            int width = 0;
            int height = 0;
            ASSERT_EQ(TTF_SizeText(font, text, &width, &height), 0);
            EXPECT_EQ(width % size.cell, 0);
            EXPECT_EQ(height % size.cell, 0);
            SDL_Surface* surface = TTF_RenderText_Solid(font, text, SDL_Color{255, 255, 255, 0});
            ASSERT_NE(surface, nullptr) << TTF_GetError();
            ASSERT_EQ(surface->format->BytesPerPixel, 1);
            EXPECT_EQ(surface->w, width);
            EXPECT_EQ(surface->h, height);
            int ink = 0;
            int offGrid = 0;
            SDL_LockSurface(surface);
            for (int y = 0; y < surface->h; ++y) {
                for (int x = 0; x < surface->w; ++x) {
                    const Uint8 pixel = pixelIndex(surface, x, y);
                    ink += pixel != 0;
                    // Compares with the top-left pixel of the same cell. With cell 3, pixel (7, 4)
                    // is checked against (6, 3), so a cell of mixed pixels counts at least once.
                    offGrid += pixel != pixelIndex(surface, x - x % size.cell, y - y % size.cell);
                }
            }
            SDL_UnlockSurface(surface);
            EXPECT_GT(ink, 0);
            EXPECT_EQ(ink % (size.cell * size.cell), 0);
            EXPECT_EQ(offGrid, 0);
            SDL_FreeSurface(surface);
        }
        TTF_CloseFont(font);
    }
}
