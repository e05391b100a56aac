#pragma once

#include "core/list.h"
#include "entities/ammo_pack.h"
#include "entities/background_layer.h"
#include "entities/enemy.h"
#include "entities/explosion.h"
#include "entities/player.h"
#include "entities/projectile.h"
#include "entities/star.h"
#include "entities/wave.h"
#include "game/held_directions.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <vector>

struct Drawing;

// The whole state of a running game. Every field that construction does not
// set starts at zero, false or empty: the frame clock and the input flags
// rely on it.
struct Game {
    Mix_Music* music = nullptr;
    Mix_Chunk* shootSound = nullptr;
    Mix_Chunk* enemyExplodeSound = nullptr;
    Mix_Chunk* ammoPackSound = nullptr;
    Mix_Chunk* playerExplodeSound = nullptr;
    std::unique_ptr<Wave> currentWave;
    int waveNumber = 0;
    int score = 0;
    TTF_Font* scoreFont = nullptr;
    SDL_Color textColor{0, 0, 0, 0};
    TTF_Font* promptFont = nullptr;
    List<Enemy> enemies;
    List<Projectile> playerProjectiles;
    List<Projectile> enemyProjectiles;
    List<Star> starField;
    List<Explosion> explosions;
    List<AmmoPack> ammoPacks;
    int starDepthCount = 0;
    int starsPerDepth = 0;
    SDL_Texture* shipTexture = nullptr;
    SDL_Texture* playerProjectileTexture = nullptr;
    SDL_Texture* shipTrailTexture = nullptr;
    SDL_Texture* enemyShipsTexture = nullptr;
    SDL_Texture* enemyShipTrailTexture = nullptr;
    SDL_Texture* enemyProjectileTexture = nullptr;
    SDL_Texture* hudTexture = nullptr;
    SDL_Texture* powerTickTexture = nullptr;
    SDL_Texture* backgroundTestTexture = nullptr;
    SDL_Texture* starTexture = nullptr;
    SDL_Texture* planetTexture = nullptr;
    SDL_Texture* explosionTexture = nullptr;
    SDL_Texture* ammoPackTexture = nullptr;
    SDL_Texture* bossTexture = nullptr;
    SDL_Texture* startScreenTexture = nullptr;
    SDL_Texture* enemyPowerTickTexture = nullptr;
    // The decoded pixels of every image, in the order they loaded (null where
    // a file could not be decoded), kept while there is a renderer: a device
    // that loses its textures has them made again from these, no file read.
    std::vector<SDL_Surface*> images;
    BackgroundLayers backgroundLayers{};
    float parallaxStep = 0.0f;
    int planetResetX = 0;
    int planetX = 0;
    int planetSpeed = 0;
    SDL_Renderer* renderer = nullptr;
    SDL_Event event{};
    bool running = false;
    bool quitRequested = false;
    bool upHeld = false;
    bool downHeld = false;
    bool leftHeld = false;
    bool rightHeld = false;
    bool fireRequested = false;
    // Who holds each direction: the keyboard, and each controller's d-pad and
    // stick. A held flag above is set while any of them holds its direction.
    HeldDirections heldBy;
    std::unique_ptr<Player> player;
    std::uint32_t previousTicks = 0;
    std::uint32_t currentTicks = 0;
    float frameDeltaMs = 0.0f;
    float elapsedMs = 0.0f;
    float scoreTimer = 0.0f;
    int backgroundScrollStep = 0;
    float backgroundScrollTimer = 0.0f;
    float starTimer = 0.0f;

    // Loads every asset with its console transcript, then builds the first
    // wave, the ship, the scenery and the star field. The renderer belongs to
    // the platform and may be null, in which case nothing is ever drawn.
    // `drawing` is readied for the renderer and learns each image's ink as it
    // loads.
    Game(SDL_Renderer* platformRenderer, Drawing& drawing);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    // The shipped game is never destroyed; tests build and drop many.
    ~Game();
};

// After the renderer lost every texture (a graphics device reset or removed),
// makes every texture of the game and its drawing anew for the game's
// renderer from the images kept as they loaded: the same pixels, the same
// ink, the same atlas. The lost ones are destroyed and every holder, the
// objects in play included, takes the new ones.
void remakeTextures(Game& game, Drawing& drawing);
