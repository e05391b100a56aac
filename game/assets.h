#pragma once

#include "render/ink_reading.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <array>

// Every data file the game loads at start-up, relative to the data folder.
inline constexpr const char* kMusicPath = "Sound/Main_Theme.mp3";
inline constexpr const char* kShootSoundPath = "Sound/player_shoot.wav";
inline constexpr const char* kEnemyExplodeSoundPath = "Sound/enemy_explode.wav";
inline constexpr const char* kAmmoPackSoundPath = "Sound/ammo_pack.wav";
inline constexpr const char* kPlayerExplodeSoundPath = "Sound/player_explode.wav";

// Both of the HUD's fonts come from this one file.
inline constexpr const char* kFontPath = "Fonts/Thirteen-Pixel-Fonts.ttf";

inline constexpr const char* kShipImagePath = "Assets/ship.png";
inline constexpr const char* kPlayerShotImagePath = "Assets/player_projectile.png";
inline constexpr const char* kShipTrailImagePath = "Assets/ship_trail.png";
inline constexpr const char* kEnemyShipsImagePath = "Assets/enemy_ships.png";
inline constexpr const char* kEnemyTrailImagePath = "Assets/enemy_ship_trail.png";
inline constexpr const char* kEnemyShotImagePath = "Assets/enemy_projectile.png";
inline constexpr const char* kHudImagePath = "Assets/hud.png";
inline constexpr const char* kPowerTickImagePath = "Assets/power_tick.png";
inline constexpr const char* kBackgroundTestImagePath = "Assets/background_test.png";
inline constexpr const char* kStarImagePath = "Assets/star.png";
inline constexpr std::array<const char*, 4> kBackgroundLayerImagePaths = {
    "Assets/background_01_small.png", "Assets/background_02_small.png", "Assets/background_03_small.png",
    "Assets/background_05_small.png"};
inline constexpr const char* kPlanetImagePath = "Assets/planet.png";
inline constexpr const char* kExplosionImagePath = "Assets/explosion.png";
inline constexpr const char* kAmmoPackImagePath = "Assets/ammo_pack.png";
inline constexpr const char* kBossImagePath = "Assets/boss.png";
inline constexpr const char* kStartScreenImagePath = "Assets/start_screen.png";
inline constexpr const char* kEnemyPowerTickImagePath = "Assets/enemy_power_tick.png";

// Loads one image into a texture for the game's renderer, with its two
// transcript lines; null when the file or the texture could not be made.
// Given `ink`, also reads where the image holds ink (left empty on failure),
// with the texture's texels unless told to skip them.
// Given `keep`, the decoded image is handed over there instead of freed (null
// when the file could not be decoded), for textures to be made from it again.
SDL_Texture* loadTexture(SDL_Renderer* renderer, const char* path, InkMask* ink = nullptr,
                         TexelCopy texels = TexelCopy::Keep, SDL_Surface** keep = nullptr);
// A texture made from an image decoded before, its ink read as loadTexture
// reads it; null, without a word, when the renderer cannot make it.
SDL_Texture* textureFromImage(SDL_Renderer* renderer, SDL_Surface* image, InkMask* ink = nullptr,
                              TexelCopy texels = TexelCopy::Keep);
Mix_Chunk* loadSoundEffect(const char* path);
// Loads the music with its transcript line; null when it could not be read.
Mix_Music* loadMusic(const char* path);
TTF_Font* openFont(const char* path, int pointSize);

// Says once on standard error that the audio device could not be opened; the
// sound loads that fail after it then stay quiet, since it is their cause.
void reportSoundOff(const char* reason);
// Says once, not once a frame, that a font opened but cannot draw text.
void reportTextFailure(const char* fontPath, const char* reason);
