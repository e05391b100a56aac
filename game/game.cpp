#include "game/game.h"

#include "game/assets.h"
#include "game/console.h"
#include "game/random.h"

namespace {

constexpr int kScoreFontPoints = 30;
constexpr int kPromptFontPoints = 60;
constexpr SDL_Color kTextColor{255, 255, 255, 0};
constexpr int kStartBackgroundScrollStep = 10;
constexpr float kStartParallaxStep = 0.01f;
constexpr int kPlanetStartX = 5120;
constexpr int kStarDepthCount = 7;
constexpr int kStarsPerDepth = 70;
// Room for a busy screen before any list has to grow during play.
constexpr std::size_t kListReserve = 64;

void reserveLists(Game& game)
{
    game.enemies.reserve(kListReserve);
    game.playerProjectiles.reserve(kListReserve);
    game.enemyProjectiles.reserve(kListReserve);
    game.explosions.reserve(kListReserve);
    game.ammoPacks.reserve(kListReserve);
}

SDL_Texture* loadSheet(Game& game, const char* path, const SheetLayout& layout, SheetInk& ink)
{
    InkMask mask;
    SDL_Texture* texture = loadTexture(game, path, &mask);
    ink = measureSheet(mask, layout);
    return texture;
}

SDL_Texture* loadImage(Game& game, const char* path, SheetInk& ink)
{
    InkMask mask;
    SDL_Texture* texture = loadTexture(game, path, &mask);
    ink = measureImage(mask);
    return texture;
}

void loadLayer(Game& game, int layer, const char* path)
{
    InkMask mask;
    game.backgroundLayers[layer].texture = loadTexture(game, path, &mask);
    game.ink.backgroundLayers[layer] = measureLayer(mask);
}

// The order of the loads fixes the console transcript. Each image's ink is
// measured as it loads, in the cells its drawing reads.
void loadImages(Game& game)
{
    SceneInk& ink = game.ink;
    game.shipTexture = loadSheet(game, "Assets/ship.png", kShipSheet, ink.ship);
    game.playerProjectileTexture =
        loadSheet(game, "Assets/player_projectile.png", kPlayerShotSheet, ink.playerProjectile);
    game.shipTrailTexture = loadSheet(game, "Assets/ship_trail.png", kShipTrailSheet, ink.shipTrail);
    game.enemyShipsTexture = loadSheet(game, "Assets/enemy_ships.png", kEnemyShipsSheet, ink.enemyShips);
    game.enemyShipTrailTexture = loadSheet(game, "Assets/enemy_ship_trail.png", kEnemyTrailSheet, ink.enemyShipTrail);
    game.enemyProjectileTexture =
        loadSheet(game, "Assets/enemy_projectile.png", kEnemyShotSheet, ink.enemyProjectile);
    InkMask hudMask;
    game.hudTexture = loadTexture(game, "Assets/hud.png", &hudMask);
    ink.hud = measureScatteredImage(hudMask);
    game.powerTickTexture = loadImage(game, "Assets/power_tick.png", ink.powerTick);
    game.backgroundTestTexture = loadTexture(game, "Assets/background_test.png");
    game.starTexture = loadTexture(game, "Assets/star.png");
    loadLayer(game, 0, "Assets/background_01_small.png");
    loadLayer(game, 1, "Assets/background_02_small.png");
    loadLayer(game, 2, "Assets/background_03_small.png");
    loadLayer(game, 3, "Assets/background_05_small.png");
    game.planetTexture = loadImage(game, "Assets/planet.png", ink.planet);
    game.explosionTexture = loadSheet(game, "Assets/explosion.png", kExplosionSheet, ink.explosion);
    game.ammoPackTexture = loadSheet(game, "Assets/ammo_pack.png", kAmmoPackSheet, ink.ammoPack);
    game.bossTexture = loadImage(game, "Assets/boss.png", ink.boss);
    game.startScreenTexture = loadTexture(game, "Assets/start_screen.png");
    game.enemyPowerTickTexture = loadImage(game, "Assets/enemy_power_tick.png", ink.enemyPowerTick);
    prepareStartScreenPicture(game.startScreenPicture, game.renderer);
}

} // namespace

Game* theGame = nullptr;

Game::Game(SDL_Renderer* platformRenderer)
{
    reserveLists(*this);
    // The first wave's schedule is drawn before the star field.
    seedRandomFromCalendar();
    renderer = platformRenderer;
    score = 0;
    waveNumber = 1;
    currentWave = std::make_unique<Wave>(waveNumber);

    printLine("loading main theme:");
    music = loadMusic("Sound/Main_Theme.mp3");
    shootSound = loadSoundEffect("Sound/player_shoot.wav");
    enemyExplodeSound = loadSoundEffect("Sound/enemy_explode.wav");
    ammoPackSound = loadSoundEffect("Sound/ammo_pack.wav");
    playerExplodeSound = loadSoundEffect("Sound/player_explode.wav");
    // The music plays while the fonts and images are still loading.
    Mix_PlayMusic(music, -1);

    textColor = kTextColor;
    scoreTimer = 0.0f;
    scoreFont = openFont(kFontPath, kScoreFontPoints);
    promptFont = openFont(kFontPath, kPromptFontPoints);
    loadImages(*this);

    placeBackgroundLayers(*this);
    parallaxStep = kStartParallaxStep;
    planetResetX = kPlanetStartX;
    planetX = kPlanetStartX;
    planetSpeed = 1;
    player = std::make_unique<Player>(shipTexture, shipTrailTexture);
    running = true;
    backgroundScrollStep = kStartBackgroundScrollStep;
    backgroundScrollTimer = 0.0f;
    starDepthCount = kStarDepthCount;
    starsPerDepth = kStarsPerDepth;
    createStars(*this);
}
