#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

struct Game;
struct InkMask;

// Loads one image into a texture for the game's renderer, with its two
// transcript lines; null when the file or the texture could not be made.
// Given `ink`, also reads where the image holds ink (left empty on failure).
SDL_Texture* loadTexture(Game& game, const char* path, InkMask* ink = nullptr);
Mix_Chunk* loadSoundEffect(const char* path);
// Loads the music with its transcript line; null when it could not be read.
Mix_Music* loadMusic(const char* path);
TTF_Font* openFont(const char* path, int pointSize);

// Says once on standard error that the audio device could not be opened; the
// sound loads that fail after it then stay quiet, since it is their cause.
void reportSoundOff(const char* reason);
// Says once, not once a frame, that a font opened but cannot draw text.
void reportTextFailure(const char* fontPath, const char* reason);
